/*
 * Plays a user at the login window and checks what the login leaves in the global session: result,
 * id, display name and rights. Each test sets up a program folder and usually an archive of five
 * users, queues a handler in ScriptedPrompt that works the window, and then calls fnLogin, so the
 * handler must be queued first. Boxes shown on the way are collected in the script and compared by
 * text, title and icon. Further tests cover the automatic login, which runs once per session, its
 * password in the settings file, and the window's own texts and limits.
 */
#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "Login.h"
#include "PasswordHash.h"
#include "Platform.h"
#include "ProfileFile.h"
#include "Schema.h"
#include "Scrambler.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "Startup.h"
#include "TestSupport.h"
#include "frmLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

namespace {
// Compared whole with the boxes shown, so a change of wording in the program has to be made here
// too. They are the Italian texts, which is one reason why init() resets the language.
const QString kOmitted = QStringLiteral("Uno o più campi obbligatori sono stati omessi!");
const QString kNotFound = QStringLiteral("Utente non trovato in archivio!");
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");

struct User
{
    qint64 id;
    const char* name;
    // Readable here; only its hash goes into the table.
    const char* password;
    const char* surname;
    // May be nullptr, which is stored as NULL, or "", which is stored as an empty text. The
    // display name has to cope with both.
    const char* firstName;
    int rights; // bit 0 bLettura ... bit 5 bGestioneUtenti
};

// A new archive (its administrator is user 1) with a few more users.
void createUsers(const TestProgramFolder&)
{
    // The check macros return without a value, so this helper must be void. They leave only the
    // helper: the calling test goes on with the failure already recorded.
    QString error;
    QVERIFY2(fnCreateArchive(config().sDatabase, QStringLiteral("ADMIN"), QStringLiteral("ADMIN-1"), &error),
             qPrintable(error));
    // Names in small letters, with a quote and with an accent each put a different strain on the
    // search by name.
    const User users[] = {
        {2, "MARIO", "SEGRETO", "Rossi", "Mario", 0b000101},
        {3, "anna", "Pwd-2", "Bianchi", "", 0b111010},
        {4, "o'brien", "X1", "O'Brien", nullptr, 0b000001},
        {5, "élodie", "FIORE", "Dupont", "Élodie", 0b000001},
    };
    const QSqlDatabase db = Archive::archive();
    for (const User& u : users) {
        QVariantList values{u.id, QString::fromUtf8(u.name), fnHashPassword(QString::fromUtf8(u.password)),
                            QString::fromUtf8(u.surname),
                            u.firstName ? QVariant(QString::fromUtf8(u.firstName)) : QVariant()};
        // Bits are taken from the lowest up, in the order of the columns in the INSERT: 0b000101
        // sets bLettura and bStampa and leaves the other four at 0.
        for (int bit = 0; bit < 6; ++bit)
            values << ((u.rights >> bit) & 1);
        DbError e = DbError::None;
        sqlExec(db,
                QStringLiteral("INSERT INTO tblUtenti (IDUtente, sUserName, sPassword, "
                               "sCognomeRS, sNome, bLettura, "
                               "bScrittura, bStampa, bDocumenti, bPreferenze, bGestioneUtenti) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values, &e);
        QCOMPARE(e, DbError::None);
    }
}

// Packs the flags back in the bit order of User::rights, so one comparison covers all six and a
// right too many fails as well as one missing.
int rightsOf(const Session& s)
{
    return int(s.bLettura) | int(s.bScrittura) << 1 | int(s.bStampa) << 2 | int(s.bDocumenti) << 3 |
           int(s.bPreferenze) << 4 | int(s.bGestioneUtenti) << 5;
}

// Types into the login window, presses OK once and closes it if it stayed open.
struct TypedAttempt
{
    TypedAttempt(const QString& n, const QString& p) : name(n), password(p) {}

    QString name, password;
    bool stayedOpen = false;
    QString nameAfter, passwordAfter;

    // The returned function keeps a pointer to this object, so the attempt must outlive the
    // fnLogin call that runs it.
    std::function<int(QDialog*)> handler()
    {
        return [this](QDialog* d) {
            auto* w = static_cast<frmLogin*>(d);
            bool finished = false;
            // The handler does not show the window itself, so visibility would not tell whether OK
            // ended it; the finished signal does.
            QObject::connect(w, &QDialog::finished, w, [&finished] { finished = true; });
            w->txtUserName->setText(name);
            w->txtPassword->setText(password);
            w->cmdOK->click();
            // Read before cmdAnnulla is clicked, because that ends the dialog too.
            stayedOpen = !finished;
            nameAfter = w->txtUserName->text();
            passwordAfter = w->txtPassword->text();
            // A refused attempt leaves the window waiting; closing it gives the dialog the result
            // that is returned below.
            if (!finished) w->cmdAnnulla->click();
            return w->result();
        };
    }
};
} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test and each data row. Language and session are global, so a
    // user logged in by one row would otherwise still be there in the next.
    void init()
    {
        fnResetLanguage();
        session() = Session{};
    }

    void typedLogin_data()
    {
        // An empty message stands for a login that succeeds. The result is -1 for success and 0
        // for failure, and the session flag is held to the same column.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("nominativo");
        QTest::addColumn<int>("rights");
        QTest::newRow("blank name") << ""
                                    << "SEGRETO" << 0 << kOmitted << "Errore! [Username]" << 0ll << "" << 0;
        QTest::newRow("blank password") << "MARIO"
                                        << "" << 0 << kOmitted << "Errore! [Password]" << 0ll << "" << 0;
        // Blanks are trimmed before the check, so this counts as an omitted name, not as an
        // unknown one.
        QTest::newRow("name of blanks only")
            << "    "
            << "SEGRETO" << 0 << kOmitted << "Errore! [Username]" << 0ll << "" << 0;
        QTest::newRow("password of blanks only")
            << "MARIO"
            << "   " << 0 << kOmitted << "Errore! [Password]" << 0ll << "" << 0;
        QTest::newRow("wrong password")
            << "MARIO"
            << "SBAGLIATO" << 0 << kNotFound << "Errore! [MARIO]" << 0ll << "" << 0;
        // Same text as for a wrong password, so the answer does not tell which of the two was
        // wrong; the title repeats the name typed.
        QTest::newRow("unknown user") << "LUIGI"
                                      << "SEGRETO" << 0 << kNotFound << "Errore! [LUIGI]" << 0ll << "" << 0;
        QTest::newRow("match, trimmed") << "  MARIO "
                                        << " SEGRETO" << -1 << ""
                                        << "" << 2ll << "Rossi Mario" << 0b000101;
        // Stored as "anna" and "Pwd-2", typed in capitals: case is ignored in both. The empty
        // first name leaves no trailing blank after "Bianchi".
        QTest::newRow("name stored in small letters, empty first name") << "ANNA"
                                                                        << "PWD-2" << -1 << ""
                                                                        << "" << 3ll << "Bianchi" << 0b111010;
        QTest::newRow("quote in the name, missing first name") << "O'BRIEN"
                                                               << "x1" << -1 << ""
                                                               << "" << 4ll << "O'Brien" << 0b000001;
        // É and é must match as well, which a comparison that folds only the plain letters A to Z
        // would miss.
        QTest::newRow("accented name in another case") << "ÉLODIE"
                                                       << "fiore" << -1 << ""
                                                       << "" << 5ll << "Dupont Élodie" << 0b000001;
        // The user that fnCreateArchive makes by itself, with id 1 and all six rights.
        QTest::newRow("administrator") << "admin"
                                       << "admin-1" << -1 << ""
                                       << "" << 1ll << "Amministratore" << 0b111111;
    }
    void typedLogin()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestProgramFolder home;
        createUsers(home);
        ScriptedPrompt script;
        TypedAttempt attempt{name, password};
        script.dialogs.push_back(attempt.handler());

        QTEST(fnLogin(), "result");
        QTEST(session().bLoginOK, "result");
        QTEST(session().lIDUtente, "id");
        QTEST(session().sNominativo, "nominativo");
        QTEST(rightsOf(session()), "rights");
        // One title in the list means the window was opened once: a refused attempt is retried in
        // the same window, not in a new one.
        QCOMPARE(script.dialogTitles, QStringList{QStringLiteral("Login Utenti")});
        QCOMPARE(attempt.stayedOpen, !message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(script.shown.isEmpty());
            return;
        }
        QCOMPARE(script.shown.size(), 1);
        QCOMPARE(script.shown[0].text, message);
        QTEST(script.shown[0].title, "title");
        QCOMPARE(script.shown[0].icon, MsgIcon::Critical);
        // The boxes keep what was typed, trimmed, for another try.
        QCOMPARE(attempt.nameAfter, name.trimmed());
        QCOMPARE(attempt.passwordAfter, password.trimmed());
    }

    void loginClearsThePreviousUser()
    {
        TestProgramFolder home;
        createUsers(home);
        ScriptedPrompt script;
        // The state another user would leave behind; the login below is given up, and these values
        // must be gone all the same.
        session().bLoginOK = -1;
        session().lIDUtente = 2;
        session().sNominativo = QStringLiteral("Rossi Mario");
        session().bLettura = session().bGestioneUtenti = true;
        session().bAutoLoginDone = true;
        script.dialogs.push_back([](QDialog* d) {
            d->reject(); // the close box
            return d->result();
        });
        QCOMPARE(fnLogin(), 0);
        QCOMPARE(session().lIDUtente, 0);
        QVERIFY(session().sNominativo.isEmpty());
        QCOMPARE(rightsOf(session()), 0);
        // The one value that has to survive the clearing, or the automatic login would start again
        // after a log-off.
        QVERIFY(session().bAutoLoginDone);
    }

    void unreachableArchiveKeepsTheWindowOpen_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("no archive file") << false;
        QTest::newRow("no users table") << true;
    }
    void unreachableArchiveKeepsTheWindowOpen()
    {
        QFETCH(bool, withFile);
        TestProgramFolder home;
        // This gives an archive that opens but has no users table; the other row has no archive
        // file at all.
        if (withFile)
            sqlExec(Archive::create(config().sDatabase), QStringLiteral("CREATE TABLE tblAltro (x)"));
        ScriptedPrompt script;
        TypedAttempt attempt{QStringLiteral("MARIO"), QStringLiteral("SEGRETO")};
        script.dialogs.push_back(attempt.handler());
        QCOMPARE(fnLogin(), 0);
        QVERIFY(attempt.stayedOpen);
        QCOMPARE(script.shown.size(), 1);
        // An archive that cannot be read is told apart from a user who is not in it, which would
        // give kNotFound.
        QCOMPARE(script.shown[0].text, kNotDone);
        QCOMPARE(script.shown[0].icon, MsgIcon::Critical);
    }

    void automaticLoginOnlyOncePerRun_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("firstResult");
        QTest::newRow("right stored values") << "SEGRETO" << -1;
        QTest::newRow("wrong stored values") << "VECCHIA" << 0;
    }
    void automaticLoginOnlyOncePerRun()
    {
        QFETCH(QString, password);
        QFETCH(int, firstResult);
        TestProgramFolder home;
        createUsers(home);
        // Set after createUsers and before fnLogin, directly in the configuration, so no settings
        // file takes part in this test.
        config().bAvvioCollegati = true;
        config().sAvvioUserName = QStringLiteral("mario");
        config().sAvvioPassword = password;
        ScriptedPrompt script;

        // First login: the program fills the boxes and confirms them itself.
        QString filledName;
        bool attempted = false;
        script.dialogs.push_back([&](QDialog* d) {
            auto* w = static_cast<frmLogin*>(d);
            // Unlike exec(), open() returns at once, so the filled name can be read before the
            // automatic confirmation comes.
            d->open();
            filledName = w->txtUserName->text();
            // Ends on either outcome: the window hides after a success, a box is recorded after a
            // failure. If neither comes within 10 seconds, attempted stays false and the test
            // fails.
            attempted = QTest::qWaitFor([&] { return d->isHidden() || !script.shown.isEmpty(); }, 10000);
            if (d->isVisible()) d->reject(); // the user gives up after the failed attempt
            return d->result();
        });
        QCOMPARE(fnLogin(), firstResult);
        QVERIFY(attempted);
        QCOMPARE(filledName, QStringLiteral("mario"));
        // Set after a failed attempt too, so wrong stored values are tried once and not at each
        // login.
        QVERIFY(session().bAutoLoginDone);
        if (firstResult == -1) {
            QCOMPARE(session().lIDUtente, 2);
            QVERIFY(script.shown.isEmpty());
        } else {
            QCOMPARE(script.shown.size(), 1);
            QCOMPARE(script.shown[0].text, kNotFound);
            // The name appears as it stands in the settings, in small letters.
            QCOMPARE(script.shown[0].title, QStringLiteral("Errore! [mario]"));
        }

        // After a log-off the login is typed: nothing is filled in or confirmed.
        script.shown.clear();
        bool stillOpen = false;
        QString nameShown;
        script.dialogs.push_back([&](QDialog* d) {
            auto* w = static_cast<frmLogin*>(d);
            d->open();
            // Twice the delay leaves time for an automatic confirmation to show itself. The
            // settings still ask for one, so an open window with an empty name proves that it was
            // held back.
            QTest::qWait(frmLogin::kAutoLoginDelayMs * 2);
            stillOpen = d->isVisible();
            nameShown = w->txtUserName->text();
            d->reject();
            return d->result();
        });
        QCOMPARE(fnLogin(), 0);
        QVERIFY(stillOpen);
        QVERIFY(nameShown.isEmpty());
        QVERIFY(script.shown.isEmpty());
    }

    // A till without a keyring: the system credential store answers that there is none, so the
    // scrambled password stays in the settings file, which only its owner may read, and the automatic
    // login works at every start.
    void automaticLoginWithoutKeyringAtTwoStarts()
    {
        // An address with no bus behind it, so the result is the same on a machine where a keyring
        // is running.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        TestProgramFolder home;
        createUsers(home);
        const QString scrambled = fnEnCrypt(QStringLiteral("SEGRETO"), QStringLiteral("KT2461"));
        home.writeFile("Tavendo4.ini", "[AVVIO]\r\nCollegati=1\r\nUserName=mario\r\nPassword=" +
                                           scrambled.toUtf8() + "\r\n[UPG]\r\nUpg01=1\r\n");
        // Others may read the file at first; the check for mode 0600 at the end shows that the
        // start took this away.
        QFile::setPermissions(config().sIniFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        setCredentialStore(nullptr);
        // The condition for the whole test: with a working store the password could be kept there
        // instead.
        QVERIFY(!credentialStore().available());
        ScriptedPrompt script;

        // The second pass shows that the first left the stored password in a usable state.
        for (int start = 1; start <= 2; ++start) {
            // A new process would begin with an empty session. Without this, bAutoLoginDone from
            // the first pass would stop the second automatic login.
            session() = Session{};
            fnReleaseSingleInstance();
            QCOMPARE(fnStartupChecks(), 0);
            // The file holds the scrambled form, the configuration the readable one after the
            // start-up checks.
            QCOMPARE(config().sAvvioPassword, QStringLiteral("SEGRETO"));
            script.dialogs.push_back([&](QDialog* d) {
                d->open();
                const bool ended =
                    QTest::qWaitFor([&] { return d->isHidden() || !script.shown.isEmpty(); }, 10000);
                // Closes a window that is still open, so that fnLogin returns and the test fails
                // instead of hanging.
                if (!ended || d->isVisible()) d->reject();
                return d->result();
            });
            QCOMPARE(fnLogin(), -1);
            QCOMPARE(session().lIDUtente, 2);
            QVERIFY(script.shown.isEmpty());
        }
        fnReleaseSingleInstance();

        // The word struct is needed because stat is also the name of the function called below;
        // the braces set all fields to zero.
        struct stat info
        {
        };
        QCOMPARE(stat(QFile::encodeName(config().sIniFile).constData(), &info), 0);
        // The mask keeps the permission bits and drops the file type, which st_mode holds as well.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        QFile file(config().sIniFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        QVERIFY(!contents.contains("SEGRETO"));
        // After two starts the entry is still the same scrambled text, neither moved away nor
        // scrambled again.
        QCOMPARE(fnReadINI("AVVIO", "Password", {}, config().sIniFile), scrambled);
    }

    void windowTextsAndLimits()
    {
        TestProgramFolder home;
        frmLogin w;
        // The window is built here without fnLogin, so the test has to call this itself before it
        // reads the texts.
        w.fnInit();
        QCOMPARE(w.windowTitle(), QStringLiteral("Login Utenti"));
        QCOMPARE(w.lblUserName->text(), QStringLiteral("Username"));
        QCOMPARE(w.lblPassword->text(), QStringLiteral("Password"));
        QCOMPARE(w.cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(w.cmdAnnulla->text(), QStringLiteral("Annulla"));
        QCOMPARE(w.cmdAiuto->text(), QStringLiteral("?"));
        QVERIFY(w.cmdOK->isDefault());
        for (QLineEdit* box : {w.txtUserName, w.txtPassword}) {
            QCOMPARE(box->maxLength(), 20);
            QCOMPARE(box->property("Tag").toString(), QStringLiteral("Serial"));
        }
        QCOMPARE(w.txtPassword->echoMode(), QLineEdit::Password);
        w.show();
        // Real key events pass through the filter: letters turn into capitals, the blank and the
        // quote are dropped, digit and hyphen stay, so ten keys give eight characters.
        // TypedAttempt uses setText, which sends no keys, and can therefore enter blanks and
        // quotes.
        QTest::keyClicks(w.txtUserName, QStringLiteral("mario r-2'"));
        QCOMPARE(w.txtUserName->text(), QStringLiteral("MARIOR-2")); // the key filter at work
    }
};

QTEST_MAIN(TestLogin)
#include "test_login.moc"
