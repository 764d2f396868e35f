// A mistyped language entry fails the test that looks it up: the child test language_gap_probe runs
// with its own output, and its lookups of entries the table does not have are its failures.
#include <QProcess>
#include <QTest>

class TestLanguageGaps : public QObject
{
    Q_OBJECT

private slots:
    void mistypedEntriesFailTheirTest()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral(LANGUAGE_GAP_PROBE), {QStringLiteral("-o"), QStringLiteral("-,txt")});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAll());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 2, qPrintable(out)); // two failed functions
        QVERIFY2(out.contains(QStringLiteral("PASS   : LanguageGapProbe::knownEntries()")), qPrintable(out));
        for (const char* failed : {"mistypedKeyInAProgramFolder", "mistypedSectionWithTheCheckAskedFor"})
            QVERIFY2(
                out.contains(QStringLiteral("FAIL!  : LanguageGapProbe::%1()").arg(QLatin1String(failed))),
                qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("no entry [ANAGRAFICHE] \"Telefonoo\"")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("no entry [ANAGRAFICA] \"Telefono\"")), qPrintable(out));
    }
};

QTEST_MAIN(TestLanguageGaps)
#include "test_languagegaps.moc"
