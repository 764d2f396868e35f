#include "SaneScanner.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// SANE reads its configuration folder once per process, so the machine without scanners has a test
// program of its own: a configuration that loads no backend.
class TestScannerNone : public QObject
{
    Q_OBJECT

    QTemporaryDir m_saneConfig;

private slots:
    void initTestCase()
    {
        QFile conf(m_saneConfig.filePath(QStringLiteral("dll.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.close();
        qputenv("SANE_CONFIG_DIR", m_saneConfig.path().toLocal8Bit());
    }

    void noScannerGivesAnEmptyResultAndNoFile()
    {
        TestProgramFolder home;
        QCOMPARE(SaneScanner::defaultDevice(), QString());
        ScriptedPrompt p;
        p.files.push_back(home.file("pagina"));
        QCOMPARE(fnScanDocument(nullptr), QString());
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(p.shown.size(), 0); // no message either
    }
};

QTEST_MAIN(TestScannerNone)
#include "test_scanner_none.moc"
