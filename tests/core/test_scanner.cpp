/*
 * Scans pages through fnScanDocument, which asks for a file name, and through
 * SaneScanner::scanToJpeg, which is given one. The tests check the name of the resulting JPEG,
 * that it can be read as an image, and that a cancelled or failed scan leaves nothing behind.
 */
#include "SaneScanner.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// Scans run against SANE's test backend, which draws a page without any hardware.
class TestScanner : public QObject
{
    Q_OBJECT

    QTemporaryDir m_saneConfig;

    // Hidden files are listed too, so that a leftover whose name starts with a dot is noticed.
    static QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void initTestCase()
    {
        QFile conf(m_saneConfig.filePath(QStringLiteral("dll.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // SANE loads the backends named in dll.conf; with this single line no real device can take
        // part.
        conf.write("test\n");
        conf.close();
        qputenv("SANE_CONFIG_DIR", m_saneConfig.path().toLocal8Bit());
    }

    void scannedPageIsSavedAsJpeg()
    {
        TestProgramFolder home;
        ScriptedPrompt p;
        // The chosen name has no extension, so the scan has to add .jpg.
        p.files.push_back(home.file("pagina"));
        const QString result = fnScanDocument(nullptr);
        QCOMPARE(result, home.file("pagina.jpg"));
        QImage page(result);
        QVERIFY(!page.isNull());
        QVERIFY(page.width() > 50 && page.height() > 50);
        QCOMPARE(filesIn(home.path()), QStringList{QStringLiteral("pagina.jpg")});
    }

    void jpegNameIsKept()
    {
        TestProgramFolder home;
        // An extension in capitals counts as JPEG: the name stays fattura.JPG and gets no second
        // extension.
        QVERIFY(SaneScanner::scanToJpeg(home.file("fattura.JPG"), QStringLiteral("test:0"), 100));
        QVERIFY(!QImage(home.file("fattura.JPG")).isNull());
        ScriptedPrompt p;
        p.files.push_back(home.file("copia.JPG"));
        QCOMPARE(fnScanDocument(nullptr), home.file("copia.JPG"));
    }

    void cancelGivesNothing()
    {
        TestProgramFolder home;
        ScriptedPrompt p;
        // An empty name stands for a cancelled file choice.
        p.files.push_back(QString());
        QCOMPARE(fnScanDocument(nullptr), QString());
        QCOMPARE(p.unexpected, 0);
    }

    void failedScanLeavesNoFile()
    {
        TestProgramFolder home;
        QString error;
        QVERIFY(!SaneScanner::scanToJpeg(home.file("pagina.jpg"), QStringLiteral("test:99"), 100, &error));
        QCOMPARE(error, QStringLiteral("Impossibile aprire lo scanner test:99."));
        QCOMPARE(filesIn(home.path()), QStringList());
    }
};

QTEST_MAIN(TestScanner)
#include "test_scanner.moc"
