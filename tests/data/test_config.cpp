/*
 * Checks how the program's settings come out of built-in defaults, Tavendo4.ini,
 * Tavendo4.install.ini and the credential store. A test makes a temporary program folder, writes
 * settings into it and calls reload, which stands for a new start of the program; config() then
 * shows the result. The automatic login's password gets the closest look: it is scrambled in the
 * settings file with the archive password as key, and leaves that file only when the store has
 * taken it.
 */
#include "Config.h"
#include "CredentialStore.h"
#include "ProfileFile.h"
#include "Scrambler.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestConfig : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWithoutSettingsFile()
    {
        TestProgramFolder home;
        const Config& c = config();
        QCOMPARE(c.sIniFile, home.path() + "/Tavendo4.ini");
        QCOMPARE(c.sDataPath, home.path() + "/Data/");
        QCOMPARE(c.sDatabase, home.path() + "/Data/dbTavendo4.db");
        QCOMPARE(c.sPrintDatabase, home.path() + "/Data/dbPrint.db");
        QVERIFY(c.bAvvioAgenda);
        QVERIFY(!c.bAvvioDocFiscali);
        QVERIFY(!c.bAvvioCollegati);
        QCOMPARE(c.sEmlIntestazione, QStringLiteral("Progetto Vendaro 4"));
        QVERIFY(c.sEmlIndirizzo.isEmpty());
        QVERIFY(c.sEmlServer.isEmpty());
        QCOMPARE(c.sArchivePassword, QStringLiteral("KT2461"));
        QCOMPARE(c.sBuiltInLogin, QStringLiteral("ZULPE"));
        // The connection text is built from the archive password, so the two must change together;
        // installationSettingsOverrideBuiltInValues checks the same pair with another password.
        QCOMPARE(c.sConnect, QStringLiteral(";PWD=KT2461"));
        QCOMPARE(c.sSerialPort, QStringLiteral("/dev/ttyS1"));
    }

    void dataFolderElsewhereKeepsPrintDatabase()
    {
        TestProgramFolder home;
        home.writeFile("Tavendo4.ini", "[PERCORSI]\nDatabase=/srv/negozio\n");
        // Settings are read at the reload, so a file written after the folder was made has no
        // effect before this call.
        home.reload();
        QCOMPARE(config().sDatabase, QStringLiteral("/srv/negozio/dbTavendo4.db"));
        // Only the main archive follows the Database setting; the print archive stays in the
        // program's own data folder.
        QCOMPARE(config().sPrintDatabase, home.path() + "/Data/dbPrint.db");
    }

    void truthValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("agenda");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("True") << QByteArray("True") << true;
        QTest::newRow("-1") << QByteArray("-1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("False") << QByteArray("False") << false;
        QTest::newRow("unreadable keeps default") << QByteArray("forse") << true;
    }

    void truthValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, agenda);
        TestProgramFolder home;
        // One value goes to two keys with opposite defaults. For "forse" Agenda stays true and Doc
        // Fiscali stays false, which shows that an unreadable value falls back to the default of
        // its own key.
        home.writeFile("Tavendo4.ini", "[AVVIO]\nAgenda=" + value + "\nDoc Fiscali=" + value + "\n");
        home.reload();
        QCOMPARE(config().bAvvioAgenda, agenda);
        // "Doc Fiscali" defaults to false, so an unreadable value reads false there.
        QCOMPARE(config().bAvvioDocFiscali, value == "forse" ? false : agenda);
    }

    void installationSettingsOverrideBuiltInValues()
    {
        TestProgramFolder home;
        home.writeFile("Tavendo4.install.ini",
                       "[INSTALLAZIONE]\nArchivePassword=AB1234\nBuiltInLogin=ROSSI\n");
        home.reload();
        QCOMPARE(config().sArchivePassword, QStringLiteral("AB1234"));
        QCOMPARE(config().sConnect, QStringLiteral(";PWD=AB1234"));
        QCOMPARE(config().sBuiltInLogin, QStringLiteral("ROSSI"));
    }

    void scrambledPasswordMovesIntoTheStore()
    {
        TestProgramFolder home;
        // The key must be the archive password in force at the reload, here the built-in one; with
        // another key the password could not be read back.
        const QString scrambled = fnEnCrypt(QStringLiteral("SEGRETO"), QStringLiteral("KT2461"));
        fnWriteINI("AVVIO", "Password", scrambled, config().sIniFile);
        fnWriteINI("AVVIO", "UserName", "MARIO", config().sIniFile);
        home.reload();
        QCOMPARE(config().sAvvioPassword, QStringLiteral("SEGRETO"));
        QCOMPARE(config().sAvvioUserName, QStringLiteral("MARIO"));
        // "none" is the fallback passed to fnReadINI, so getting it back means that the entry is
        // no longer in the file.
        QCOMPARE(fnReadINI("AVVIO", "Password", "none", config().sIniFile), QStringLiteral("none"));
        // value_or turns a missing entry into an empty text, so the comparison fails cleanly where
        // reading an empty optional would not.
        QCOMPARE(home.credentials.read(kAutoLoginKey).value_or(QString()), QStringLiteral("SEGRETO"));
        // The next start reads it from the store.
        home.reload();
        QCOMPARE(config().sAvvioPassword, QStringLiteral("SEGRETO"));
    }

    void withoutStoreThePasswordStaysScrambledInAPrivateFile()
    {
        TestProgramFolder home;
        // With no store to move to, the password has to stay in the file, and the file must then
        // be readable by its owner alone.
        home.credentials.isAvailable = false;
        const QString scrambled = fnEnCrypt("SEGRETO", "KT2461");
        fnWriteINI("AVVIO", "Password", scrambled, config().sIniFile);
        // Opens the file to others on purpose, so that the reload has something to close.
        QFile::setPermissions(config().sIniFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        // The first start finds the file open to others, the second finds it already closed; the
        // password must be readable and the stored text unchanged both times.
        for (int start = 1; start <= 2; ++start) {
            home.reload();
            QCOMPARE(config().sAvvioPassword, QStringLiteral("SEGRETO"));
            QCOMPARE(fnReadINI("AVVIO", "Password", "none", config().sIniFile), scrambled);
            // The mask keeps just the read bits of group and others; an empty set means that
            // neither is left.
            QCOMPARE(QFile::permissions(config().sIniFile) & (QFile::ReadOther | QFile::ReadGroup),
                     QFileDevice::Permissions());
        }
        // A later write of the file keeps it private.
        fnWriteINI("UPG", "Upg01", "1", config().sIniFile);
        // The write above concerns another section, so the privacy belongs to the file and not to
        // the writing of the password.
        QCOMPARE(QFile::permissions(config().sIniFile) & (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
    }

    // A blank folder means the default data folder, not the root of the file system; a relative one is
    // the program folder's, not the folder the program was started from.
    void dataFolderOfTheSettings_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("archive"); // under the program folder
        QTest::newRow("blank") << QByteArray("  ") << "Data/dbTavendo4.db";
        QTest::newRow("relative") << QByteArray("negozio") << "negozio/dbTavendo4.db";
        QTest::newRow("relative, with dots") << QByteArray("./dati/../negozio/") << "negozio/dbTavendo4.db";
    }
    void dataFolderOfTheSettings()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, archive);
        TestProgramFolder home;
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        // Moves the process away from the program folder, so that a relative path resolved against
        // the current folder would give a different archive path.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        home.writeFile("Tavendo4.ini", "[PERCORSI]\nDatabase=" + stored + "\n");
        home.reload();
        // Put back before the comparison: a failed QCOMPARE returns at once and would leave later
        // tests in a temporary folder that is being removed.
        QDir::setCurrent(before);
        QCOMPARE(config().sDatabase, home.file(archive));
    }

    void refusedWriteKeepsThePasswordInTheFile()
    {
        // A store that answers but cannot write (locked keyring, full disk).
        struct RefusingStore : MemoryCredentialStore
        {
            // Everything but the write is inherited, so the store still answers as available and
            // just the move of the password fails.
            bool write(const QString&, const QString&) override { return false; }
        } refusing;
        TestProgramFolder home;
        // Takes the place of the store that came with home. The object was declared before home
        // and so outlives it.
        setCredentialStore(&refusing);
        const QString scrambled = fnEnCrypt("SEGRETO", "KT2461");
        fnWriteINI("AVVIO", "Password", scrambled, config().sIniFile);
        home.reload();
        QCOMPARE(config().sAvvioPassword, QStringLiteral("SEGRETO"));
        // The entry must be the very text that was written: it may go only after a successful
        // write to the store, or the password would be lost.
        QCOMPARE(fnReadINI("AVVIO", "Password", "none", config().sIniFile), scrambled);

        // Once the store takes it, the file lets it go.
        setCredentialStore(&home.credentials);
        home.reload();
        QCOMPARE(config().sAvvioPassword, QStringLiteral("SEGRETO"));
        QCOMPARE(fnReadINI("AVVIO", "Password", "none", config().sIniFile), QStringLiteral("none"));
        QCOMPARE(home.credentials.read(kAutoLoginKey).value_or(QString()), QStringLiteral("SEGRETO"));
    }

    // The password was scrambled under the built-in archive password and is read under a different
    // one.
    void changedArchivePasswordMakesStoredPasswordUnreadable()
    {
        TestProgramFolder home;
        fnWriteINI("AVVIO", "Password", fnEnCrypt("SEGRETO", "KT2461"), config().sIniFile);
        home.writeFile("Tavendo4.install.ini", "[INSTALLAZIONE]\nArchivePassword=ZZ9999\n");
        home.reload();
        // Only the difference is checked, as the text that comes out under a wrong key is no
        // promise.
        QVERIFY(config().sAvvioPassword != QStringLiteral("SEGRETO"));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
