/*
 * Checks that cRCLReg writes, reads and deletes text values under a key, and that the
 * start-at-login switch creates and removes a desktop entry. Both work on the user's
 * configuration, so initTestCase() first points it to a temporary folder, and the other tests rely
 * on that.
 */
#include "Autostart.h"
#include "TestSupport.h"
#include "cRCLReg.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestRegistry : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // Has to come before any settings are opened, because QSettings objects that already exist
        // keep their old path. The environment variable moves the autostart folder in the same
        // way.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void valuesAreWrittenReadAndDeleted()
    {
        cRCLReg reg;
        reg.Key = QStringLiteral("AVVIO");
        reg.NameValue = QStringLiteral("LiveUpdate");
        // With nothing stored yet, both reading and deleting report failure.
        QVERIFY(!reg.RGetString());
        QVERIFY(!reg.RDelValue());
        reg.STRValue = QStringLiteral("1");
        QVERIFY(reg.RSetString());

        cRCLReg other;
        other.Key = QStringLiteral("AVVIO");
        other.NameValue = QStringLiteral("LiveUpdate");
        QVERIFY(other.RGetString());
        QCOMPARE(other.STRValue, QStringLiteral("1"));
        QVERIFY(other.RDelValue());
        QVERIFY(!reg.RGetString());
    }

    void nestedKeysAndTextUpToNul()
    {
        cRCLReg reg;
        reg.Key = QStringLiteral("Software\\Negozio\\Cassa");
        reg.NameValue = QStringLiteral("Nome");
        // Only the text before the first NUL comes back: "Banco 1", without "resto". The key is
        // written with backslashes and read with slashes, and both have to lead to the same place.
        reg.STRValue = QStringLiteral("Banco 1") + QChar(0) + QStringLiteral("resto");
        QVERIFY(reg.RSetString());
        reg.STRValue.clear();
        reg.Key = QStringLiteral("Software/Negozio/Cassa");
        QVERIFY(reg.RGetString());
        QCOMPARE(reg.STRValue, QStringLiteral("Banco 1"));
        // The same key and name under another master key find nothing.
        reg.MasterKey = cRCLReg::HKEY_CLASSES_ROOT;
        QVERIFY(!reg.RGetString());
    }

    void startAtLoginCreatesAndRemovesTheEntry()
    {
        TestProgramFolder home;
        QCOMPARE(autostartFile(), m_config.path() + QStringLiteral("/autostart/Tavendo4.desktop"));
        QVERIFY(!fnStartsAtLogin());
        QVERIFY(fnSetStartAtLogin(true));
        QVERIFY(fnStartsAtLogin());
        QFile entry(autostartFile());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(text.contains(QStringLiteral("\nName=Progetto Vendaro 4\n")));
        // The entry starts the program through env, so that at login it finds the same program
        // folder through TAVENDO4_HOME.
        QVERIFY2(text.contains(QStringLiteral("\nExec=\"env\" \"TAVENDO4_HOME=") + home.path() +
                               QStringLiteral("\" \"") + QCoreApplication::applicationFilePath() +
                               QStringLiteral("\"\n")),
                 qPrintable(text));
        entry.close();
        QVERIFY(fnSetStartAtLogin(false));
        QVERIFY(!fnStartsAtLogin());
        QVERIFY(fnSetStartAtLogin(false)); // already off
    }
};

QTEST_MAIN(TestRegistry)
#include "test_registry.moc"
