#include "ProfileFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

class TestProfileFile : public QObject
{
    Q_OBJECT

private slots:
    void missingFileAndKeyGiveDefault()
    {
        TestProgramFolder home;
        const QString f = home.file(QStringLiteral("none.ini"));
        QCOMPARE(fnReadINI("AVVIO", "Agenda", "True", f), QStringLiteral("True"));
        home.writeFile("a.ini", "[AVVIO]\r\nAgenda=0\r\n");
        QCOMPARE(fnReadINI("AVVIO", "Collegati", "False", home.file("a.ini")), QStringLiteral("False"));
        QCOMPARE(fnReadINI("ALTRO", "Agenda", "x", home.file("a.ini")), QStringLiteral("x"));
    }

    void sectionsAndKeysIgnoreCase()
    {
        TestProgramFolder home;
        home.writeFile("a.ini", "[avvio]\nDOC FISCALI = 1 \n[Percorsi]\ndatabase=/srv/dati/\n");
        QCOMPARE(fnReadINI("AVVIO", "Doc Fiscali", "", home.file("a.ini")), QStringLiteral("1"));
        QCOMPARE(fnReadINI("PERCORSI", "Database", "", home.file("a.ini")), QStringLiteral("/srv/dati/"));
    }

    // The reader that reads a file once answers as the key-by-key reader: the first section of a name
    // and the first line of a key count, quotes around a value go, a long value is cut.
    void repeatedSectionsAndKeysTakeTheFirst()
    {
        TestProgramFolder home;
        home.writeFile("a.ini", "[S]\nK=uno\nk=due\nQ=\"tra virgolette\"\nL=" + QByteArray(300, 'x') +
                                    "\n[T]\nK=altro\n[s]\nK=tre\nZ=4\n");
        const QString f = home.file("a.ini");
        const ProfileReader reader(f);
        QVERIFY(reader.exists());
        QVERIFY(!ProfileReader(home.file("none.ini")).exists());
        for (const char* key : {"K", "Q", "Z", "L", "T"}) {
            const QString once = reader.value("S", key, "def");
            QCOMPARE(once, fnReadINI("S", key, "def", f));
            QCOMPARE(reader.value(" s ", QString::fromLatin1(key).toLower(), "def"), once);
        }
        QCOMPARE(reader.value("S", "K", ""), QStringLiteral("uno"));
        QCOMPARE(reader.value("S", "Q", ""), QStringLiteral("tra virgolette"));
        QCOMPARE(reader.value("S", "Z", "def"), QStringLiteral("def")); // in the second [s] only
        QCOMPARE(reader.value("S", "L", "").size(), 254);
        QCOMPARE(reader.value("T", "K", ""), QStringLiteral("altro"));
    }

    void longValuesAreCutTo254()
    {
        TestProgramFolder home;
        const QByteArray value(300, 'x');
        home.writeFile("a.ini", "[S]\nK=" + value + "\n");
        QCOMPARE(fnReadINI("S", "K", "", home.file("a.ini")).size(), 254);
    }

    void windows1252InputIsDecoded()
    {
        TestProgramFolder home;
        // "Città €" in Windows-1252: à = 0xE0, € = 0x80.
        home.writeFile("a.ini", QByteArray("[EMAIL]\nIntestazione=Citt\xE0 \x80\n"));
        QCOMPARE(fnReadINI("EMAIL", "Intestazione", "", home.file("a.ini")), QStringLiteral("Città €"));
        home.writeFile("b.ini", QStringLiteral("[EMAIL]\nIntestazione=Città €\n").toUtf8());
        QCOMPARE(fnReadINI("EMAIL", "Intestazione", "", home.file("b.ini")), QStringLiteral("Città €"));
    }

    void writeCreatesReplacesAndKeepsOtherLines()
    {
        TestProgramFolder home;
        const QString f = home.file("w.ini");
        QVERIFY(fnWriteINI("UPG", "Upg01", "1", f));
        QCOMPARE(fnReadINI("UPG", "Upg01", "0", f), QStringLiteral("1"));
        home.writeFile("w.ini", "; note\n[AVVIO]\nAgenda=1\n\n[EMAIL]\nSMTP=mail\n");
        QVERIFY(fnWriteINI("avvio", "agenda", "0", f));
        QVERIFY(fnWriteINI("AVVIO", "Collegati", "1", f));
        QVERIFY(fnWriteINI("FISCALI", "Fattura", "12", f));
        QCOMPARE(fnReadINI("AVVIO", "Agenda", "", f), QStringLiteral("0"));
        QCOMPARE(fnReadINI("AVVIO", "Collegati", "", f), QStringLiteral("1"));
        QCOMPARE(fnReadINI("EMAIL", "SMTP", "", f), QStringLiteral("mail"));
        QCOMPARE(fnReadINI("FISCALI", "Fattura", "", f), QStringLiteral("12"));
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("; note"));
        QCOMPARE(text.count("[AVVIO]"), 1);
        // The new key sits inside its section, before the next one.
        QVERIFY(text.indexOf("Collegati=1") < text.indexOf("[EMAIL]"));
    }

    // A save replaces the file in one step through a temporary file of its own, and leaves the file as it
    // was in every other way: its permissions (a file holding a scrambled password is its owner's alone),
    // the usual permissions for a new one, and a link stays a link to the rewritten file.
    void saveKeepsPermissionsAndLinks_data()
    {
        QTest::addColumn<QString>("before"); // "none", "link" or the file's mode in octal
        QTest::addColumn<int>("mode");
        QTest::newRow("new file") << "none" << 0644;
        QTest::newRow("owner only") << "600" << 0600;
        QTest::newRow("group may read") << "640" << 0640;
        QTest::newRow("link to the settings") << "link" << 0600;
    }
    void saveKeepsPermissionsAndLinks()
    {
        QFETCH(QString, before);
        QFETCH(int, mode);
        TestProgramFolder home;
        const mode_t mask = ::umask(022);
        const QString f = home.file("Tavendo4.ini");
        const QString target = before == "link" ? home.file("condivise/impostazioni.ini") : f;
        if (before != "none") {
            home.writeFile(QDir(home.path()).relativeFilePath(target), "[AVVIO]\r\nAgenda=1\r\n");
            QCOMPARE(::chmod(QFile::encodeName(target).constData(),
                             before == "link" ? 0600 : before.toUInt(nullptr, 8)),
                     0);
        }
        if (before == "link") QVERIFY(QFile::link(target, f));

        const bool written = fnWriteINI("EMAIL", "SMTP", "smtp.negozio.it", f);
        ::umask(mask);
        QVERIFY(written);
        QCOMPARE(fnReadINI("EMAIL", "SMTP", "", f), QStringLiteral("smtp.negozio.it"));
        QCOMPARE(fnReadINI("AVVIO", "Agenda", "", f), before == "none" ? QString() : QStringLiteral("1"));
        QCOMPARE(QFileInfo(f).isSymLink(), before == "link");
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), mode);
        // Nothing is left beside it.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QFileInfo(target).fileName()});
    }

    void deleteKey()
    {
        TestProgramFolder home;
        const QString f = home.file("d.ini");
        fnWriteINI("AVVIO", "Password", "x", f);
        fnWriteINI("AVVIO", "UserName", "ADMIN", f);
        QVERIFY(fnDeleteINIKey("AVVIO", "Password", f));
        QCOMPARE(fnReadINI("AVVIO", "Password", "none", f), QStringLiteral("none"));
        QCOMPARE(fnReadINI("AVVIO", "UserName", "", f), QStringLiteral("ADMIN"));
    }

    void fileExists()
    {
        TestProgramFolder home;
        QVERIFY(!fnFileExists(QString()));
        QVERIFY(!fnFileExists(home.file("missing")));
        QVERIFY(!fnFileExists(home.path())); // a folder is not a file
        home.writeFile("x.txt", "1");
        QVERIFY(fnFileExists(home.file("x.txt")));
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "test_profilefile.moc"
