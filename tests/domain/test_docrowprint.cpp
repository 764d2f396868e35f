// A document row as the print shows it: the stored row's key from its item key, the rate looked up as the
// VAT table holds it at print time or as a final document was issued with, the discount the row was priced
// with (or the one its prices carry), and the amount without VAT, to the cent, without a window.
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
        QTest::addColumn<QString>("kept");  // the percentage the row was priced with; empty: none
        QTest::addColumn<QString>("total"); // with VAT
        QTest::addColumn<qint64>("rowKey");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("without"); // the amount without VAT

        const qint64 k22 = BareDocumentShop::kIva22, k4 = BareDocumentShop::kIva4;
        QTest::newRow("stored row, 22 %, discount 10")
            << ItemKey::build("ART", "01", 3, 4711, 1) << k22 << "10"
            << "36,6" << qint64(4711) << "22"
            << "10"
            << "30";
        QTest::newRow("row not saved yet") << ItemKey::build("ART", "01", 3, 0, 2) << k4 << ""
                                           << "10,4" << qint64(0) << "4"
                                           << "0"
                                           << "10";
        QTest::newRow("to the cent") << ItemKey::build("ART", "01", 1, 8, 1) << k22 << "5"
                                     << "1,01" << qint64(8) << "22"
                                     << "5"
                                     << "0,83";
        QTest::newRow("rate gone: no VAT taken out")
            << ItemKey::build("ART", "01", 1, 9, 1) << qint64(99) << ""
            << "12,2" << qint64(9) << "0"
            << "0"
            << "12,2";
        QTest::newRow("no item key") << QString() << k22 << ""
                                     << "12,2" << qint64(0) << "22"
                                     << "0"
                                     << "10";
    }
    void rowsWithTheirLookUps()
    {
        QFETCH(QString, itemKey);
        QFETCH(qint64, vat);
        QFETCH(QString, kept);
        QFETCH(QString, total);
        BareDocumentShop shop;
        DocRow r = BareDocumentShop::row(3, "1", qPrintable(total), vat);
        r.sItemKey = itemKey;
        r.IDSconto = 1; // 10 % in the discount table, which the print never reads
        if (!kept.isEmpty()) r.dSconto = d(kept);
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

    // A row stored without the percentage it was priced with carries it in its prices: 100 × (E − U) / E to
    // 2 decimals, none when E is 0; exact for a list price from 0,09 up at the shipped percentages, a
    // hundredth or two off below. A row that keeps its percentage prints that one.
    void aRowWithoutItsPercentageCarriesTheOneOfItsPrices_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("priced"); // the percentage the unit price was worked out with
        QTest::addColumn<QString>("carried");
        QTest::newRow("100 less 10 %") << "100"
                                       << "10"
                                       << "10";
        QTest::newRow("19,90 less 33,33 %") << "19,9"
                                            << "33,33"
                                            << "33,33";
        QTest::newRow("0,09 less 33,33 %") << "0,09"
                                           << "33,33"
                                           << "33,33";
        QTest::newRow("0,09 less 10 %") << "0,09"
                                        << "10"
                                        << "10";
        QTest::newRow("0,01 less 33,33 %: a few hundredths off") << "0,01"
                                                                 << "33,33"
                                                                 << "33,3";
        QTest::newRow("a gift") << "25"
                                << "100"
                                << "100";
        QTest::newRow("no discount") << "2,49"
                                     << "0"
                                     << "0";
        QTest::newRow("no list price") << "0"
                                       << "10"
                                       << "0";
        QTest::newRow("a return less 10 %") << "-100"
                                            << "10"
                                            << "10";
        QTest::newRow("a markup price less 8,5 %") << "9,81735"
                                                   << "8,5"
                                                   << "8,5";
    }
    void aRowWithoutItsPercentageCarriesTheOneOfItsPrices()
    {
        QFETCH(QString, list);
        QFETCH(QString, priced);
        DocRow r = BareDocumentShop::pricedRow(1, Decimal::fromInt(1), d(list), BareDocumentShop::kIva22,
                                               d("22"), 1, d(priced));
        QCOMPARE(r.discountPercent(), d(priced)); // kept
        r.dSconto.reset();
        QTEST(r.discountPercent().toShortString(), "carried");
        QTEST(RowPricing::discountCarried(r.curPrzIVAEsclusaE, r.curPrzUnitarioE).toShortString(), "carried");
    }

    // Rows priced as the row dialog prices them — list prices typed with 2 decimals or made from a purchase
    // price and a markup, with and without a discount, 3-decimal quantities up to 100, groups of several
    // rows of mixed rates, some stored without the percentage they were priced with — read back as printed:
    // each prints the percentage it was priced with (the one its prices carry, which for a list price typed
    // from 0,09 up is the same), and Prezzo × Quantità less it, in cents, is within one cent of Importo.
    void printedPriceMultipliesBackToTheAmount()
    {
        BareDocumentShop shop;
        BareDocumentShop::run(
            "INSERT INTO tblSconti (IDSconto, sDescrizione, dSconto) VALUES (3, 'Otto e mezzo', "
            "8.5), (4, 'Omaggio', 100), (5, 'Un terzo', 33.33)");
        const std::array<std::pair<qint64, Decimal>, 4> rates{{{BareDocumentShop::kIva22, d("22")},
                                                               {BareDocumentShop::kIva4, d("4")},
                                                               {BareDocumentShop::kIva10, d("10")},
                                                               {BareDocumentShop::kIva0, d("0")}}};
        const std::array<std::pair<qint64, Decimal>, 6> discounts{
            {{0, Decimal()}, {1, d("10")}, {2, d("5")}, {3, d("8,5")}, {4, d("100")}, {5, d("33,33")}}};
        QRandomGenerator random(40);
        const auto pick = [&random](qint64 from, qint64 to) { return random.bounded(from, to + 1); };
        int rows = 0;
        for (int document = 0; document < 1500; ++document) {
            std::vector<DocRow> lines;
            std::vector<Decimal> pricedWith;
            std::vector<bool> exact;
            const int count = int(pick(1, 6));
            for (int i = 0; i < count; ++i) {
                const auto& [vat, rate] = rates[size_t(pick(0, 3))];
                const auto& [discountKey, discount] = discounts[size_t(pick(0, 9) < 5 ? 0 : pick(1, 5))];
                // Typed with 2 decimals, or a purchase price with 2 decimals and a markup.
                Decimal list = Decimal::fromRaw(pick(1, 250000) * 1000);
                const bool typed = pick(0, 1) == 1;
                if (!typed)
                    list =
                        Decimal::mulDiv(list, Decimal::fromInt(100) + Decimal::fromRaw(pick(1, 20000) * 1000),
                                        Decimal::fromInt(100), 5);
                const Decimal quantity = pick(0, 1) == 1 ? Decimal::fromInt(pick(1, 100))
                                                         : Decimal::fromRaw(pick(1, 100000) * 100);
                lines.push_back(BareDocumentShop::pricedRow(pick(1, 3), quantity, list, vat, rate,
                                                            discountKey, discount));
                if (pick(0, 2) == 0) lines.back().dSconto.reset(); // stored without it
                pricedWith.push_back(discount);
                exact.push_back(lines.back().dSconto || (typed && list >= d("0,09")));
            }
            const std::vector<DocRowPrint> printed = DocRowPrint::lookUp(Archive::archive(), lines);
            for (size_t i = 0; i < printed.size(); ++i) {
                const DocRowPrint& p = printed[i];
                ++rows;
                const QString row =
                    QStringLiteral("%1 x %2 at %3 %, %4 % off: %5")
                        .arg(p.row.iQuantita.toShortString(), p.price.toShortString(), p.rate.toShortString(),
                             p.discount.toShortString(), p.withoutVat.toShortString());
                if (exact[i]) QVERIFY2(p.discount == pricedWith[i], qPrintable(row));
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

    // A final document's rows print the rate it was issued with where it kept it, else the VAT table's of
    // today; every row the discount it was priced with, whatever the discount table says now, and the price
    // they make.
    void issuedRatesTakeThePlaceOfTheTable()
    {
        BareDocumentShop shop;
        std::vector<DocRow> rows;
        for (qint64 key : {11, 12}) {
            rows.push_back(BareDocumentShop::pricedRow(key - 10, Decimal::fromInt(2), Decimal::fromInt(100),
                                                       BareDocumentShop::kIva22, d("22"), 1, d("10")));
            rows.back().sItemKey = ItemKey::build("ART", "01", key - 10, key, 1);
        }
        IssuedPercentages issued;
        issued.rows.insert(11, Decimal::fromInt(22));
        BareDocumentShop::run("UPDATE tblAliquoteIVA SET dAliquota = 23 WHERE IDAliquota = 1");
        BareDocumentShop::run("UPDATE tblSconti SET dSconto = 15 WHERE IDSconto = 1");
        const std::vector<DocRowPrint> printed = DocRowPrint::lookUp(Archive::archive(), rows, &issued);
        QCOMPARE(printed.size(), size_t(2));
        QCOMPARE(printed[0].rate, Decimal::fromInt(22));
        QCOMPARE(printed[0].discount, Decimal::fromInt(10));
        QCOMPARE(printed[0].price, Decimal::fromInt(100));
        QCOMPARE(printed[1].rate, Decimal::fromInt(23));
        QCOMPARE(printed[1].discount, Decimal::fromInt(10));
        QCOMPARE(printed[1].price.toShortString(), QStringLiteral("99,18699"));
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
