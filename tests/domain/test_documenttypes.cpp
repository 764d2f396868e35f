// The type table against the two tables of the document types, and the row's exchanged elements.
#include "DocRow.h"
#include "DocumentTypes.h"

#include <QtTest>

// Checks the traits that go with a document type id, and the numbered elements through which a
// document row's values are read out and written back. The expectations have one line for each id
// from 0 to 10, and the check asks docType() and docSeries() for that same id. Ids outside the
// range, and texts an element cannot read, have tests of their own. The tests share no state, so
// they can run alone or in any order.
class TestDocumentTypes : public QObject
{
    Q_OBJECT

private slots:
    void table_data()
    {
        // The values of each row below must follow the order of these columns, and table() finds a
        // column by its exact name. "first" and "last" are compared with docSeries(), the others
        // with docType().
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("stock");
        QTest::addColumn<bool>("log");
        QTest::addColumn<bool>("till");
        QTest::addColumn<bool>("underStock");
        QTest::addColumn<bool>("carico");
        QTest::addColumn<bool>("posting");

        // The enum goes through the table as int, so table() casts t.stock in the same way before
        // comparing.
        const int none = int(StockEffect::None), down = int(StockEffect::AvailableDown),
                  imp = int(StockEffect::CommittedUp), ord = int(StockEffect::OrderedUp);
        QTest::newRow("0") << 0 << "tdNessuno"
                           << "" << 0 << 0 << none << false << false << false << false << false;
        QTest::newRow("1") << 1 << "tdFattura1"
                           << "Fattura" << 1 << 3 << down << true << true << true << false << false;
        QTest::newRow("2") << 2 << "tdFattura2"
                           << "Fattura" << 1 << 3 << down << true << true << true << false << false;
        // Ids 1 to 3 form one series, so each of them gives 1 and 3 as its ends. This one differs
        // from the other two: no stock effect, no log and no under-stock check, but still a till
        // row.
        QTest::newRow("3") << 3 << "tdFattura3"
                           << "Fattura" << 1 << 3 << none << false << true << false << false << false;
        QTest::newRow("4") << 4 << "tdProforma"
                           << "Proforma" << 4 << 4 << none << false << false << false << false << false;
        QTest::newRow("5") << 5 << "tdRicevutaFiscale"
                           << "Ric Fiscale" << 5 << 5 << down << true << true << true << false << false;
        // The two orders, 6 and 7, are the types with order posting, and each moves a quantity of
        // its own. The log and the under-stock check stay off for both, as they go with
        // AvailableDown in this table.
        QTest::newRow("6") << 6 << "tdOrdineCliente"
                           << "Ord Cliente" << 6 << 6 << imp << false << true << false << false << true;
        QTest::newRow("7") << 7 << "tdOrdineFornitore"
                           << "Ord Fornitore" << 7 << 7 << ord << false << true << false << true << true;
        QTest::newRow("8") << 8 << "tdDDT"
                           << "DDT" << 8 << 8 << down << true << true << true << false << false;
        QTest::newRow("9") << 9 << "tdPreventivo"
                           << "Preventivo" << 9 << 9 << none << false << false << false << false << false;
        QTest::newRow("10") << 10 << "tdVenditaBanco"
                            << "Ven Banco" << 10 << 10 << down << true << true << true << false << false;
    }
    void table()
    {
        QFETCH(int, id);
        const DocTypeTraits& t = docType(id);
        QCOMPARE(t.id, id);
        // The length is passed with the pointer, so the conversion does not look for a terminating
        // zero.
        QTEST(QString::fromLatin1(t.name.data(), qsizetype(t.name.size())), "name");
        QTEST(QString::fromLatin1(t.fiscalKey.data(), qsizetype(t.fiscalKey.size())), "key");
        QTEST(docSeries(id).first, "first");
        QTEST(docSeries(id).last, "last");
        QTEST(int(t.stock), "stock");
        QTEST(t.stockLog, "log");
        QTEST(t.tillRow, "till");
        QTEST(t.underStockCheck, "underStock");
        QTEST(t.rowOperation == RowOperation::Carico, "carico");
        QTEST(t.orderPosting, "posting");
    }

    void unknownIdsAreTheirOwnSeriesWithoutEffects()
    {
        // -1 and 11 lie just outside the table at either end. The lookup must still return usable
        // traits for them, and the series begins and ends at the id itself.
        for (int id : {-1, 11, 99}) {
            QVERIFY(!isDocType(id));
            QCOMPARE(docSeries(id).first, id);
            QCOMPARE(docSeries(id).last, id);
            QCOMPARE(docType(id).stock, StockEffect::None);
            QVERIFY(!docType(id).tillRow);
        }
    }

    void rowElementsTravelInTheirExchangedForm()
    {
        DocRow row;
        row.sItemKey = QStringLiteral("ART01000000070000000701");
        row.IDArticolo = 7;
        row.sDescrizione = QStringLiteral("Vite");
        row.iMagazzino = 2;
        row.iListino = 3;
        row.curPrzIVAEsclusaE = *Decimal::parse(QStringLiteral("100"));
        row.IDAliquota = 1;
        row.curPrzIVAInclusaE = *Decimal::parse(QStringLiteral("109,8"));
        row.IDSconto = 2;
        row.curPrzUnitarioE = *Decimal::parse(QStringLiteral("90"));
        row.iQuantita = *Decimal::parse(QStringLiteral("2,5"));
        row.curTotaleE = *Decimal::parse(QStringLiteral("274,5"));
        row.IDUnitaDiMisura = 1;

        QCOMPARE(row.element(1).toString(), QStringLiteral("7"));
        QCOMPARE(row.element(5).toString(), QStringLiteral("2"));
        // Reserved positions read as "0" rather than as an invalid value, and the copy below must
        // accept that "0" back.
        for (int reserved : {7, 10, 13, 16})
            QCOMPARE(row.element(reserved).toString(), QStringLiteral("0"));
        QCOMPARE(row.element(11).toString(), QStringLiteral("109,8"));
        QCOMPARE(row.element(15).toString(), QStringLiteral("2,5"));
        // Unlike the reserved positions, these two give an invalid QVariant.
        QVERIFY(!row.element(19).isValid());
        QVERIFY(!row.element(20).isValid());

        // The copy starts as a default row, so it can only equal the original through what
        // setElement() accepted.
        DocRow copy;
        for (int i = 0; i < DocRow::kElements; ++i)
            QVERIFY2(copy.setElement(i, row.element(i)), qPrintable(QString::number(i)));
        QCOMPARE(copy, row);
    }

    void rowRefusesWhatDoesNotRead()
    {
        DocRow row;
        // 4 is a number, yet element 5, the warehouse, refuses it: the value is checked as well as
        // its form.
        QVERIFY(!row.setElement(5, QStringLiteral("4")));
        QVERIFY(!row.setElement(15, QStringLiteral("tre")));
        QVERIFY(!row.setElement(1, QStringLiteral("x")));
        // A refused value leaves the row as it was, with nothing half written.
        QCOMPARE(row, DocRow());
        // An empty quantity is no error, unlike "tre" above.
        QVERIFY(row.setElement(15, QStringLiteral("")));
        QCOMPARE(row.iQuantita, Decimal());
    }
};

QTEST_GUILESS_MAIN(TestDocumentTypes)
#include "test_documenttypes.moc"
