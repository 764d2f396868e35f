#include "Archive.h"
#include "ArchiveLock.h"
#include "Config.h"
#include "EarlierLayout.h"
#include "Language.h"
#include "OtherUser.h"
#include "PasswordHash.h"
#include "ProfileFile.h"
#include "Schema.h"
#include "Scrambler.h"
#include "ScriptedPrompt.h"
#include "Startup.h"
#include "TemporaryFile.h"
#include "TestSupport.h"
#include "ctrProgress.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QVariantList column(const QSqlDatabase& db, const QString& sql)
{
    QVariantList values;
    QSqlQuery q = sqlExec(db, sql);
    while (q.next())
        values << q.value(0);
    return values;
}

const char* kMissingArchive = "File non trovato nella posizione specificata!";
const char* kUnreadableArchive = "L'archivio nella posizione specificata non può essere letto: verificare i "
                                 "permessi del file e il disco o la cartella di rete che lo contiene!";
const char* kArchiveBusy = "L'archivio è in corso di conversione o di manutenzione da parte di un altro "
                           "programma. Riavviare l'applicazione al termine dell'operazione.";
const char* kNotDone = "L'operazione richiesta non è stata effettuata!";
const char* kUnreachable =
    "La cartella {folder} non è raggiungibile: verificare che il disco o la cartella di rete "
    "che la contiene sia collegato e riavviare il programma. Le impostazioni non sono state "
    "modificate: la cartella dei dati è indicata nel file {ini}, sezione [PERCORSI], voce Database.";

// What the code under test writes on standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        if (m_file.open()) dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { text(); }
    // Ends the capture; the program's own lines, one per entry.
    QStringList text()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
            m_file.seek(0);
            for (const QString& line : QString::fromLocal8Bit(m_file.readAll()).split('\n'))
                if (line.startsWith("Tavendo4:")) m_lines << line;
        }
        return m_lines;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
    QStringList m_lines;
};
// What the start-up's layout window shows each time it paints a step it had not painted yet: the start-up
// paints every step before it makes it.
class LayoutWindowWatch : public QObject
{
public:
    struct Step
    {
        QString title, message, text;
        int value = -1;
        int missing = -1;   // the changes another user of the archive finds missing then
        bool wrote = false; // whether another user wrote the archive then without waiting
    };
    std::vector<Step> steps;
    // Run at each new step before it is noted.
    std::function<void(Step&)> onStep;

    LayoutWindowWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~LayoutWindowWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || watched->objectName() != QLatin1String("frmAggiornaArchivio"))
            return false;
        const auto* window = static_cast<QWidget*>(watched);
        const QString text = window->findChild<QLabel*>("lblPasso")->text();
        if (!steps.empty() && steps.back().text == text) return false;
        Step step{window->windowTitle(), window->findChild<QLabel*>("lblMessaggio")->text(), text,
                  window->findChild<ctrProgress*>("pbrMain")->Value()};
        if (onStep) onStep(step);
        steps.push_back(step);
        return false;
    }
};

const char* kNarrowScreen =
    "Attenzione! Questo programma necessita di una risoluzione video minima pari a 800 x 600 pixel!";
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    static QString notDoneText() { return QString::fromUtf8(kNotDone); }

    // Runs one row of this test as the unprivileged user "nobody", for whom file permissions hold.
    void runUnprivileged(const char* tag = nullptr)
    {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty()) QSKIP("running as root without setpriv: file permissions cannot be tested");
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("TMPDIR", QDir::tempPath());
        e.insert("HOME", QDir::tempPath());
        e.remove("XDG_RUNTIME_DIR");
        p.setProcessEnvironment(e);
        p.start(setpriv,
                {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath(),
                 QStringLiteral("%1:%2").arg(QTest::currentTestFunction(), tag)});
        QVERIFY(p.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0 &&
                     output.contains("PASS   : TestStartup::" + QString(QTest::currentTestFunction())),
                 qPrintable(output));
    }

    std::unique_ptr<TestProgramFolder> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    int m_conversions = 0;
    bool m_converts = false; // whether the conversion window converts the archive

    QSqlDatabase archive()
    {
        QString error;
        if (!QFile::exists(config().sDatabase) && !fnCreateArchive(config().sDatabase, "ADMIN", "X", &error))
            qWarning() << error;
        return Archive::archive();
    }

    // The archive opened by the test, for the statements that set a case up.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        DbError err = DbError::None;
        QSqlQuery q = sqlExec(archive(), sql, values, &err);
        QVERIFY2(err == DbError::None, qPrintable(sql + ": " + q.lastError().text()));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestProgramFolder>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        fnResetLanguage();
        bArchivioOK = 0;
        m_conversions = 0;
        m_converts = false;
        setConversionWindow([this] {
            ++m_conversions;
            if (m_converts) bArchivioOK = -1;
        });
        setScreenWidthOverride(1024);
    }
    void cleanup()
    {
        setConversionWindow({});
        setScreenWidthOverride(0);
        fnReleaseSingleInstance();
        m_prompt.reset();
        m_home.reset();
    }

    // Rows without a name (NULL, not blank) or with key 0 go, unless another row still names them; an
    // article goes with its stock card, and one that the stock log names stays.
    void cleanupDeletesUnnamedRowsThatNothingNames()
    {
        for (const auto& [id, name] : std::vector<std::pair<int, QVariant>>{{1, "Rossi"},
                                                                            {2, QVariant()},
                                                                            {0, "Chiave zero"},
                                                                            {3, ""},
                                                                            {4, "  "},
                                                                            {5, QVariant()},
                                                                            {6, QVariant()},
                                                                            {7, QVariant()}}) {
            exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (?, ?)", {id, name});
        }
        exec("INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDIntestatario) VALUES (1, 5)");
        exec("INSERT INTO tblMovCassa (IDMovCassa, IDAnagrafica) VALUES (1, 6)");
        exec("INSERT INTO tblEMail (IDEMail) VALUES (1)");
        exec("INSERT INTO tblDestinatari (IDDestinatario, IDEMail, IDAnagrafica) VALUES (1, 1, 7)");
        // article, description, stock log row
        for (const auto& [id, description, logged] :
             std::vector<std::tuple<int, QVariant, bool>>{{1, "Vite", true},
                                                          {0, "Chiave zero", true},
                                                          {2, QVariant(), true},
                                                          {3, "Dado", false},
                                                          {4, QVariant(), false},
                                                          {5, QVariant(), false},
                                                          {6, "", false}}) {
            exec("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, ?)", {id, description});
            exec("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo) VALUES (?, ?)", {id + 10, id});
            if (logged)
                exec("INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, iQtaIn) VALUES (?, ?, 1)",
                     {id + 20, id});
        }
        exec("INSERT INTO tblRighe (IDRiga, IDDocFiscale, IDArticolo) VALUES (1, 1, 5)");

        QVERIFY(fnCheckDatabase());
        QVERIFY(m_prompt->shown.isEmpty());
        const QSqlDatabase db = archive();
        QCOMPARE(column(db, "SELECT IDAnagrafica FROM tblAnagrafiche ORDER BY 1"),
                 (QVariantList{1, 3, 4, 5, 6, 7}));
        QCOMPARE(column(db, "SELECT IDArticolo FROM tblArticoli ORDER BY 1"), (QVariantList{1, 2, 3, 5, 6}));
        QCOMPARE(column(db, "SELECT IDArticolo FROM tblMagazzino ORDER BY 1"), (QVariantList{1, 2, 3, 5, 6}));
        QCOMPARE(column(db, "SELECT IDArticolo FROM tblMovMagazzino ORDER BY 1"), (QVariantList{0, 1, 2}));
    }

    // An archive that is not there shows the standard message under its path. Only when its folder is there
    // without it do the settings go aside (replacing an older copy), and the message says where they went;
    // a folder that cannot be reached (a share that is not mounted) or an archive that is there but cannot
    // be read leaves them in place, so that the next start looks in the same place again.
    void unusableArchive_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message"); // whole text; {bak}, {data} and {folder} stand for paths
        QTest::addColumn<bool>("movedAside");
        QTest::addColumn<bool>("permissions");
        QTest::newRow("folder without the archive")
            << "empty folder"
            << QString(kMissingArchive) +
                   "\n\nLe impostazioni sono state spostate in {bak}: al prossimo avvio il "
                   "programma cercherà l'archivio nella cartella {data}."
            << true << false;
        QTest::newRow("folder missing")
            << "no folder" << QString(kMissingArchive) + "\n\n" + kUnreachable << false << false;
        QTest::newRow("folder that cannot be searched")
            << "closed folder" << QString(kMissingArchive) + "\n\n" + kUnreachable << false << true;
        QTest::newRow("unreadable archive") << "unreadable" << QString(kUnreadableArchive) << false << true;
        QTest::newRow("archive linked to a share that is not mounted")
            << "dangling link" << QString(kUnreadableArchive) << false << false;
        // Opening a pipe would wait for a writer for ever.
        QTest::newRow("archive that is a pipe") << "fifo" << QString(kUnreadableArchive) << false << false;
        QTest::newRow("archive linked to a pipe")
            << "link to fifo" << QString(kUnreadableArchive) << false << false;
        QTest::newRow("archive that is a device")
            << "device" << QString(kUnreadableArchive) << false << false;
    }
    void unusableArchive()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(bool, movedAside);
        QFETCH(bool, permissions);
        if (permissions && geteuid() == 0) {
            runUnprivileged(QTest::currentDataTag());
            return;
        }
        const QString elsewhere = m_home->file("altrove") + '/';
        const QByteArray settings = "[PERCORSI]\nDatabase=" + elsewhere.toUtf8() +
                                    "\n[EMAIL]\nSMTP=smtp.negozio.it\n[FISCALI]\nFattura=42\n";
        const QByteArray older = "[PERCORSI]\nDatabase=/vecchio/\n";
        m_home->writeFile("Tavendo4.ini", settings);
        m_home->writeFile("Tavendo4.ini.bak", older);
        m_home->reload();
        const QString path = elsewhere + "dbTavendo4.db";
        QCOMPARE(config().sDatabase, path);
        if (setup != "no folder") QVERIFY(QDir().mkpath(elsewhere));
        if (setup == "unreadable") {
            m_home->writeFile("altrove/dbTavendo4.db", "SQLite format 3");
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        }
        if (setup == "dangling link") QVERIFY(QFile::link(m_home->file("nas/dbTavendo4.db"), path));
        if (setup == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (setup == "link to fifo") {
            const QString pipe = m_home->file("tubo");
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, path));
        }
        if (setup == "device") QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        if (setup == "closed folder")
            QVERIFY(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner));

        StderrCapture err;
        QVERIFY(!fnCheckDatabase());
        const QStringList lines = err.text();
        QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        message.replace("{bak}", m_home->file("Tavendo4.ini.bak"))
            .replace("{data}", m_home->file("Data") + '/')
            .replace("{folder}", elsewhere)
            .replace("{ini}", m_home->file("Tavendo4.ini"));
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown[0].text, message);
        QCOMPARE(m_prompt->shown[0].title, path);
        QCOMPARE(m_prompt->shown[0].icon, MsgIcon::Critical);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].contains("the settings are kept in " + m_home->file("Tavendo4.ini.bak")),
                 movedAside);
        QCOMPARE(QFile::exists(m_home->file("Tavendo4.ini")), !movedAside);
        QFile aside(m_home->file("Tavendo4.ini.bak"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), movedAside ? settings : older);
        QVERIFY(!QFileInfo::exists(m_home->file("nas"))); // nothing is created
        QCOMPARE(QFileInfo::exists(path),
                 setup == "unreadable" || setup.contains("fifo") || setup == "device");

        // The next start looks in the Data folder only when the settings went aside.
        m_home->reload();
        QCOMPARE(config().sDatabase, movedAside ? m_home->file("Data/dbTavendo4.db") : path);
    }

    // Successive starts of a shop whose archive sits on a share: the settings that name it are never
    // traded for the Data folder's archive without a question. A share that was not mounted leaves them
    // in place; a share mounted on an empty folder has them moved aside, and then the start offers to put
    // them back once the archive is there again, or asks before opening the Data folder's archive.
    void startsWhileTheShareComesBack_data()
    {
        QTest::addColumn<QString>("firstStart"); // how the share looks at the first start
        QTest::addColumn<bool>("shareBack");     // the archive is on the share again at the next start
        QTest::addColumn<bool>("dataArchive");   // the Data folder holds an archive
        QTest::addColumn<int>("answer");         // to the question of the next start; 0: none asked
        QTest::addColumn<QString>("opened");     // "shop", "data" or "" (the start ends)
        QTest::newRow("not mounted, then back") << "not mounted" << true << true << 0 << "shop";
        QTest::newRow("empty, then back: settings put back")
            << "empty" << true << true << int(vbYes) << "shop";
        QTest::newRow("empty, then back: offer declined") << "empty" << true << true << int(vbNo) << "data";
        QTest::newRow("still empty: Data opened") << "empty" << false << true << int(vbYes) << "data";
        QTest::newRow("still empty: No ends") << "empty" << false << true << int(vbNo) << "";
        QTest::newRow("still empty, no archive in Data either") << "empty" << false << false << 0 << "";
    }
    void startsWhileTheShareComesBack()
    {
        QFETCH(QString, firstStart);
        QFETCH(bool, shareBack);
        QFETCH(bool, dataArchive);
        QFETCH(int, answer);
        QFETCH(QString, opened);
        const QString dataPath = m_home->file("Data/dbTavendo4.db");
        if (dataArchive) archive();
        Archive::closeAll();
        const QString share = m_home->file("nas") + '/';
        const QString shopPath = share + "dbTavendo4.db";
        // The shop's archive, to be found on the share again.
        const QString shopCopy = m_home->file("copia/dbTavendo4.db");
        QString error;
        QVERIFY2(fnCreateArchive(shopCopy, "ADMIN", "X", &error), qPrintable(error));
        Archive::closeAll();
        const QByteArray settings =
            "[PERCORSI]\r\nDatabase=" + share.toUtf8() + "\r\n[EMAIL]\r\nSMTP=smtp.negozio.it\r\n";
        m_home->writeFile("Tavendo4.ini", settings);
        if (firstStart == "empty") QVERIFY(QDir().mkpath(share));
        const auto start = [&] {
            m_prompt->shown.clear();
            const int code = fnStartupChecks();
            fnReleaseSingleInstance();
            fnReleaseArchiveLock();
            Archive::closeAll();
            return code;
        };
        QCOMPARE(start(), 1);
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown[0].title, shopPath);
        QCOMPARE(QFile::exists(m_home->file("Tavendo4.ini.bak")), firstStart == "empty");

        if (shareBack) QVERIFY(QDir().mkpath(share) && QFile::copy(shopCopy, shopPath));
        if (answer) m_prompt->answers.push_back(answer);
        StderrCapture err;
        QCOMPARE(start(), opened.isEmpty() ? 1 : 0);
        const QStringList lines = err.text();
        if (answer) {
            QVERIFY(!m_prompt->shown.isEmpty());
            const ScriptedPrompt::Shown& question = m_prompt->shown[0];
            QCOMPARE(question.title, shopPath);
            QCOMPARE(question.buttons, MsgButtons::YesNo);
            QVERIFY2(question.text.contains(m_home->file("Tavendo4.ini.bak")) &&
                         question.text.contains(shopPath) && question.text.contains(dataPath),
                     qPrintable(question.text));
            QVERIFY(question.text.startsWith(shareBack
                                                 ? "Le impostazioni del programma erano state spostate"
                                                 : "Le impostazioni del programma sono state spostate"));
        }
        if (opened == "shop") QCOMPARE(config().sDatabase, shopPath);
        if (opened == "data") QCOMPARE(config().sDatabase, dataPath);
        if (!opened.isEmpty()) QCOMPARE(m_prompt->shown.size(), answer ? 1 : 0);
        if (opened.isEmpty()) QCOMPARE(lines.size(), 1);
        if (!dataArchive) {
            QCOMPARE(m_prompt->shown.size(), 1);
            QCOMPARE(m_prompt->shown[0].text, QString(kMissingArchive));
            QCOMPARE(m_prompt->shown[0].title, dataPath);
        }
        // The settings are the shop's again only when they were put back; otherwise what was moved aside
        // stays aside, untouched.
        const bool putBack = firstStart == "not mounted" || (shareBack && answer == vbYes);
        QFile ini(m_home->file(putBack ? "Tavendo4.ini" : "Tavendo4.ini.bak"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), settings);
        QCOMPARE(QFile::exists(m_home->file("Tavendo4.ini")), putBack);
        QCOMPARE(QFile::exists(m_home->file("Tavendo4.ini.bak")), !putBack);
        QCOMPARE(config().sEmlServer, putBack ? QString("smtp.negozio.it") : QString());
    }

    void missingArchiveWithoutSettingsFileEndsTheStartup()
    {
        QCOMPARE(fnStartupChecks(), 1);
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown[0].title, m_home->file("Data/dbTavendo4.db"));
        QVERIFY(!QFile::exists(m_home->file("Tavendo4.ini")));
        QVERIFY(!QFile::exists(m_home->file("Tavendo4.ini.bak")));
    }

    void version_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("converts"); // what the conversion window achieves
        QTest::addColumn<int>("conversions");
        QTest::addColumn<int>("archivioOK");
        QTest::newRow("current") << "" << false << 0 << -1;
        QTest::newRow("older, not converted") << "UPDATE tblUpdate SET iVersione = 0" << false << 1 << 0;
        QTest::newRow("newer: refused, never converted down")
            << "UPDATE tblUpdate SET iVersione = 2" << true << 0 << 0;
        QTest::newRow("older, converted") << "UPDATE tblUpdate SET iVersione = 0" << true << 1 << -1;
        QTest::newRow("no version value") << "UPDATE tblUpdate SET iVersione = NULL" << false << 1 << 0;
        QTest::newRow("no tblUpdate") << "DROP TABLE tblUpdate" << false << 1 << 0;
        QTest::newRow("no tblUpdate, converted") << "DROP TABLE tblUpdate" << true << 1 << -1;
        QTest::newRow("empty tblUpdate") << "DELETE FROM tblUpdate" << true << 0 << 0;
        // The current version with the layout's tables and their keys only; an older one with the tables
        // every older archive has.
        QTest::newRow("current, a table missing") << "DROP TABLE tblBanche" << true << 0 << 0;
        QTest::newRow("current, a key field missing")
            << "ALTER TABLE tblBanche RENAME COLUMN IDBanca TO IDAltra" << true << 0 << 0;
        QTest::newRow("current, without a sort index")
            << "DROP INDEX IF EXISTS " + sortIndexName(sortIndexes().front()) << false << 0 << -1;
        QTest::newRow("older, a needed table missing")
            << "UPDATE tblUpdate SET iVersione = 0;DROP TABLE tblSconti" << true << 0 << 0;
        QTest::newRow("older, another table missing")
            << "UPDATE tblUpdate SET iVersione = 0;DROP TABLE tblBanche" << true << 1 << -1;
    }
    void version()
    {
        QFETCH(QString, setup);
        QFETCH(bool, converts);
        QFETCH(int, conversions);
        QFETCH(int, archivioOK);
        archive();
        for (const QString& sql : setup.split(';', Qt::SkipEmptyParts))
            exec(sql);
        m_converts = converts;
        bArchivioOK = -1; // left over from an earlier check; the check decides afresh
        QCOMPARE(fnCheckVersion(1), 0);
        QCOMPARE(m_conversions, conversions);
        QCOMPARE(bArchivioOK, archivioOK);
        QCOMPARE(fnStartupChecks(), archivioOK == -1 ? 0 : 1);
        // The conversion window speaks for itself; without it the start-up says why it ends.
        // A newer archive's own message comes once for each check, and no failure box after it.
        const bool newer = setup.endsWith("= 2");
        QCOMPARE(m_prompt->shown.size(), archivioOK == -1 || conversions > 0 ? 0 : newer ? 2 : 1);
        if (newer) {
            QCOMPARE(m_prompt->shown[0].title, config().sDatabase);
            QCOMPARE(m_prompt->shown[0].text,
                     QString("L'archivio è stato creato da una versione più recente del "
                             "programma: aggiornare Progetto Vendaro."));
        }
    }

    // Every way the start-up can fail shows one message (none for a second instance) and writes one
    // line on standard error; none ends in silence. The engine's own (English) text goes only to standard
    // error. Rows that need file permissions to bite run as an unprivileged user when the tests run as
    // root.
    void startupFailures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message"); // the message's first line; empty: no message
        QTest::addColumn<QString>("why");     // on the line on standard error, and in a failure message
        QTest::addColumn<QString>("engine");  // on the line on standard error only
        QTest::addColumn<bool>("permissions");
        const QString notDone = kNotDone;
        QTest::newRow("missing archive")
            << "missing" << kMissingArchive << "Tavendo4 --new-archive" << QString() << false;
        QTest::newRow("unreadable archive")
            << "unreadable" << kUnreadableArchive << "cannot be read" << QString() << true;
        QTest::newRow("archive that is a pipe")
            << "fifo" << kUnreadableArchive << "not a regular file" << QString() << false;
        QTest::newRow("damaged archive") << "damaged" << notDone << "non è un archivio" << QString() << false;
        QTest::newRow("empty archive")
            << "empty" << notDone << "non è un archivio (0 byte)" << QString() << false;
        QTest::newRow("truncated archive") << "truncated" << notDone << "troncato" << QString() << false;
        QTest::newRow("foreign file")
            << "foreign" << notDone << "non ha la tabella tblAliquoteIVA" << QString() << false;
        QTest::newRow("older version") << "version 0" << notDone << "versione 0" << QString() << false;
        QTest::newRow("newer version")
            << "version 2"
            << "L'archivio è stato creato da una versione più recente del programma: "
               "aggiornare Progetto Vendaro."
            << "versione 2" << QString() << false;
        QTest::newRow("being converted")
            << "converting" << kArchiveBusy << "being converted" << QString() << false;
        QTest::newRow("read-only data folder")
            << "read-only folder" << notDone << "l'archivio o la sua cartella si possono solo leggere"
            << "readonly" << true;
        QTest::newRow("held exclusively")
            << "exclusive" << notDone << "l'archivio è bloccato da un altro programma"
            << "locked" << false;
        QTest::newRow("second instance")
            << "second instance" << QString() << "another instance" << QString() << false;
        QTest::newRow("narrow screen") << "narrow" << QString(kNarrowScreen) << "800" << QString() << false;
    }
    void startupFailures()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(QString, why);
        QFETCH(QString, engine);
        QFETCH(bool, permissions);
        if (permissions && geteuid() == 0) {
            runUnprivileged(QTest::currentDataTag());
            return;
        }
        setConversionWindow({}); // as in this build: no conversion window
        const QString path = config().sDatabase;
        std::optional<OtherUser> holder; // another program holding the archive exclusively
        QLockFile running(m_home->file("Tavendo4.lock"));
        if (setup != "missing") {
            archive();
            Archive::closeAll();
        }
        if (setup == "unreadable") QFile::setPermissions(path, QFile::WriteOwner);
        if (setup == "fifo")
            QVERIFY(QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        if (setup == "damaged") m_home->writeFile("Data/dbTavendo4.db", QByteArray(4096, 'x'));
        if (setup == "empty") m_home->writeFile("Data/dbTavendo4.db", {});
        if (setup == "truncated") {
            QFile f(path);
            QVERIFY(f.resize(f.size() / 2));
        }
        if (setup == "foreign") {
            QFile::remove(path);
            QVERIFY(sqlExec(Archive::create(path), "CREATE TABLE clienti (nome TEXT)").isActive());
            Archive::closeAll();
        }
        if (setup.startsWith("version ")) exec("UPDATE tblUpdate SET iVersione = " + setup.section(' ', 1));
        ArchiveLock conversion(path);
        if (setup == "converting") QCOMPARE(conversion.lockExclusive(), ArchiveLock::Result::Ok);
        if (setup == "read-only folder")
            QFile::setPermissions(m_home->file("Data"), QFile::ReadOwner | QFile::ExeOwner);
        if (setup == "exclusive") {
            holder.emplace(path);
            for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE",
                                    "UPDATE tblUpdate SET iVersione = iVersione"})
                QVERIFY2(holder->exec(QLatin1String(sql)), qPrintable(holder->lastError()));
        }
        if (setup == "second instance") QVERIFY(running.tryLock(0));
        if (setup == "narrow") setScreenWidthOverride(799);
        Archive::closeAll();
        const QByteArray before = [&] {
            QFile f(path);
            return QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        StderrCapture err;
        QCOMPARE(fnStartupChecks(), 1);
        const QStringList lines = err.text();

        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(why), qPrintable(lines[0]));
        QVERIFY2(lines[0].contains(engine), qPrintable(lines[0]));
        if (message.isEmpty()) {
            QVERIFY(m_prompt->shown.isEmpty());
        } else {
            QCOMPARE(m_prompt->shown.size(), 1);
            QCOMPARE(m_prompt->shown[0].text.section('\n', 0, 0), message);
            QCOMPARE(m_prompt->shown[0].icon, MsgIcon::Critical);
            if (message == notDoneText())
                QVERIFY2(m_prompt->shown[0].text.contains(why), qPrintable(m_prompt->shown[0].text));
            if (!engine.isEmpty()) QVERIFY(!m_prompt->shown[0].text.contains(engine));
        }
        // A file that is not a usable archive is left as it was.
        if (setup != "missing" && setup != "unreadable" && setup != "fifo") {
            QFile f(path);
            QVERIFY(!f.open(QIODevice::ReadOnly) || f.readAll() == before || setup == "exclusive");
        }
        holder.reset();
        QFile::setPermissions(m_home->file("Data"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A build killed part-way leaves its files; the next start removes them, but not those of a build
    // still running, nor files of other names.
    void staleNewArchiveFilesGo()
    {
        archive();
        const QString killed = m_home->file("Data/dbTavendo4.db.new-1b4e28ba-2fa1-11d2-883f-0016d3cca427");
        const QString running = m_home->file("Data/dbTavendo4.db.new-9f0c4c1e-1111-4a2b-9c3d-2e4f5a6b7c8d");
        for (const QString& file : {killed, killed + "-wal", killed + "-journal", running, running + "-wal",
                                    m_home->file("Data/note.new-bozza")})
            m_home->writeFile(QDir(m_home->path()).relativeFilePath(file), "x");
        QLockFile build(running + ".lock");
        QVERIFY(build.tryLock(0));

        QCOMPARE(fnStartupChecks(), 0);
        QCOMPARE(
            QDir(m_home->file("Data")).entryList({"*.new-*"}, QDir::Files),
            (QStringList{"dbTavendo4.db.new-9f0c4c1e-1111-4a2b-9c3d-2e4f5a6b7c8d",
                         "dbTavendo4.db.new-9f0c4c1e-1111-4a2b-9c3d-2e4f5a6b7c8d-wal",
                         "dbTavendo4.db.new-9f0c4c1e-1111-4a2b-9c3d-2e4f5a6b7c8d.lock", "note.new-bozza"}));
    }

    // Settings saves killed at any moment leave the settings whole, with the values before or after, and
    // the next start removes the temporary files they left; not the one of a save still running, nor the
    // user's files of similar names (a name QSaveFile used to leave, a copy, other ".tmp" files).
    void killedSettingsSavesLeaveNothingBehind()
    {
        archive();
        Archive::closeAll();
        const QString ini = m_home->file("Tavendo4.ini");
        QByteArray settings = "[EMAIL]\r\nSMTP=prima\r\n[NOTE]\r\n";
        for (int i = 0; i < 3000; ++i)
            settings += "Nota" + QByteArray::number(i) + "=" + QByteArray(60, 'n') + "\r\n";
        m_home->writeFile("Tavendo4.ini", settings);
        QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner));
        for (int kill = 0; kill < 40; ++kill) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                for (int n = 0;; ++n)
                    fnWriteINI("EMAIL", "SMTP", n % 2 ? "dopo" : "durante", ini);
            }
            usleep(useconds_t(500 + kill * 97 % 4000));
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
        }
        for (const char* name : {"Tavendo4.ini.Ab12Cd.tmp", "Tavendo4.ini.Ab12Cd", "Tavendo4.ini.bak",
                                 "Tavendo4.ini.copia.tmp", "Altro.ini.Ab12Cd.tmp"})
            m_home->writeFile(name, "x");
        TemporaryFile running(ini);
        QVERIFY(running.isOpen());

        QCOMPARE(fnStartupChecks(), 0);
        QStringList left = QDir(m_home->path()).entryList({"*.ini*"}, QDir::Files);
        QStringList kept{"Altro.ini.Ab12Cd.tmp",   "Tavendo4.ini",
                         "Tavendo4.ini.Ab12Cd",    "Tavendo4.ini.bak",
                         "Tavendo4.ini.copia.tmp", QFileInfo(running.path()).fileName()};
        // The running save's random name may sort anywhere among the others.
        left.sort();
        kept.sort();
        QCOMPARE(left, kept);
        QVERIFY(QStringList({"prima", "durante", "dopo"}).contains(fnReadINI("EMAIL", "SMTP", {}, ini)));
        QCOMPARE(fnReadINI("NOTE", "Nota2999", {}, ini), QString(60, 'n'));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }

    // An archive that may only be read cannot take write-ahead logging: the program says so once and
    // reads it in its own journal mode.
    void readOnlyArchiveKeepsItsJournalMode()
    {
        if (geteuid() == 0) {
            runUnprivileged();
            return;
        }
        archive();
        exec("PRAGMA journal_mode=DELETE");
        Archive::closeAll();
        QFile::setPermissions(config().sDatabase, QFile::ReadOwner);
        StderrCapture err;
        fnCheckVersion(1);
        Archive::closeAll();
        fnCheckVersion(1);
        QCOMPARE(err.text(),
                 QStringList{"Tavendo4: " + config().sDatabase +
                             ": write-ahead logging is not available; working in journal mode delete."});
        QCOMPARE(bArchivioOK, -1);
    }

    // An archive of an earlier layout: a window says what the start-up adds, with its progress, from before
    // the first change to the last; each change is committed before the next one is shown, and another
    // till writes between two without waiting. The next start has nothing to add and shows nothing.
    void layoutChangesShowTheirProgress()
    {
        archive();
        exec("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (1, 'Penna')");
        QCOMPARE(makeEarlierLayout(archive()), QString());
        const int total = earlierLayoutChanges();
        Archive::closeAll();
        OtherUser other;
        QVERIFY(other.exec("PRAGMA busy_timeout = 0"));
        LayoutWindowWatch watch;
        watch.onStep = [&](LayoutWindowWatch::Step& step) {
            step.missing = missingLayoutChanges(other.db());
            step.wrote = other.exec("BEGIN IMMEDIATE") && other.exec("UPDATE tblUpdate SET iVersione = 1") &&
                         other.commit();
        };
        QCOMPARE(fnStartupChecks(), 0);
        QCOMPARE(int(watch.steps.size()), total + 1);
        for (int k = 0; k <= total; ++k) {
            const LayoutWindowWatch::Step& step = watch.steps[size_t(k)];
            QCOMPARE(step.title, QString("Aggiornamento dell'archivio"));
            QCOMPARE(step.message,
                     QString("Aggiornamento dell'archivio in corso... Il programma si avvierà al termine "
                             "dell'operazione."));
            if (k < total)
                QVERIFY2(step.text.startsWith(QString("Passo %1 di %2: ").arg(k + 1).arg(total)),
                         qPrintable(step.text));
            QCOMPARE(step.value, k * 100 / total);
            QCOMPARE(step.missing, total - k);
            QVERIFY2(step.wrote, qPrintable(step.text + ": " + other.lastError()));
        }
        QCOMPARE(watch.steps.front().text,
                 QString("Passo 1 di %1: aggiunta del campo dAlqTrasp all'archivio %2")
                     .arg(total)
                     .arg(tableCaption("tblDocumentiFiscali")));
        QCOMPARE(watch.steps.back().text, QString("Aggiornamento dell'archivio completato."));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != "frmAggiornaArchivio");
        QCOMPARE(sqlScalar(Archive::archive(), "PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(missingLayoutChanges(Archive::archive()), 0);
        QVERIFY(m_prompt->shown.isEmpty());

        watch.steps.clear();
        fnReleaseSingleInstance();
        QCOMPARE(fnStartupChecks(), 0);
        QVERIFY(watch.steps.empty());
    }

    // Another program holding the archive: the start-up goes on without what it could not add, says so on
    // standard error, and adds it at a later start.
    void aBusyArchiveStartsWithoutItsNewIndexes()
    {
        archive();
        QCOMPARE(makeEarlierLayout(archive()), QString());
        Archive::closeAll();
        LayoutWindowWatch watch;
        {
            OtherUser other;
            QVERIFY(other.hold());
            StderrCapture err;
            QCOMPARE(fnStartupChecks(), 0);
            QCOMPARE(err.text(),
                     QStringList{"Tavendo4: the new fields and indexes of " + config().sDatabase +
                                 " were not all added: l'archivio è bloccato da un altro programma"});
            QVERIFY(other.commit());
        }
        QCOMPARE(watch.steps.size(), size_t(1));
        QCOMPARE(missingLayoutChanges(Archive::archive()), earlierLayoutChanges());
        Archive::closeAll();
        fnReleaseSingleInstance();
        QCOMPARE(fnStartupChecks(), 0);
        QCOMPARE(missingLayoutChanges(Archive::archive()), 0);
    }

    // A start-up killed while it adds the indexes of a large archive loses nothing: what it committed
    // stays, the archive is whole, and the next start adds the rest. The first start is killed as it begins
    // the index of the articles' descriptions, the others at a random moment after their first step; each
    // waits to be killed before its last change, so that every kill finds the work unfinished.
    void killedLayoutChangesAreCompletedByTheNextStart()
    {
        if (const QString home = qEnvironmentVariable("T4_LAYOUT_START_HOME"); !home.isEmpty()) {
            // The start-up to kill: it says each step on standard output as its window paints it.
            qputenv("TAVENDO4_HOME", home.toUtf8());
            fnLoadPreferences();
            LayoutWindowWatch watch;
            watch.onStep = [&](LayoutWindowWatch::Step& step) {
                std::printf("step %d: %s\n", int(watch.steps.size()), qPrintable(step.text));
                std::fflush(stdout);
                const int number = int(watch.steps.size()) + 1;
                if (step.text.startsWith(QString("Passo %1 di %1:").arg(number))) QThread::sleep(60);
            };
            fnStartupChecks();
            return;
        }
        archive();
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
             "INSERT INTO tblArticoli (IDArticolo, sDescrizione, sCodInterno) "
             "SELECT i, 'Articolo ' || (i * 7919 % 100000), printf('C%06d', i * 104729 % 100000) FROM n");
        QCOMPARE(makeEarlierLayout(archive()), QString());
        const int total = earlierLayoutChanges();
        Archive::closeAll();
        // The archive after a kill: whole, every article there; the changes it still lacks.
        const auto missingAfterKill = [] {
            QString integrity;
            int articles = 0, missing = 0;
            {
                const QSqlDatabase db = Archive::archive();
                integrity = sqlScalar(db, "PRAGMA integrity_check").toString();
                articles = sqlScalar(db, "SELECT COUNT(*) FROM tblArticoli").toInt();
                missing = missingLayoutChanges(db);
            }
            Archive::closeAll();
            return integrity == "ok" && articles == 100000 ? missing : -1;
        };
        for (int start = 0; start < 3; ++start) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("T4_LAYOUT_START_HOME", m_home->path());
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {QTest::currentTestFunction()});
            QVERIFY(child.waitForStarted(10000));
            const QByteArray awaited = start == 0 ? "Sort_tblArticoli_sDescrizione" : "step 0:";
            QByteArray out;
            while (!out.contains(awaited) && child.state() == QProcess::Running)
                if (child.waitForReadyRead(60000)) out += child.readAllStandardOutput();
            QVERIFY2(out.contains(awaited), out.constData());
            if (start > 0) QThread::msleep(QRandomGenerator::global()->bounded(1000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            const int missing = missingAfterKill();
            QVERIFY2(missing >= 0, "the archive is damaged or lost articles");
            // The changes before the index of the descriptions were committed, the rest was not made.
            if (start == 0) QVERIFY2(missing < total && missing > 0, qPrintable(QString::number(missing)));
            QVERIFY(missing > 0);
        }
        QCOMPARE(fnStartupChecks(), 0);
        QCOMPARE(missingAfterKill(), 0);
    }

    void qtOwnTextsAreItalian()
    {
        QVERIFY(fnLoadQtTranslation());
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QString("&Copia"));
    }

    void screenWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("narrow") << 799 << 1;
        QTest::newRow("exactly 800") << 800 << 0;
        QTest::newRow("wide") << 1920 << 0;
    }
    void screenWidth()
    {
        QFETCH(int, width);
        QFETCH(int, exitCode);
        archive();
        setScreenWidthOverride(width);
        QCOMPARE(fnScreenWidth(), width);
        QCOMPARE(fnStartupChecks(), exitCode);
        if (exitCode == 0) {
            QVERIFY(m_prompt->shown.isEmpty());
            return;
        }
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown[0].text, QString(kNarrowScreen));
        QCOMPARE(m_prompt->shown[0].title, QString("Errore! [Progetto Vendaro]"));
        QCOMPARE(m_prompt->shown[0].icon, MsgIcon::Critical);
    }

    void realScreenWidthAndCentring()
    {
        setScreenWidthOverride(0);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(fnScreenWidth(), screen.width());
        QWidget frm;
        frm.resize(400, 200);
        fnCenterForm(&frm);
        QCOMPARE(frm.frameGeometry().topLeft(),
                 QPoint(screen.x() + (screen.width() - frm.frameGeometry().width()) / 2,
                        screen.y() + (screen.height() - frm.frameGeometry().height()) / 2));
    }

    void secondInstanceEndsWithoutAMessage()
    {
        archive();
        QLockFile other(m_home->file("Tavendo4.lock"));
        QVERIFY(other.tryLock(0));
        QCOMPARE(fnStartupChecks(), 1);
        QVERIFY(m_prompt->shown.isEmpty());
        other.unlock();

        QCOMPARE(fnStartupChecks(), 0);
        QLockFile again(m_home->file("Tavendo4.lock"));
        QVERIFY(!again.tryLock(0));
        QCOMPARE(again.error(), QLockFile::LockFailedError);
        fnReleaseSingleInstance();
        QVERIFY(again.tryLock(0));
    }

    // Writes Tavendo4.lock as an instance would have left it: naming this process ("running"), one that
    // has ended, one from before the machine last started, another machine "cassa-2", or nothing readable
    // ("empty", "garbage"); written a minute ago unless just made.
    QByteArray writeLock(const QString& holder, bool justMade = false)
    {
        const QString path = m_home->file("Tavendo4.lock");
        QByteArray contents;
        {
            QLockFile lock(path);
            if (!lock.tryLock(0)) return {};
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) return {};
            contents = f.readAll();
        }
        QList<QByteArray> lines = contents.split('\n');
        if (lines.size() < 5 || lines[4].isEmpty()) return {}; // the boot id
        if (holder == "before a restart") lines[4] = QByteArray(lines[4].size(), '0');
        if (holder == "other machine") {
            lines[2] = "cassa-2";
            lines[3] = QByteArray(lines[3].size() ? lines[3].size() : 32, 'f');
        }
        if (holder == "ended") {
            QProcess ended;
            ended.start("cat");
            if (!ended.waitForStarted()) return {};
            lines[0] = QByteArray::number(ended.processId());
            ended.closeWriteChannel();
            ended.waitForFinished();
        }
        contents = lines.join('\n');
        if (holder.startsWith("empty")) contents.clear();
        if (holder == "garbage") contents = QByteArray("\x01\xff\nnon è un blocco\n", 20);
        m_home->writeFile("Tavendo4.lock", contents);
        if (!justMade) {
            QFile f(path);
            if (!f.open(QIODevice::ReadWrite) ||
                !f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime))
                return {};
        }
        return contents;
    }

    // Whatever a lock file holds, a start either ends quietly because this machine runs the program, or goes
    // on: a lock whose instance has ended (or never wrote its name) is taken over, and where it cannot be
    // removed (a folder that may only be read) the start goes on without it, saying so on standard error.
    // A lock of another machine is left to the user (the start-up asks).
    void lockFileLeftBehind_data()
    {
        QTest::addColumn<QString>("holder"); // as writeLock() takes it
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<InstanceLock>("result");
        QTest::newRow("ended") << "ended" << false << InstanceLock::Held;
        QTest::newRow("running") << "running" << false << InstanceLock::Running;
        QTest::newRow("empty, after a power cut") << "empty" << false << InstanceLock::Held;
        QTest::newRow("garbage") << "garbage" << false << InstanceLock::Held;
        // An instance that is starting has made its lock and not yet written its name.
        QTest::newRow("empty, just made") << "empty, just made" << false << InstanceLock::Running;
        QTest::newRow("empty, held by a starting instance")
            << "empty, held" << false << InstanceLock::Running;
        QTest::newRow("another machine") << "other machine" << false << InstanceLock::OtherMachine;
        QTest::newRow("ended, read-only folder") << "ended" << true << InstanceLock::Unchecked;
        QTest::newRow("running, read-only folder") << "running" << true << InstanceLock::Running;
        // After a power cut the number may be another program's, or even this one's.
        QTest::newRow("before a restart, read-only folder")
            << "before a restart" << true << InstanceLock::Unchecked;
        QTest::newRow("empty, read-only folder") << "empty" << true << InstanceLock::Unchecked;
    }
    void lockFileLeftBehind()
    {
        QFETCH(QString, holder);
        QFETCH(bool, readOnly);
        QFETCH(InstanceLock, result);
        if (readOnly && geteuid() == 0) {
            runUnprivileged(QTest::currentDataTag());
            return;
        }
        const QString path = m_home->file("Tavendo4.lock");
        const QByteArray contents = writeLock(holder, holder.endsWith("just made"));
        QVERIFY(holder.startsWith("empty") || !contents.isEmpty());
        // A starting instance holds its lock file open (and locked) before it writes into it.
        QFile starting(path);
        if (holder.endsWith("held")) {
            QVERIFY(starting.open(QIODevice::ReadOnly));
            QCOMPARE(::flock(starting.handle(), LOCK_EX | LOCK_NB), 0);
        }
        if (readOnly) QVERIFY(QFile::setPermissions(m_home->path(), QFile::ReadOwner | QFile::ExeOwner));

        StderrCapture err;
        QString machine;
        QCOMPARE(fnSingleInstance(&machine), result);
        const QStringList lines = err.text();
        QFile::setPermissions(m_home->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(machine, result == InstanceLock::OtherMachine ? QString("cassa-2") : QString());
        if (result == InstanceLock::Unchecked) {
            QCOMPARE(lines,
                     QStringList{"Tavendo4: " + path +
                                 " was left by an instance that has ended and cannot be removed; a second "
                                 "instance will not be noticed."});
        } else {
            QVERIFY(lines.isEmpty());
        }
        // The lock is this instance's now, or left as it was.
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        if (result == InstanceLock::Held)
            QCOMPARE(lock.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
        else
            QCOMPARE(lock.readAll(), contents);
    }

    // A start reaches the login over a lock file that an ended instance left; one of another machine is
    // shown with that machine's name, and the user may go on without taking it over, or end.
    void startOverALockFile_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("answer"); // 0: nothing asked
        QTest::addColumn<int>("exitCode");
        QTest::newRow("empty") << "empty" << 0 << 0;
        QTest::newRow("garbage") << "garbage" << 0 << 0;
        QTest::newRow("another machine, go on") << "other machine" << int(vbYes) << 0;
        QTest::newRow("another machine, end") << "other machine" << int(vbNo) << 1;
    }
    void startOverALockFile()
    {
        QFETCH(QString, holder);
        QFETCH(int, answer);
        QFETCH(int, exitCode);
        archive();
        Archive::closeAll();
        const QByteArray contents = writeLock(holder);
        if (answer) m_prompt->answers.push_back(answer);
        QCOMPARE(fnStartupChecks(), exitCode);
        QCOMPARE(m_prompt->shown.size(), answer ? 1 : 0);
        QFile lock(m_home->file("Tavendo4.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        if (!answer) {
            QCOMPARE(lock.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
            return;
        }
        QCOMPARE(
            m_prompt->shown[0].text,
            "Il programma risulta già aperto sul computer cassa-2 (file " + m_home->file("Tavendo4.lock") +
                "). Continuare comunque? Rispondere Sì solo se su quel computer il programma non è in uso.");
        QCOMPARE(m_prompt->shown[0].buttons, MsgButtons::YesNo);
        QCOMPARE(lock.readAll(), contents); // never taken over
    }

    // The built program; empty (the test skipped, or failed in CI, where it is always built) when absent.
    QString builtProgram()
    {
        const QString program = qEnvironmentVariable("T4_PROGRAM_DIR") + "/Tavendo4";
        if (QFileInfo(program).isExecutable()) return program;
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            [&] { QFAIL(qPrintable("the built program is missing in CI: " + program)); }();
        else
            [] { QSKIP("the built program is not at T4_PROGRAM_DIR"); }();
        return {};
    }

    // Starts the built program on the test's program folder, with no keyring and no administrator
    // given in the environment; env adds NAME=value pairs.
    void startProgram(QProcess& p, const QString& program, const QStringList& args, const QStringList& env)
    {
        const QString runtime = m_home->file("run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("TAVENDO4_HOME", m_home->path());
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("XDG_RUNTIME_DIR", runtime);
        e.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/no-bus");
        e.remove("TAVENDO4_ADMIN_USER");
        e.remove("TAVENDO4_ADMIN_PASSWORD");
        for (const QString& pair : env)
            e.insert(pair.section('=', 0, 0), pair.section('=', 1));
        p.setProcessEnvironment(e);
        p.start(program, args);
    }

    // Two real starts of the program on a till without a keyring, on a virtual X display: both log in
    // automatically (the main window comes up, no login window or error box stays), and the settings
    // file then keeps the password scrambled and private.
    void programLogsInAutomaticallyWithoutKeyring()
    {
        const QString program = builtProgram();
        if (program.isEmpty()) return;
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
        if (xvfb.isEmpty() || xwininfo.isEmpty()) QSKIP("Xvfb and xwininfo (x11-utils) are needed");

        QProcess create;
        startProgram(create, program, {"--new-archive"},
                     {"TAVENDO4_ADMIN_USER=mario", "TAVENDO4_ADMIN_PASSWORD=Segreto-1"});
        QVERIFY(create.waitForFinished(60000));
        QCOMPARE(create.exitCode(), 0);
        const QString scrambled = fnEnCrypt("SEGRETO-1", "KT2461");
        m_home->writeFile("Tavendo4.ini", "[AVVIO]\r\nCollegati=1\r\nUserName=MARIO\r\nPassword=" +
                                              scrambled.toUtf8() + "\r\nAgenda=0\r\n[UPG]\r\nUpg01=1\r\n");

        QProcess display;
        display.start(xvfb, {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        QVERIFY(display.waitForReadyRead(20000));
        const QString name = ":" + QString::fromLatin1(display.readAllStandardOutput()).trimmed();
        const auto windows = [&] {
            QProcess list;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert("DISPLAY", name);
            list.setProcessEnvironment(e);
            list.start(xwininfo, {"-root", "-tree"});
            list.waitForFinished(10000);
            return QString::fromLocal8Bit(list.readAllStandardOutput());
        };
        for (int start = 1; start <= 2; ++start) {
            QProcess tavendo;
            startProgram(tavendo, program, {}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + name});
            QString shown;
            const bool mainWindow = QTest::qWaitFor(
                [&] {
                    shown = windows();
                    return shown.contains("\"Progetto Vendaro\": (") ||
                           tavendo.state() == QProcess::NotRunning;
                },
                60000);
            QTest::qWait(500); // an error box would come up right after
            shown = windows();
            tavendo.kill();
            tavendo.waitForFinished(10000);
            QVERIFY2(mainWindow && shown.contains("\"Progetto Vendaro\": ("), qPrintable(shown));
            QVERIFY2(!shown.contains("Errore!") && !shown.contains("Login"), qPrintable(shown));
            QFile::remove(m_home->file("Tavendo4.lock"));
        }
        display.kill();
        display.waitForFinished(10000);

        QCOMPARE(QFile::permissions(m_home->file("Tavendo4.ini")) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFileDevice::Permissions());
        QFile ini(m_home->file("Tavendo4.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray contents = ini.readAll();
        QVERIFY(!contents.toUpper().contains("SEGRETO"));
        QCOMPARE(fnReadINI("AVVIO", "Password", {}, m_home->file("Tavendo4.ini")), scrambled);
    }

    // The built program: a new archive from the terminal and the environment, hashed at the program's
    // full cost, the refusal to overwrite, and a second instance that ends silently. In CI the program is
    // always built, so there a missing program fails instead of skipping.
    void programNewArchiveAndSecondInstance()
    {
        const QString program = builtProgram();
        if (program.isEmpty()) return;
        const QString archivePath = m_home->file("Data/dbTavendo4.db");
        const auto run = [&](const QStringList& args, const QByteArray& input, const QStringList& env) {
            QProcess p;
            startProgram(p, program, args, env);
            p.write(input);
            p.closeWriteChannel();
            if (!p.waitForFinished(60000)) p.kill();
            return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()));
        };

        // Typed on the terminal: name, password, password again; the dialogue in the program's language.
        auto [code, err] = run({"--new-archive"}, "mario\nSegreto-1\nSegreto-1\n", {});
        QVERIFY2(code == 0, qPrintable(err));
        QVERIFY(!err.contains("Segreto"));
        QCOMPARE(err, "Nome utente e password dell'amministratore: fino a 20 lettere A-Z, cifre o \"-\"; il "
                      "login li prende in maiuscolo.\nNome utente dell'amministratore: Password "
                      "dell'amministratore: Ripetere la password: Tavendo4: Nuovo archivio " +
                          archivePath + ", amministratore MARIO.\n");
        QCOMPARE(sqlScalar(Archive::database(archivePath), "SELECT sUserName FROM tblUtenti").toString(),
                 QString("MARIO"));
        const QString stored =
            sqlScalar(Archive::database(archivePath), "SELECT sPassword FROM tblUtenti").toString();
        QVERIFY(fnVerifyPassword(stored, "SEGRETO-1"));
        QCOMPARE(stored.section('$', 1, 1), QString::number(kPasswordHashIterations));
        Archive::close(archivePath);
        const QByteArray before = [&] {
            QFile f(archivePath);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        std::tie(code, err) =
            run({"--new-archive"}, {}, {"TAVENDO4_ADMIN_USER=luigi", "TAVENDO4_ADMIN_PASSWORD=Altro-2"});
        QVERIFY(code != 0);
        QCOMPARE(err, "Tavendo4: Il file " + archivePath + " esiste già.\n");
        QFile f(archivePath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);

        // Another path, from the environment; passwords that differ on the terminal create nothing.
        const QString other = m_home->file("altro/negozio.db");
        std::tie(code, err) = run({"--new-archive", other}, {},
                                  {"TAVENDO4_ADMIN_USER=luigi", "TAVENDO4_ADMIN_PASSWORD=Altro-2"});
        QVERIFY2(code == 0, qPrintable(err));
        QCOMPARE(sqlScalar(Archive::database(other), "SELECT sUserName FROM tblUtenti").toString(),
                 QString("LUIGI"));
        std::tie(code, err) = run({"--new-archive", m_home->file("terzo.db")}, "anna\nUno\nDue\n", {});
        QVERIFY(code != 0);
        QVERIFY2(err.endsWith("Tavendo4: Le due password non corrispondono!\n"), qPrintable(err));
        // A name the login box could never take.
        std::tie(code, err) = run({"--new-archive", m_home->file("terzo.db")}, {},
                                  {"TAVENDO4_ADMIN_USER=anna rossi", "TAVENDO4_ADMIN_PASSWORD=Uno"});
        QVERIFY(code != 0);
        QCOMPARE(err, "Tavendo4: Nessun archivio creato: Username: il campo può contenere solo lettere A-Z, "
                      "cifre e \"-\".\n");
        QVERIFY(!QFile::exists(m_home->file("terzo.db")));

        // A second instance ends before the login, silent on screen, with its line on standard error.
        QLockFile running(m_home->file("Tavendo4.lock"));
        QVERIFY(running.tryLock(0));
        std::tie(code, err) = run({}, {}, {});
        QVERIFY(code != 0);
        QCOMPARE(err, QString("Tavendo4: another instance is running\n"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
