// A document row as the print shows it: the stored row's key from its item key, the rate and discount
// looked up as the tables hold them at print time or as a final document was issued with, and the
// amount without VAT, to the cent, without a window.
#include "BareDocumentShop.h"
#include "DocRowPrint.h"
#include "ItemKey.h"

class TestDocRowPrint : public QObject
{
    Q_OBJECT

private slots:
    void rowsWithTheirLookUps_data()
    {
        QTest::addColumn<QString>("itemKey");
        QTest::addColumn<qint64>("vat");
        QTest::addColumn<qint64>("discountKey");
        QTest::addColumn<QString>("total"); // with VAT
        QTest::addColumn<qint64>("rowKey");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("without"); // the amount without VAT

        const qint64 k22 = BareDocumentShop::kIva22, k4 = BareDocumentShop::kIva4;
        QTest::newRow("stored row, 22 %, discount 10")
            << ItemKey::build("ART", "01", 3, 4711, 1) << k22 << qint64(1) << "36,6" << qint64(4711) << "22"
            << "10"
            << "30";
        QTest::newRow("row not saved yet")
            << ItemKey::build("ART", "01", 3, 0, 2) << k4 << qint64(0) << "10,4" << qint64(0) << "4"
            << "0"
            << "10";
        QTest::newRow("to the cent") << ItemKey::build("ART", "01", 1, 8, 1) << k22 << qint64(2) << "1,01"
                                     << qint64(8) << "22"
                                     << "5"
                                     << "0,83";
        QTest::newRow("rate gone: no VAT taken out")
            << ItemKey::build("ART", "01", 1, 9, 1) << qint64(99) << qint64(99) << "12,2" << qint64(9) << "0"
            << "0"
            << "12,2";
        QTest::newRow("no item key") << QString() << k22 << qint64(0) << "12,2" << qint64(0) << "22"
                                     << "0"
                                     << "10";
    }
    void rowsWithTheirLookUps()
    {
        QFETCH(QString, itemKey);
        QFETCH(qint64, vat);
        QFETCH(qint64, discountKey);
        QFETCH(QString, total);
        BareDocumentShop shop;
        DocRow r = BareDocumentShop::row(3, "1", qPrintable(total), vat);
        r.sItemKey = itemKey;
        r.IDSconto = discountKey;
        const std::vector<DocRowPrint> printed = DocRowPrint::lookUp(Archive::archive(), {r});
        QCOMPARE(printed.size(), size_t(1));
        const DocRowPrint& p = printed.front();
        QCOMPARE(p.row, r);
        QTEST(p.rowKey, "rowKey");
        QTEST(p.rate.toShortString(), "rate");
        QTEST(p.discount.toShortString(), "discount");
        QTEST(p.withoutVat.toShortString(), "without");
    }

    void ratesAsTheTablesHoldThemNow()
    {
        BareDocumentShop shop;
        const std::vector<DocRow> rows{BareDocumentShop::row(1, "3"),
                                       BareDocumentShop::row(2, "1", "10,4", BareDocumentShop::kIva4)};
        BareDocumentShop::run("UPDATE tblAliquoteIVA SET dAliquota = 10 WHERE IDAliquota = 1");
        const std::vector<DocRowPrint> printed = DocRowPrint::lookUp(Archive::archive(), rows);
        QCOMPARE(printed.size(), size_t(2));
        // In list order, the changed rate read at print time.
        QCOMPARE(printed[0].row.IDArticolo, 1);
        QCOMPARE(printed[0].rate, Decimal::fromInt(10));
        QCOMPARE(printed[0].withoutVat.toShortString(), QStringLiteral("33,27"));
        QCOMPARE(printed[1].row.IDArticolo, 2);
        QCOMPARE(printed[1].rate, Decimal::fromInt(4));
    }
};

QTEST_GUILESS_MAIN(TestDocRowPrint)
#include "test_docrowprint.moc"
