// The totals of a document by VAT rate and the VAT groups of its printed summary.
#include "DocumentTotals.h"

#include <QtTest>

namespace {
// The parse result is dereferenced unchecked, so the text has to be a valid number with a decimal
// comma, such as "12,2".
Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}
// Wraps the value so that a row with a rate and a row with std::nullopt go through the same
// parameter of line().
std::optional<Decimal> rate(const char* text)
{
    return d(text);
}
// Takes price, quantity, rate, while the aggregate wants the rate first; the reordering happens
// here so the tables read naturally.
TotalsLine line(const char* price, const char* qty, std::optional<Decimal> r)
{
    return {r, d(price), d(qty)};
}
} // namespace

// Lets TotalsInput travel through the QVariant that addColumn and QFETCH use; the macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TotalsInput)

class TestDocumentTotals : public QObject
{
    Q_OBJECT

private slots:
    void totals_data()
    {
        QTest::addColumn<TotalsInput>("input");
        // Totale Righe, I.V.A. Righe, I.V.A. Trasporto, Totale I.V.A., Totale Netto, Totale Sconto,
        // Importo Dovuto; then the slots' rates in order.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("slotRates");
        // After the rows come transport, its rate, the discount percentage and the deposit;
        // whatever a row leaves out is "0".
        const auto in = [](std::vector<TotalsLine> lines, const char* t = "0", const char* tr = "0",
                           const char* disc = "0", const char* dep = "0") {
            return TotalsInput{std::move(lines), d(t), d(tr), d(disc), d(dep)};
        };
        // Prices include VAT: 12,2 x 3 = 36,6 gross, 36,6 / 1,22 = 30 net, leaving 6,6 of VAT.
        QTest::newRow("12,20 x 3 at 22 %")
            << in({line("12,2", "3", rate("22"))})
            << QStringList{"30", "6,6", "0", "6,6", "36,6", "0", "36,6"} << QStringList{"22"};
        // Each slot's VAT comes out of its own gross sum before the sums are rounded.
        QTest::newRow("two rows at 22 %, one at 4 %")
            << in({line("10", "1", rate("22")), line("5", "2", rate("22")), line("10,4", "1", rate("4"))})
            << QStringList{"26,39", "4,01", "0", "4,01", "30,4", "0", "30,4"} << QStringList{"22", "4"};
        // Nets 10 + 5 + 10 = 25 and VAT 2,2 + 0 + 1 = 3,2. The slots follow the first appearance
        // of each rate and are not sorted.
        QTest::newRow("22 %, 0 % and 10 %")
            << in({line("12,2", "1", rate("22")), line("5", "1", rate("0")), line("11", "1", rate("10"))})
            << QStringList{"25", "3,2", "0", "3,2", "28,2", "0", "28,2"} << QStringList{"22", "0", "10"};
        // Transport is entered without VAT, unlike the row prices: 36,6 + 10 + 2,2 = 48,8, and the
        // 30 of the rows stays as it is.
        QTest::newRow("transport 10 at 22 %")
            << in({line("12,2", "3", rate("22"))}, "10", "22")
            << QStringList{"30", "6,6", "2,2", "8,8", "48,8", "0", "48,8"} << QStringList{"22"};
        // Discount and deposit lower the amount due alone: 100 - 10 - 20 = 70, while the total
        // stays 100.
        QTest::newRow("discount 10 % and deposit 20 on 100")
            << in({line("100", "1", rate("0"))}, "0", "0", "10", "20")
            << QStringList{"100", "0", "0", "0", "100", "10", "70"} << QStringList{"0"};
        // The amount due is not clamped at zero: 10 - 15 = -5.
        QTest::newRow("deposit above the total")
            << in({line("10", "1", rate("0"))}, "0", "0", "0", "15")
            << QStringList{"10", "0", "0", "0", "10", "0", "-5"} << QStringList{"0"};
        // 10 % of 1,25 is 0,125, a tie that goes to the even 0,12. The due amount subtracts the
        // rounded discount, 1,25 - 0,12 = 1,13; subtracting first would give 1,125 and then 1,12.
        QTest::newRow("discount 0,125 rounds half to even")
            << in({line("1,25", "1", rate("0"))}, "0", "0", "10")
            << QStringList{"1,25", "0", "0", "0", "1,25", "0,12", "1,13"} << QStringList{"0"};
        // A row whose VAT key names no rate counts as 0 %, in the same slot as a real 0 % row.
        QTest::newRow("missing rate")
            << in({line("12,2", "1", rate("22")), line("5", "1", std::nullopt), line("3", "1", rate("0"))})
            << QStringList{"18", "2,2", "0", "2,2", "20,2", "0", "20,2"} << QStringList{"22", "0"};
        // A discount on nothing stays zero, and no slot is created.
        QTest::newRow("no rows") << in({}, "0", "0", "10", "0")
                                 << QStringList{"0", "0", "0", "0", "0", "0", "0"} << QStringList{};
        // 2,44 x 1,5 = 3,66 gross, which is 3 net at 22 %.
        QTest::newRow("fractional quantity")
            << in({line("2,44", "1,5", rate("22"))})
            << QStringList{"3", "0,66", "0", "0,66", "3,66", "0", "3,66"} << QStringList{"22"};
    }

    void totals()
    {
        QFETCH(TotalsInput, input);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, slotRates);
        const DocumentTotals t = computeTotals(input);
        // The order has to match the "expected" column, since the two lists are compared position
        // by position.
        const QStringList got{t.totRighe.toShortString(), t.ivaRighe.toShortString(),
                              t.ivaTrasp.toShortString(), t.totIva.toShortString(),
                              t.totNetto.toShortString(), t.totSconto.toShortString(),
                              t.impDovuto.toShortString()};
        QCOMPARE(got, expected);
        QStringList rates;
        // The list may hold used slots alone, and in each the net and the VAT must add up to the
        // gross exactly, with no rounding gap.
        for (const VatSlot& s : t.vatSlots) {
            QVERIFY(s.used);
            QCOMPARE(s.net + s.vat, s.gross);
            rates << s.rate.toShortString();
        }
        QCOMPARE(rates, slotRates);
    }

    // 10 / 1,22 = 8,196721... is kept as 8,19672 and the VAT is the remainder, 1,80328, so the
    // pair still makes 10.
    void slotsKeepFiveDecimals()
    {
        const DocumentTotals t = computeTotals({{line("10", "1", rate("22"))}, {}, {}, {}, {}});
        QCOMPARE(t.vatSlots.at(0).net, d("8,19672"));
        QCOMPARE(t.vatSlots.at(0).vat, d("1,80328"));
    }

    void groups_data()
    {
        QTest::addColumn<TotalsInput>("input");
        QTest::addColumn<QStringList>("groups"); // taxable/rate/tax
        // Discount and deposit are left empty because they do not enter totNetto, the figure the
        // groups are checked against.
        const auto in = [](std::vector<TotalsLine> lines, const char* t, const char* tr) {
            return TotalsInput{std::move(lines), d(t), d(tr), {}, {}};
        };
        QTest::newRow("two rates, no transport")
            << in({line("12,2", "1", rate("22")), line("10,4", "1", rate("4"))}, "0", "0")
            << QStringList{"10/22/2,2", "10/4/0,4"};
        // The rows give 30 and 6,6 at 22 %; transport adds 10 and 2,2 to the same group, making 40
        // and 8,8.
        QTest::newRow("transport joins the group of its rate")
            << in({line("12,2", "3", rate("22")), line("10,4", "1", rate("4"))}, "10", "22")
            << QStringList{"40/22/8,8", "10/4/0,4"};
        // With no row at 10 %, transport gets a group of its own after those of the rows.
        QTest::newRow("transport at a rate no row uses")
            << in({line("12,2", "3", rate("22"))}, "10", "10") << QStringList{"30/22/6,6", "10/10/1"};
        // 5 of goods and 7 of transport share the 0 % group, 12 in all.
        QTest::newRow("transport without a rate and a 0 % row")
            << in({line("12,2", "1", rate("22")), line("5", "1", rate("0"))}, "7", "0")
            << QStringList{"10/22/2,2", "12/0/0"};
    }

    // Whatever the rates, the groups add up to the document's taxable amount and tax.
    void groups()
    {
        QFETCH(TotalsInput, input);
        QFETCH(QStringList, groups);
        const DocumentTotals t = computeTotals(input);
        QStringList got;
        // Both sums rely on a default-constructed Decimal being zero.
        Decimal taxable;
        Decimal tax;
        for (const VatGroup& g : t.groups(input)) {
            // Rounding here serves the comparison of the texts; the sums below take the unrounded
            // figures, so cents lost in one group cannot pile up.
            got << g.taxable.rounded(2).toShortString() + "/" + g.rate.toShortString() + "/" +
                       g.tax.rounded(2).toShortString();
            taxable += g.taxable;
            tax += g.tax;
        }
        QCOMPARE(got, groups);
        QCOMPARE(taxable.rounded(2) + tax.rounded(2), t.totNetto);
    }
};

// No widgets are involved, so the test runs without a GUI application. The moc include below is
// needed because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestDocumentTotals)
#include "test_documenttotals.moc"
