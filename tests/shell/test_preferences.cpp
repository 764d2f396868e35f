// The general preferences dialog on a fresh program folder: the defaults without a settings file, the
// keys written on OK and read back by the start-up, a data folder accepted only with an archive the
// start-up takes, the automatic-login password in the credential
// store or, without one, scrambled in a file of mode 0600, the folder dialog, the autostart entry, the
// code word, the next numbers, failed writes reported, and Cancel writing nothing.
#include "Archive.h"
#include "ArchiveLock.h"
#include "Autostart.h"
#include "Config.h"
#include "CredentialStore.h"
#include "Language.h"
#include "ProfileFile.h"
#include "Schema.h"
#include "Scrambler.h"
#include "ScriptedPrompt.h"
#include "ShellWindows.h"
#include "Startup.h"
#include "TestSupport.h"
#include "WindowManager.h"
#include "cRCLReg.h"
#include "frmPreferenzeGenerali.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <sys/stat.h>

namespace {

// The owner's read and write bits, and everybody else's.
constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthers =
    QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;

const QString kRestart =
    QStringLiteral("Per applicare le nuove impostazioni sarà necessario riavviare l'applicazione.");
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");

// A credential store that is there but refuses to keep anything.
class RefusingStore : public MemoryCredentialStore
{
public:
    bool write(const QString&, const QString&) override { return false; }
};

QString ini(const QString& section, const QString& key)
{
    return fnReadINI(section, key, QStringLiteral("<missing>"), config().sIniFile);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QString liveUpdate()
{
    cRCLReg reg;
    reg.Key = QStringLiteral("AVVIO");
    reg.NameValue = QStringLiteral("LiveUpdate");
    return reg.RGetString() ? reg.STRValue : QStringLiteral("<missing>");
}

// A new archive at path; nothing stays open on it.
void makeArchive(const QString& path)
{
    QString error;
    QVERIFY2(fnCreateArchive(path, QStringLiteral("ADMIN"), QStringLiteral("X"), &error), qPrintable(error));
    Archive::closeAll();
}

// The start-up's checks pass on the settings as they are, without a message, and open the archive.
void shopStarts(ScriptedPrompt& prompt)
{
    prompt.shown.clear();
    setScreenWidthOverride(1024);
    const int started = fnStartupChecks();
    fnReleaseSingleInstance();
    fnReleaseArchiveLock();
    Archive::closeAll();
    setScreenWidthOverride(0);
    QCOMPARE(started, 0);
    QCOMPARE(bArchivioOK, -1);
    QVERIFY(prompt.shown.isEmpty());
}

// A folder under home whose path, with its final '/', is `length` characters long, in parts short enough
// for the file system's names.
QString folderOfLength(const QString& home, int length)
{
    QString path = home;
    while (path.size() < length - 1) {
        path += QLatin1Char('/');
        int part = qMin(100, length - 1 - int(path.size()));
        if (length - 1 - (path.size() + part) == 1) --part; // no name of nothing at the end
        path += QString(part, QLatin1Char('c'));
    }
    return path + QLatin1Char('/');
}

// A fresh program folder with an archive in its Data folder, a private user configuration (autostart
// entry, per-user values) and the dialog opened on them.
struct Preferences
{
    QTemporaryDir userConfig;
    TestProgramFolder folder;
    ScriptedPrompt prompt;
    std::unique_ptr<frmPreferenzeGenerali> w;

    Preferences()
    {
        fnResetLanguage();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userConfig.path());
        qputenv("XDG_CONFIG_HOME", userConfig.path().toLocal8Bit());
        makeArchive(config().sDatabase);
        QFile::remove(config().sIniFile); // where the new archive noted that it needs no recalculation
    }
    frmPreferenzeGenerali& open()
    {
        w = std::make_unique<frmPreferenzeGenerali>();
        w->fnInit();
        w->show();
        return *w;
    }
};

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    // Without a settings file: the start-up's defaults, the automatic login unticked and empty (the
    // installation's proposed login is never shown), the numbers 1, the program as the sender.
    void defaultsWithoutASettingsFile()
    {
        Preferences p;
        QVERIFY(!QFile::exists(config().sIniFile));
        QVERIFY(!config().sBuiltInLogin.isEmpty());
        frmPreferenzeGenerali& w = p.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Preferenze Generali"));
        QCOMPARE(w.lblFrmTitle->text(), QStringLiteral("Preferenze Generali"));
        QCOMPARE(w.tbsSezioni->count(), 3);
        QCOMPARE(w.tbsSezioni->tabText(0) + '|' + w.tbsSezioni->tabText(1) + '|' + w.tbsSezioni->tabText(2),
                 QStringLiteral("Avvio|Percorsi|E-Mail"));
        QCOMPARE(w.cmdOK->text() + '|' + w.cmdAnnulla->text() + '|' + w.cmdAiuto->text(),
                 QStringLiteral("OK|Annulla|?"));
        QVERIFY(w.cmdOK->isDefault());
        QCOMPARE(w.imgEXEDatabase->toolTip(), QStringLiteral("Seleziona [Cartella Dati]"));
        QCOMPARE(w.chkAVVApplicazione->text(),
                 QStringLiteral("Apri Progetto Vendaro 4 all'avvio della sessione del desktop"));

        QVERIFY(!w.chkAVVApplicazione->isChecked());
        QVERIFY(w.chkAVVAgenda->isChecked());
        QVERIFY(!w.chkAVVDocFiscali->isChecked());
        QVERIFY(!w.chkAVVCollegati->isChecked());
        QCOMPARE(w.txtAVVUserName->text(), QString());
        QCOMPARE(w.txtAVVPassword->text(), QString());
        QCOMPARE(w.txtAVVPassword->echoMode(), QLineEdit::Password);
        QVERIFY(!w.chkLiveUpdate->isVisible());
        QCOMPARE(w.txtDATDatabase->text(), config().sDataPath);
        for (QLineEdit* number : w.txtPRO)
            QCOMPARE(number->text(), QStringLiteral("1"));
        QCOMPARE(w.txtEMLIntestazione->text(), QStringLiteral("Progetto Vendaro 4"));
        QCOMPARE(w.txtEMLIndirizzo->text() + w.txtEMLServer->text(), QString());
        QVERIFY(w.lblAVVPasswordNota->text().contains(QLatin1String("portachiavi del sistema")));

        // One frame at a time, the numbers' never.
        QVERIFY(w.fraAvvio->isVisible() && !w.fraPercorsi->isVisible() && !w.fraEMail->isVisible());
        w.tbsSezioni->setCurrentIndex(2);
        QVERIFY(w.fraEMail->isVisible() && !w.fraAvvio->isVisible() && !w.fraPercorsi->isVisible());
        QVERIFY(!w.fraFiscali->isVisible());
    }

    // OK trims and writes every key; the password goes to the credential store, never the file; the
    // start-up reads back what was written.
    void okWritesTheSettings()
    {
        Preferences p;
        const QString shop = p.folder.file(QStringLiteral("negozio")) + QLatin1Char('/');
        makeArchive(shop + QStringLiteral("dbTavendo4.db"));
        frmPreferenzeGenerali& w = p.open();
        w.txtDATDatabase->setText(QLatin1Char(' ') + shop + QLatin1Char(' '));
        w.chkAVVAgenda->setChecked(false);
        w.chkAVVDocFiscali->setChecked(true);
        w.chkAVVCollegati->setChecked(true);
        w.txtAVVUserName->setText(QStringLiteral("CASSA "));
        w.txtAVVPassword->setText(QStringLiteral(" BANCO7"));
        w.txtPRO[0]->setText(QStringLiteral("15"));
        w.txtPRO[7]->setText(QStringLiteral("230"));
        w.txtEMLIntestazione->setText(QStringLiteral("Bottega Rossi"));
        w.txtEMLIndirizzo->setText(QStringLiteral("info@bottega.example"));
        w.txtEMLServer->setText(QStringLiteral("smtp.bottega.example:587"));
        w.cmdOK->click();

        QCOMPARE(p.prompt.shown.size(), 1);
        QCOMPARE(p.prompt.shown[0].text, kRestart);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QCOMPARE(ini("PERCORSI", "Database"), shop);
        QCOMPARE(ini("AVVIO", "Agenda") + ini("AVVIO", "Doc Fiscali") + ini("AVVIO", "Collegati"),
                 QStringLiteral("011"));
        QCOMPARE(ini("AVVIO", "UserName"), QStringLiteral("CASSA"));
        QCOMPARE(ini("AVVIO", "Password"), QStringLiteral("<missing>"));
        QVERIFY(!fileBytes(config().sIniFile).contains("BANCO7"));
        QCOMPARE(p.folder.credentials.read(QString::fromLatin1(kAutoLoginKey)), QStringLiteral("BANCO7"));
        QStringList numbers;
        for (const char* key : GeneralPreferences::kFiscalKeys)
            numbers << ini("FISCALI", QLatin1String(key));
        QCOMPARE(numbers.join('|'), QStringLiteral("15|1|1|1|1|1|1|230"));
        QCOMPARE(ini("EMAIL", "Intestazione") + '|' + ini("EMAIL", "E-Mail") + '|' + ini("EMAIL", "SMTP"),
                 QStringLiteral("Bottega Rossi|info@bottega.example|smtp.bottega.example:587"));
        QCOMPARE(liveUpdate(), QStringLiteral("1"));

        p.folder.reload();
        QVERIFY(config().bAvvioCollegati && !config().bAvvioAgenda && config().bAvvioDocFiscali);
        QCOMPARE(config().sAvvioUserName + '/' + config().sAvvioPassword, QStringLiteral("CASSA/BANCO7"));
        QCOMPARE(config().sDataPath, shop);
        QCOMPARE(config().sEmlServer, QStringLiteral("smtp.bottega.example:587"));
    }

    // OK takes a data folder only when it holds an archive that the start-up opens or converts, and
    // stores it whole: a relative folder is the program folder's, not the one the program was started
    // from; an empty box is the Data folder, and the message says so. A folder longer than the start-up
    // reads back from the settings ({len255}: an absolute one of 255 characters with its final '/';
    // {rel255}: a relative one that becomes as long) is refused even with an archive in it. Anything else
    // is refused with the reason, nothing is saved, and the shop still starts.
    void dataFolder_data()
    {
        QTest::addColumn<QString>("typed");  // {home}: the program folder
        QTest::addColumn<QString>("setup");  // what the folder holds
        QTest::addColumn<QString>("stored"); // {home}: the program folder; empty: refused
        QTest::addColumn<QStringList>("said");
        QTest::newRow("missing folder") << "{home}/manca"
                                        << ""
                                        << "" << QStringList{"La cartella {home}/manca/ non esiste"};
        QTest::newRow("folder without an archive")
            << "{home}/vuota"
            << "folder"
            << ""
            << QStringList{"La cartella {home}/vuota/ non contiene l'archivio del programma (dbTavendo4.db)"};
        QTest::newRow("relative path found only from the working folder")
            << "negozio"
            << "in the working folder"
            << ""
            << QStringList{"La cartella {home}/negozio/ non esiste",
                           "Un percorso relativo è letto dalla cartella del programma, {home}."};
        QTest::newRow("file that is no archive")
            << "{home}/negozio"
            << "text"
            << ""
            << QStringList{"L'archivio {home}/negozio/dbTavendo4.db non può essere usato dal programma: "
                           "il file non è un archivio"};
        QTest::newRow("archive that is a pipe")
            << "{home}/negozio"
            << "pipe"
            << "" << QStringList{"{home}/negozio/dbTavendo4.db non può essere"};
        QTest::newRow("archive of a later version") << "{home}/negozio"
                                                    << "version 2"
                                                    << "" << QStringList{"della versione 2"};
        QTest::newRow("emptied box without an archive in Data")
            << ""
            << "no Data archive"
            << ""
            << QStringList{"La Cartella Dati è vuota: il programma userà la cartella {home}/Data/.",
                           "La cartella {home}/Data/ non contiene l'archivio"};
        QTest::newRow("absolute folder") << "{home}/negozio"
                                         << "archive"
                                         << "{home}/negozio/" << QStringList{};
        QTest::newRow("relative folder, from the program folder") << "./altro/../negozio"
                                                                  << "archive"
                                                                  << "{home}/negozio/" << QStringList{};
        QTest::newRow("older archive, to convert") << "{home}/negozio/"
                                                   << "version 0"
                                                   << "{home}/negozio/" << QStringList{};
        QTest::newRow("emptied box")
            << ""
            << ""
            << "" << QStringList{"La Cartella Dati è vuota: il programma userà la cartella {home}/Data/."};
        QTest::newRow("absolute folder of 255 characters")
            << "{len255}"
            << "long archives"
            << ""
            << QStringList{
                   "Il percorso della cartella {len255} è lungo 255 caratteri: all'avvio il programma "
                   "ne legge al massimo 254"};
        QTest::newRow("relative folder that becomes 255 characters long")
            << "{rel255}"
            << "long archives"
            << ""
            << QStringList{"Il percorso della cartella {len255} è lungo 255 caratteri",
                           "Un percorso relativo è letto dalla cartella del programma, {home}."};
        QTest::newRow("absolute folder of 254 characters") << "{len254}"
                                                           << "long archives"
                                                           << "{len254}" << QStringList{};
    }
    void dataFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, setup);
        QFETCH(QString, stored);
        QFETCH(QStringList, said);
        Preferences p;
        const QString home = p.folder.path();
        const QString len255 = folderOfLength(home, 255);
        const QString len254 = folderOfLength(home, 254);
        const auto expand = [&](QString text) {
            return text.replace(QStringLiteral("{len255}"), len255)
                .replace(QStringLiteral("{len254}"), len254)
                .replace(QStringLiteral("{rel255}"), len255.mid(home.size() + 1).chopped(1))
                .replace(QStringLiteral("{home}"), home);
        };
        const QString shop = p.folder.file(QStringLiteral("negozio/dbTavendo4.db"));
        QTemporaryDir working;
        const QString startedFrom = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        if (setup == "folder") QVERIFY(QDir().mkpath(p.folder.file(QStringLiteral("vuota"))));
        if (setup == "in the working folder")
            makeArchive(working.filePath(QStringLiteral("negozio/dbTavendo4.db")));
        if (setup == "text") p.folder.writeFile(QStringLiteral("negozio/dbTavendo4.db"), "Rossi;Bianchi\n");
        if (setup == "pipe") {
            QVERIFY(QDir().mkpath(p.folder.file(QStringLiteral("negozio"))));
            QCOMPARE(::mkfifo(QFile::encodeName(shop).constData(), 0600), 0);
        }
        if (setup == "archive" || setup.startsWith("version ")) makeArchive(shop);
        if (setup == "long archives")
            for (const QString& longFolder : {len254, len255}) {
                QVERIFY(QDir().mkpath(longFolder));
                makeArchive(longFolder + QStringLiteral("dbTavendo4.db"));
            }
        if (setup.startsWith("version ")) {
            QVERIFY(sqlExec(Archive::database(shop),
                            QStringLiteral("UPDATE tblUpdate SET iVersione = %1").arg(setup.section(' ', 1)))
                        .isActive());
            Archive::closeAll();
        }
        if (setup == "no Data archive") QVERIFY(QFile::remove(config().sDatabase));
        const QByteArray original = "[PERCORSI]\r\nDatabase=" + config().sDataPath.toUtf8() +
                                    "\r\n[EMAIL]\r\nSMTP=smtp.negozio.it\r\n";
        p.folder.writeFile(QStringLiteral("Tavendo4.ini"), original);
        frmPreferenzeGenerali& w = p.open();
        w.txtEMLServer->setText(QStringLiteral("smtp.altro.it"));
        w.txtDATDatabase->setText(expand(typed));
        w.cmdOK->click();
        QDir::setCurrent(startedFrom);

        QCOMPARE(p.prompt.shown.size(), 1);
        const ScriptedPrompt::Shown& message = p.prompt.shown[0];
        for (const QString& part : said)
            QVERIFY2(message.text.contains(expand(part)), qPrintable(message.text));
        if (!stored.isEmpty() || (typed.isEmpty() && setup.isEmpty())) {
            QVERIFY(message.text.startsWith(kRestart));
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QCOMPARE(ini("PERCORSI", "Database"), expand(stored));
            QCOMPARE(ini("EMAIL", "SMTP"), QStringLiteral("smtp.altro.it"));
            p.folder.reload();
            QCOMPARE(config().sDatabase, stored.isEmpty() ? home + QStringLiteral("/Data/dbTavendo4.db")
                                                          : expand(stored) + QStringLiteral("dbTavendo4.db"));
            // The start-up reads the folder whole and opens its archive.
            if (setup == "long archives") shopStarts(p.prompt);
            return;
        }
        QCOMPARE(message.title, QStringLiteral("Preferenze Generali"));
        QCOMPARE(message.icon, MsgIcon::Exclamation);
        QVERIFY2(message.text.endsWith(QStringLiteral("Le impostazioni non sono state salvate.")),
                 qPrintable(message.text));
        QVERIFY(w.isVisible());
        QVERIFY(w.fraPercorsi->isVisible());
        QCOMPARE(fileBytes(config().sIniFile), original);

        // The next start opens the archive it opened before.
        if (setup == "no Data archive") makeArchive(config().sDatabase);
        w.reject();
        shopStarts(p.prompt);
        QCOMPARE(config().sDatabase, home + QStringLiteral("/Data/dbTavendo4.db"));
    }

    // Without a keyring the password is kept scrambled in the settings file, readable by its owner
    // only, and both the start-up and the dialog read it back.
    void withoutAKeyring()
    {
        Preferences p;
        p.folder.credentials.isAvailable = false;
        frmPreferenzeGenerali& w = p.open();
        QVERIFY(w.lblAVVPasswordNota->text().contains(QLatin1String("file delle impostazioni")));
        w.chkAVVCollegati->setChecked(true);
        w.txtAVVUserName->setText(QStringLiteral("CASSA"));
        w.txtAVVPassword->setText(QStringLiteral("BANCO7"));
        w.cmdOK->click();
        QCOMPARE(p.prompt.shown.last().text, kRestart);

        const QString stored = ini("AVVIO", "Password");
        QVERIFY(!stored.isEmpty() && stored != QStringLiteral("<missing>"));
        QCOMPARE(stored, fnEnCrypt(QStringLiteral("BANCO7"), config().sArchivePassword));
        QVERIFY(!fileBytes(config().sIniFile).contains("BANCO7"));
        QCOMPARE(QFileInfo(config().sIniFile).permissions() & kOthers, QFileDevice::Permissions());
        QVERIFY(QFileInfo(config().sIniFile).permissions().testFlags(kOwner));

        p.folder.reload();
        QCOMPARE(config().sAvvioPassword, QStringLiteral("BANCO7"));
        frmPreferenzeGenerali& again = p.open();
        QCOMPARE(again.txtAVVPassword->text(), QStringLiteral("BANCO7"));
    }

    // Without a keyring and without a password the file holds no secret: its mode stays as it was.
    void noPasswordKeepsTheFileMode()
    {
        Preferences p;
        p.folder.credentials.isAvailable = false;
        p.folder.writeFile("Tavendo4.ini", "[AVVIO]\r\nAgenda=1\r\n");
        const QFileDevice::Permissions shared = kOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(config().sIniFile, shared));
        frmPreferenzeGenerali& w = p.open();
        w.txtAVVUserName->setText(QStringLiteral("CASSA"));
        w.txtAVVPassword->clear();
        w.cmdOK->click();
        QCOMPARE(p.prompt.shown.last().text, kRestart);
        QCOMPARE(ini("AVVIO", "Password"), QString());
        QCOMPARE(QFileInfo(config().sIniFile).permissions() & (kOwner | kOthers), shared);
    }

    // A cancelled folder dialog keeps the folder; a chosen one replaces it.
    void folderDialog()
    {
        Preferences p;
        frmPreferenzeGenerali& w = p.open();
        const QString before = w.txtDATDatabase->text();
        p.prompt.files.push_back(QString());
        w.imgEXEDatabase->click();
        QCOMPARE(w.txtDATDatabase->text(), before);
        QVERIFY(!before.isEmpty());
        const QString chosen = p.folder.file(QStringLiteral("Altrove"));
        QVERIFY(QDir().mkpath(chosen));
        p.prompt.files.push_back(chosen);
        w.imgEXEDatabase->click();
        QCOMPARE(w.txtDATDatabase->text(), chosen + QLatin1Char('/'));
    }

    // The start box makes and removes the autostart entry; its grey state leaves it alone.
    void startAtLogin()
    {
        Preferences p;
        QVERIFY(autostartFile().startsWith(p.userConfig.path()));
        p.open().chkAVVApplicazione->setChecked(true);
        p.w->cmdOK->click();
        QVERIFY(QFile::exists(autostartFile()));
        QVERIFY(fileBytes(autostartFile()).contains("Exec="));

        frmPreferenzeGenerali& again = p.open();
        QVERIFY(again.chkAVVApplicazione->isChecked());
        again.chkAVVApplicazione->setCheckState(Qt::PartiallyChecked);
        again.cmdOK->click();
        QVERIFY(QFile::exists(autostartFile()));

        p.open().chkAVVApplicazione->setChecked(false);
        p.w->cmdOK->click();
        QVERIFY(!QFile::exists(autostartFile()));
        QCOMPARE(p.prompt.shown.size(), 3);
    }

    // The code word, in any case, reveals the Live Update box and puts the stored user name back.
    void codeWord_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("a stored user name") << "MARIO";
        QTest::newRow("none stored") << "";
    }
    void codeWord()
    {
        QFETCH(QString, stored);
        Preferences p;
        if (!stored.isEmpty()) fnWriteINI("AVVIO", "UserName", stored, config().sIniFile);
        frmPreferenzeGenerali& w = p.open();
        w.txtAVVUserName->setText(QStringLiteral("morbiksqual"));
        QVERIFY(!w.chkLiveUpdate->isVisible());
        w.txtAVVUserName->setText(QStringLiteral("morbiksquale"));
        QVERIFY(w.chkLiveUpdate->isVisible());
        QCOMPARE(w.chkLiveUpdate->text(), QStringLiteral("Abilita menù Live Update"));
        QCOMPARE(w.txtAVVUserName->text(), stored);
        QVERIFY(w.chkLiveUpdate->isChecked());
        w.chkLiveUpdate->setChecked(false);
        w.cmdOK->click();
        QCOMPARE(liveUpdate(), QStringLiteral("0"));
        QCOMPARE(p.open().chkLiveUpdate->isChecked(), false);
    }

    // A next number is shown as the number it reads as and written back so.
    void nextNumbers()
    {
        Preferences p;
        fnWriteINI("FISCALI", "Fattura", "0012", config().sIniFile);
        fnWriteINI("FISCALI", "DDT", "abc", config().sIniFile);
        frmPreferenzeGenerali& w = p.open();
        QCOMPARE(w.txtPRO[0]->text(), QStringLiteral("12"));
        QCOMPARE(w.txtPRO[3]->text(), QStringLiteral("0"));
        w.cmdOK->click();
        QCOMPARE(ini("FISCALI", "Fattura"), QStringLiteral("12"));
    }

    // A write that fails says so, titled with the window, and the dialog stays open without the restart
    // message.
    void failedWrites_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("a keyring that refuses the password") << "store";
        QTest::newRow("a settings file that is a folder") << "folder";
        QTest::newRow("an autostart entry that cannot be made") << "autostart";
    }
    void failedWrites()
    {
        QFETCH(QString, failure);
        Preferences p;
        RefusingStore refusing;
        if (failure == QLatin1String("store")) setCredentialStore(&refusing);
        if (failure == QLatin1String("folder")) QVERIFY(QDir().mkpath(config().sIniFile));
        if (failure == QLatin1String("autostart"))
            QVERIFY(QFile(p.userConfig.filePath(QStringLiteral("autostart"))).open(QIODevice::WriteOnly));
        frmPreferenzeGenerali& w = p.open();
        w.chkAVVApplicazione->setChecked(true);
        w.txtAVVPassword->setText(QStringLiteral("BANCO7"));
        w.cmdOK->click();
        QCOMPARE(p.prompt.shown.size(), 1);
        QCOMPARE(p.prompt.shown[0].text, kNotDone);
        QCOMPARE(p.prompt.shown[0].title, QStringLiteral("Preferenze Generali"));
        QVERIFY(w.isVisible());
        QVERIFY(w.result() != int(QDialog::Accepted));
        setCredentialStore(&p.folder.credentials);
    }

    // Cancel and Esc write nothing, whatever was changed.
    void cancelWritesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Annulla") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelWritesNothing()
    {
        QFETCH(bool, escape);
        Preferences p;
        const QByteArray original =
            "[AVVIO]\r\nAgenda=1\r\nUserName=CASSA\r\n\r\n[FISCALI]\r\nFattura=0012\r\n";
        p.folder.writeFile(QStringLiteral("Tavendo4.ini"), original);
        frmPreferenzeGenerali& w = p.open();
        for (QLineEdit* box : w.findChildren<QLineEdit*>())
            box->setText(QStringLiteral("7"));
        for (QCheckBox* box : w.findChildren<QCheckBox*>())
            box->setChecked(!box->isChecked());
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.cmdAnnulla->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(fileBytes(config().sIniFile), original);
        QVERIFY(!QFile::exists(autostartFile()));
        QCOMPARE(liveUpdate(), QStringLiteral("<missing>"));
        QVERIFY(!p.folder.credentials.read(QString::fromLatin1(kAutoLoginKey)).has_value());
        QVERIFY(p.prompt.shown.isEmpty());
    }

    // The shell opens it by name, modally, over the main window.
    void openedByName()
    {
        Preferences p;
        registerShellWindows();
        QWidget main;
        main.show();
        QApplication::setActiveWindow(&main);
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QString title;
        QWidget* owner = nullptr;
        p.prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([&](QDialog* d) {
            title = d->windowTitle();
            owner = d->parentWidget();
            d->reject();
        }));
        QVERIFY(fnOpenForm(QStringLiteral("frmPreferenzeGenerali"), fmModal));
        QCOMPARE(title, QStringLiteral("Preferenze Generali"));
        QCOMPARE(owner, &main);
    }
};

QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
