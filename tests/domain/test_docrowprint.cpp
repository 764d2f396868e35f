// A document row as the print shows it: the stored row's key from its item key, the rate and discount
// looked up as the tables hold them at print time or as a final document was issued with, and the
// amount without VAT, to the cent, without a window.
#include "BareDocumentShop.h"
#include "DocRowPrint.h"
#include "ItemKey.h"
#include "RowPricing.h"

#include <QRandomGenerator>

namespace {
Decimal d(const QString& text)
{
    return *Decimal::parse(text);
}
} // namespace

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

    // The printed price is the unit price without VAT the amount is made from, to as many decimals as it
    // takes; a row discounted by 100 % prints its list price.
    void printedPriceTakesThePriceWithVatBack_data()
    {
        QTest::addColumn<QString>("withVat");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("price");
        QTest::newRow("20,70 at 4 %") << "20,7"
                                      << "4"
                                      << "0"
                                      << "19,90385";
        QTest::newRow("exact at 22 %") << "12,2"
                                       << "22"
                                       << "0"
                                       << "10";
        QTest::newRow("10 % off") << "109,8"
                                  << "22"
                                  << "10"
                                  << "100";
        QTest::newRow("no VAT, 12,5 % off") << "0,7"
                                            << "0"
                                            << "12,5"
                                            << "0,8";
        QTest::newRow("a return") << "-3,04"
                                  << "22"
                                  << "0"
                                  << "-2,4918";
        QTest::newRow("large, 5 decimals") << "15061,72"
                                           << "0"
                                           << "0"
                                           << "15061,72";
        QTest::newRow("half to even at the fifth decimal") << "0,00002"
                                                           << "0"
                                                           << "20"
                                                           << "0,00002";
    }
    void printedPriceTakesThePriceWithVatBack()
    {
        QFETCH(QString, withVat);
        QFETCH(QString, rate);
        QFETCH(QString, discount);
        QTEST(RowPricing::priceBeforeVatAndDiscount(d(withVat), d(rate), d(discount)).toShortString(),
              "price");
    }

    // Rows priced as the row dialog prices them — list prices typed with 2 decimals or made from a purchase
    // price and a markup, with and without a discount, 3-decimal quantities up to 100, groups of several
    // rows of mixed rates — read back as printed: Prezzo × Quantità less the discount, in cents, is within
    // one cent of Importo on every row.
    void printedPriceMultipliesBackToTheAmount()
    {
        BareDocumentShop shop;
        BareDocumentShop::run(
            "INSERT INTO tblSconti (IDSconto, sDescrizione, dSconto) VALUES (3, 'Otto e mezzo', "
            "8.5), (4, 'Omaggio', 100)");
        const std::array<std::pair<qint64, Decimal>, 4> rates{{{BareDocumentShop::kIva22, d("22")},
                                                               {BareDocumentShop::kIva4, d("4")},
                                                               {BareDocumentShop::kIva10, d("10")},
                                                               {BareDocumentShop::kIva0, d("0")}}};
        const std::array<std::pair<qint64, Decimal>, 5> discounts{
            {{0, Decimal()}, {1, d("10")}, {2, d("5")}, {3, d("8,5")}, {4, d("100")}}};
        QRandomGenerator random(40);
        const auto pick = [&random](qint64 from, qint64 to) { return random.bounded(from, to + 1); };
        int rows = 0;
        for (int document = 0; document < 1500; ++document) {
            std::vector<DocRow> lines;
            const int count = int(pick(1, 6));
            for (int i = 0; i < count; ++i) {
                const auto& [vat, rate] = rates[size_t(pick(0, 3))];
                const auto& [discountKey, discount] = discounts[size_t(pick(0, 9) < 5 ? 0 : pick(1, 4))];
                // Typed with 2 decimals, or a purchase price with 2 decimals and a markup.
                Decimal list = Decimal::fromRaw(pick(1, 250000) * 1000);
                if (pick(0, 1) == 1)
                    list =
                        Decimal::mulDiv(list, Decimal::fromInt(100) + Decimal::fromRaw(pick(1, 20000) * 1000),
                                        Decimal::fromInt(100), 5);
                const Decimal quantity = pick(0, 1) == 1 ? Decimal::fromInt(pick(1, 100))
                                                         : Decimal::fromRaw(pick(1, 100000) * 100);
                lines.push_back(BareDocumentShop::pricedRow(pick(1, 3), quantity, list, vat, rate,
                                                            discountKey, discount));
            }
            for (const DocRowPrint& p : DocRowPrint::lookUp(Archive::archive(), lines)) {
                ++rows;
                const QString row =
                    QStringLiteral("%1 x %2 at %3 %, %4 % off: %5")
                        .arg(p.row.iQuantita.toShortString(), p.price.toShortString(), p.rate.toShortString(),
                             p.discount.toShortString(), p.withoutVat.toShortString());
                if (p.discount == Decimal::fromInt(100)) {
                    QVERIFY2(p.price == p.row.curPrzIVAEsclusaE, qPrintable(row));
                    continue;
                }
                const Decimal product = Decimal::mulDiv(
                    p.price * p.row.iQuantita, Decimal::fromInt(100) - p.discount, Decimal::fromInt(100), 2);
                const Decimal off = product - p.withoutVat;
                QVERIFY2(off >= Decimal::fromRaw(-1000) && off <= Decimal::fromRaw(1000), qPrintable(row));
            }
        }
        QVERIFY(rows > 4000);
    }

    // A final document's rows print the rate and the discount it was issued with where it kept them, and the
    // price they make; a row it kept nothing for, the tables' of today.
    void issuedRatesAndDiscountsTakeThePlaceOfTheTables()
    {
        BareDocumentShop shop;
        std::vector<DocRow> rows{BareDocumentShop::row(1, "2", "109,8"),
                                 BareDocumentShop::row(2, "1", "109,8")};
        rows[0].sItemKey = ItemKey::build("ART", "01", 1, 11, 1);
        rows[1].sItemKey = ItemKey::build("ART", "01", 2, 12, 1);
        for (DocRow& r : rows)
            r.IDSconto = 1; // 10 % in the table
        IssuedRates issued;
        issued.rows.insert(11, Decimal::fromInt(22));
        issued.rowDiscounts.insert(11, Decimal::fromInt(10));
        BareDocumentShop::run("UPDATE tblAliquoteIVA SET dAliquota = 23 WHERE IDAliquota = 1");
        BareDocumentShop::run("UPDATE tblSconti SET dSconto = 15 WHERE IDSconto = 1");
        const std::vector<DocRowPrint> printed = DocRowPrint::lookUp(Archive::archive(), rows, &issued);
        QCOMPARE(printed.size(), size_t(2));
        QCOMPARE(printed[0].rate, Decimal::fromInt(22));
        QCOMPARE(printed[0].discount, Decimal::fromInt(10));
        QCOMPARE(printed[0].price, Decimal::fromInt(100));
        QCOMPARE(printed[1].rate, Decimal::fromInt(23));
        QCOMPARE(printed[1].discount, Decimal::fromInt(15));
        QCOMPARE(printed[1].price.toShortString(), QStringLiteral("105,02152"));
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
