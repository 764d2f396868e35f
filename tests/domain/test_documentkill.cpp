// A writer process saving documents of a known shape is killed with SIGKILL at random moments, again and
// again. After each kill the archive is sound, no document lacks its rows, stock-log rows or till row,
// and the stock is the start less the effects of the documents present. The seed is printed; set
// T4_KILL_SEED to repeat a run.
#include "BareDocumentShop.h"
#include "DocNumbering.h"
#include "DocumentTypes.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

namespace {

constexpr double kStart = 1000000;

// The writer: final counter sales (two rows, stock down, two log rows, a till row) and final customer
// orders (two rows, committed stock up, a till row), alternately, until it is killed.
int writer()
{
    Archive::setBusyTimeout(5000);
    for (int i = 0;; ++i) {
        const int type = i % 2 == 0 ? tdVenditaBanco : tdOrdineCliente;
        const qint32 number = DocNumbering::fnNextDocNumber(type);
        Document doc = BareDocumentShop::document(
            type, number, {BareDocumentShop::row(1, "1"), BareDocumentShop::row(2, "2")}, true, true,
            Clock::today());
        DocumentStore::save(doc);
    }
}

qint64 count(const QString& sql)
{
    return BareDocumentShop::scalar(sql).toLongLong();
}

} // namespace

class TestDocumentKill : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLeavesASoundArchive()
    {
        BareDocumentShop shop;
        BareDocumentShop::run("UPDATE tblMagazzino SET iQtaDisp1 = ?, iQtaImp1 = 0", {kStart});
        Archive::closeAll();
        bool seeded = false;
        const quint32 seed = qEnvironmentVariableIntValue("T4_KILL_SEED", &seeded);
        QRandomGenerator rng(seeded ? seed : QRandomGenerator::global()->generate());
        const quint32 used = seeded ? seed : rng.generate();
        rng.seed(used);
        qInfo("kill test seed: %u (T4_KILL_SEED=%u repeats it)", used, used);

        qint64 documents = 0;
        for (int round = 0; round < 12; ++round) {
            QProcess child;
            child.setProgram(QCoreApplication::applicationFilePath());
            child.setArguments({QStringLiteral("--writer")});
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start();
            QVERIFY(child.waitForStarted());
            QTest::qWait(150 + int(rng.bounded(400)));
            child.kill(); // SIGKILL
            QVERIFY(child.waitForFinished(10000));

            QCOMPARE(BareDocumentShop::scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            const qint64 sales =
                count("SELECT COUNT(*) FROM tblDocumentiFiscali WHERE IDTipoDocFiscale = 10");
            const qint64 orders =
                count("SELECT COUNT(*) FROM tblDocumentiFiscali WHERE IDTipoDocFiscale = 6");
            QVERIFY(sales + orders >= documents); // nothing committed is lost
            documents = sales + orders;
            QCOMPARE(
                count("SELECT COUNT(*) FROM tblDocumentiFiscali d WHERE (SELECT COUNT(*) FROM tblRighe r "
                      "WHERE r.IDDocFiscale = d.IDDocFiscale) <> 2"),
                0);
            QCOMPARE(
                count("SELECT COUNT(*) FROM tblDocumentiFiscali d WHERE (SELECT COUNT(*) FROM tblMovCassa c "
                      "WHERE c.IDDocFiscale = d.IDDocFiscale) <> 1"),
                0);
            QCOMPARE(
                count("SELECT COUNT(*) FROM tblRighe r WHERE NOT EXISTS (SELECT 1 FROM tblDocumentiFiscali d "
                      "WHERE d.IDDocFiscale = r.IDDocFiscale)"),
                0);
            QCOMPARE(count("SELECT COUNT(*) FROM tblMovCassa"), documents);
            // Each sale logs its two rows under its own number.
            QCOMPARE(
                count("SELECT COUNT(*) FROM tblDocumentiFiscali d WHERE d.IDTipoDocFiscale = 10 AND (SELECT "
                      "COUNT(*) FROM tblMovMagazzino m WHERE m.sDescrizione = 'Scarico Vendita al Banco n. ' "
                      "|| d.lNumero) <> 2"),
                0);
            QCOMPARE(count("SELECT COUNT(*) FROM tblMovMagazzino"), 2 * sales);
            QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), kStart - sales);
            QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 2), kStart - 2 * sales);
            QCOMPARE(BareDocumentShop::stock("iQtaImp1", 1), double(orders));
            QCOMPARE(BareDocumentShop::stock("iQtaImp1", 2), 2.0 * orders);
            Archive::closeAll();
        }
        QVERIFY2(documents > 0, "the writer saved nothing before it was killed");
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--writer") {
        // The program folder is the parent's, named by TAVENDO4_HOME, which the child inherits.
        fnLoadPreferences();
        return writer();
    }
    TestDocumentKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_documentkill.moc"
