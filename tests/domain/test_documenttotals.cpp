// The totals of a document by VAT rate and the VAT groups of its printed summary: a table of documents,
// and the rule that the printed figures add up checked on a few thousand generated documents.
#include "DocumentTotals.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}
std::optional<Decimal> rate(const char* text)
{
    return d(text);
}
TotalsLine line(const char* price, const char* qty, std::optional<Decimal> r)
{
    return {r, d(price), d(qty)};
}
TotalsInput in(std::vector<TotalsLine> lines, const char* transport = "0", const char* transportRate = "0",
               const char* discount = "0", const char* deposit = "0")
{
    return TotalsInput{std::move(lines), d(transport), d(transportRate), d(discount), d(deposit)};
}
QString text(Decimal v)
{
    return v.toShortString();
}
bool inCents(Decimal v)
{
    return v.rounded(2) == v;
}
} // namespace

Q_DECLARE_METATYPE(TotalsInput)
Q_DECLARE_METATYPE(std::vector<TotalsLine>)

class TestDocumentTotals : public QObject
{
    Q_OBJECT

private slots:
    void totals_data()
    {
        QTest::addColumn<TotalsInput>("input");
        // Totale Righe, I.V.A. Righe, I.V.A. Trasporto, Totale I.V.A., Totale Netto, Totale Sconto,
        // Importo Dovuto.
        QTest::addColumn<QStringList>("expected");
        // Each slot as rate/gross/net/VAT, in the order in which the rates first occur.
        QTest::addColumn<QStringList>("vatSlots");

        QTest::newRow("12,20 x 3 at 22 %")
            << in({line("12,2", "3", rate("22"))})
            << QStringList{"30", "6,6", "0", "6,6", "36,6", "0", "36,6"} << QStringList{"22/36,6/30/6,6"};
        // Each group is rounded on its own and the totals are the sums of the groups, so the printed
        // groups 0,83 + 0,94 and 0,18 + 0,09 are the totals 1,77 and 0,27.
        QTest::newRow("1,01 at 22 % and 1,03 at 10 %")
            << in({line("1,01", "1", rate("22")), line("1,03", "1", rate("10"))})
            << QStringList{"1,77", "0,27", "0", "0,27", "2,04", "0", "2,04"}
            << QStringList{"22/1,01/0,83/0,18", "10/1,03/0,94/0,09"};
        QTest::newRow("two rows at 22 %, one at 4 %")
            << in({line("10", "1", rate("22")), line("5", "2", rate("22")), line("10,4", "1", rate("4"))})
            << QStringList{"26,39", "4,01", "0", "4,01", "30,4", "0", "30,4"}
            << QStringList{"22/20/16,39/3,61", "4/10,4/10/0,4"};
        QTest::newRow("22 %, 0 % and 10 %")
            << in({line("12,2", "1", rate("22")), line("5", "1", rate("0")), line("11", "1", rate("10"))})
            << QStringList{"25", "3,2", "0", "3,2", "28,2", "0", "28,2"}
            << QStringList{"22/12,2/10/2,2", "0/5/5/0", "10/11/10/1"};
        // The row is rounded before it joins its group: 2,745 is 2,74 (half to even), not 2,75.
        QTest::newRow("quantity with three decimals")
            << in({line("2,44", "1,125", rate("22"))})
            << QStringList{"2,25", "0,49", "0", "0,49", "2,74", "0", "2,74"}
            << QStringList{"22/2,74/2,25/0,49"};
        // A row whose VAT key names no rate counts as 0 %, in the same slot as a real 0 % row.
        QTest::newRow("row without a rate")
            << in({line("12,2", "1", rate("22")), line("5", "1", std::nullopt), line("3", "1", rate("0"))})
            << QStringList{"18", "2,2", "0", "2,2", "20,2", "0", "20,2"}
            << QStringList{"22/12,2/10/2,2", "0/8/8/0"};
        QTest::newRow("transport 10 at 22 %")
            << in({line("12,2", "3", rate("22"))}, "10", "22")
            << QStringList{"30", "6,6", "2,2", "8,8", "48,8", "0", "48,8"} << QStringList{"22/36,6/30/6,6"};
        QTest::newRow("transport without rows")
            << in({}, "10", "22") << QStringList{"0", "0", "2,2", "2,2", "12,2", "0", "12,2"}
            << QStringList{};
        QTest::newRow("discount 10 % and deposit 20 on 100")
            << in({line("100", "1", rate("0"))}, "0", "0", "10", "20")
            << QStringList{"100", "0", "0", "0", "100", "10", "70"} << QStringList{"0/100/100/0"};
        QTest::newRow("deposit above the total")
            << in({line("10", "1", rate("0"))}, "0", "0", "0", "15")
            << QStringList{"10", "0", "0", "0", "10", "0", "-5"} << QStringList{"0/10/10/0"};
        QTest::newRow("discount 0,125 rounds half to even")
            << in({line("1,25", "1", rate("0"))}, "0", "0", "10")
            << QStringList{"1,25", "0", "0", "0", "1,25", "0,12", "1,13"} << QStringList{"0/1,25/1,25/0"};
        QTest::newRow("no rows") << in({}, "0", "0", "10", "0")
                                 << QStringList{"0", "0", "0", "0", "0", "0", "0"} << QStringList{};
    }

    void totals()
    {
        QFETCH(TotalsInput, input);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, vatSlots);
        const DocumentTotals t = computeTotals(input);
        const QStringList got{text(t.totRighe), text(t.ivaRighe),  text(t.ivaTrasp), text(t.totIva),
                              text(t.totNetto), text(t.totSconto), text(t.impDovuto)};
        QCOMPARE(got, expected);
        QStringList gotSlots;
        for (const VatSlot& s : t.vatSlots) {
            QVERIFY(s.used);
            gotSlots << text(s.rate) + "/" + text(s.gross) + "/" + text(s.net) + "/" + text(s.vat);
        }
        QCOMPARE(gotSlots, vatSlots);
    }

    // One rounding of the exact product: 0,5124 × 2,742 = 1,4050008 is 1,41, where a product first
    // rounded to five decimals (1,40500) would give 1,40.
    void rowTotalRoundsOnce_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("total");
        QTest::newRow("one rounding") << "0,5124"
                                      << "2,742"
                                      << "1,41";
        QTest::newRow("half to even down") << "2,44"
                                           << "1,125"
                                           << "2,74";
        QTest::newRow("half to even up") << "0,01"
                                         << "1,5"
                                         << "0,02";
        QTest::newRow("negative quantity") << "12,2"
                                           << "-3"
                                           << "-36,6";
    }
    void rowTotalRoundsOnce()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, total);
        QCOMPARE(text(rowTotal(*Decimal::parse(price), *Decimal::parse(quantity))), total);
    }

    void groups_data()
    {
        QTest::addColumn<TotalsInput>("input");
        QTest::addColumn<QStringList>("groups"); // taxable/rate/tax
        QTest::newRow("two rates, no transport")
            << in({line("12,2", "1", rate("22")), line("10,4", "1", rate("4"))})
            << QStringList{"10/22/2,2", "10/4/0,4"};
        QTest::newRow("1,01 at 22 % and 1,03 at 10 %")
            << in({line("1,01", "1", rate("22")), line("1,03", "1", rate("10"))})
            << QStringList{"0,83/22/0,18", "0,94/10/0,09"};
        QTest::newRow("transport joins the group of its rate")
            << in({line("12,2", "3", rate("22")), line("10,4", "1", rate("4"))}, "10", "22")
            << QStringList{"40/22/8,8", "10/4/0,4"};
        QTest::newRow("transport at a rate no row uses")
            << in({line("12,2", "3", rate("22"))}, "10", "10") << QStringList{"30/22/6,6", "10/10/1"};
        QTest::newRow("transport without a rate and a 0 % row")
            << in({line("12,2", "1", rate("22")), line("5", "1", rate("0"))}, "7", "0")
            << QStringList{"10/22/2,2", "12/0/0"};
    }

    void groups()
    {
        QFETCH(TotalsInput, input);
        QFETCH(QStringList, groups);
        const DocumentTotals t = computeTotals(input);
        QStringList got;
        for (const VatGroup& g : t.groups(input))
            got << text(g.taxable) + "/" + text(g.rate) + "/" + text(g.tax);
        QCOMPARE(got, groups);
    }

    // Whatever the rows, the figures of a printed document add up to the cent: each group's net and VAT
    // make its gross, the groups make "Totale righe" and "IVA righe", those two make the sum of the rows'
    // totals, and the summary's groups with the transport make "Totale".
    // The rows' amounts without VAT: each row's share rounded down, and the cents its group still lacks
    // to the largest remainders, the earlier row first.
    void rowAmountsAddUpToTheirGroup_data()
    {
        QTest::addColumn<std::vector<TotalsLine>>("lines");
        QTest::addColumn<QStringList>("amounts");
        // 15,6147 + 163,9508: rounded each 15,61 + 163,95 = 179,56 under a group of 179,57.
        QTest::newRow("the larger remainder takes the cent")
            << std::vector{line("19,05", "1", rate("22")), line("200,02", "1", rate("22"))}
            << QStringList{"15,62", "163,95"};
        // 0,16393 twice: the group 0,33 has one cent more than the two rounded down, and a tie.
        QTest::newRow("a tie goes to the earlier row")
            << std::vector{line("0,2", "1", rate("22")), line("0,2", "1", rate("22"))}
            << QStringList{"0,17", "0,16"};
        QTest::newRow("groups apart, a row without a rate at 0 %")
            << std::vector{line("0,2", "1", rate("22")), line("7", "1", std::nullopt),
                           line("1,03", "1", rate("10")), line("0,2", "1", rate("22"))}
            << QStringList{"0,17", "7", "0,94", "0,16"};
        QTest::newRow("a returned row")
            << std::vector{line("1,01", "-1", rate("22")), line("12,2", "3", rate("22"))}
            << QStringList{"-0,83", "30"};
        QTest::newRow("three decimals of quantity")
            << std::vector{line("122", "1,125", rate("22")), line("2,2", "2,333", rate("10"))}
            << QStringList{"112,5", "4,66"};
    }
    void rowAmountsAddUpToTheirGroup()
    {
        QFETCH(std::vector<TotalsLine>, lines);
        QStringList got;
        for (const Decimal& a : rowAmountsWithoutVat(lines))
            got << text(a);
        QTEST(got, "amounts");
    }

    void groupsAddUp()
    {
        QRandomGenerator random(20250310);
        const char* rates[] = {"22", "10", "5", "4", "0"};
        const auto money = [&random](int maxCents) {
            return Decimal::fromRaw(random.bounded(maxCents) * 1000);
        };
        for (int n = 0; n < 4000; ++n) {
            TotalsInput input;
            const int lines = random.bounded(1, 9);
            for (int i = 0; i < lines; ++i) {
                TotalsLine l;
                const int r = random.bounded(6);
                if (r < 5) l.rate = d(rates[r]); // else a row whose rate is gone
                l.priceWithVat = money(100000);
                // Whole quantities, and now and then one with up to three decimals.
                l.quantity = random.bounded(4) == 0 ? Decimal::fromRaw(random.bounded(1, 20000) * 100)
                                                    : Decimal::fromInt(random.bounded(1, 50));
                input.lines.push_back(l);
            }
            if (random.bounded(3) == 0) {
                input.transport = money(5000);
                input.transportRate = d(rates[random.bounded(5)]);
            }
            if (random.bounded(3) == 0) input.discount = Decimal::fromInt(random.bounded(1, 30));
            if (random.bounded(4) == 0) input.deposit = money(10000);
            const DocumentTotals t = computeTotals(input);

            Decimal rows;
            for (const TotalsLine& l : input.lines)
                rows += rowTotal(l.priceWithVat, l.quantity);
            Decimal nets;
            Decimal vats;
            for (const VatSlot& s : t.vatSlots) {
                QVERIFY(inCents(s.net) && inCents(s.vat));
                QCOMPARE(s.net + s.vat, s.gross);
                nets += s.net;
                vats += s.vat;
            }
            QCOMPARE(t.totRighe, nets);
            QCOMPARE(t.ivaRighe, vats);
            // The rows' printed amounts: in cents, each less than a cent from its own share, and the rows
            // of a slot add up to the slot's net.
            const std::vector<Decimal> amounts = rowAmountsWithoutVat(input.lines);
            QCOMPARE(amounts.size(), input.lines.size());
            for (const VatSlot& s : t.vatSlots) {
                Decimal sum;
                for (size_t i = 0; i < input.lines.size(); ++i) {
                    if (input.lines[i].rate.value_or(Decimal()) != s.rate) continue;
                    QVERIFY(inCents(amounts[i]));
                    const Decimal exact =
                        Decimal::mulDiv(rowTotal(input.lines[i].priceWithVat, input.lines[i].quantity),
                                        Decimal::fromInt(100), Decimal::fromInt(100) + s.rate);
                    QVERIFY2((amounts[i] - exact).raw() > -1000 && (amounts[i] - exact).raw() < 1000,
                             qPrintable(text(amounts[i]) + " " + text(exact)));
                    sum += amounts[i];
                }
                QCOMPARE(sum, s.net);
            }
            QCOMPARE(t.totRighe + t.ivaRighe, rows);
            Decimal taxable;
            Decimal tax;
            for (const VatGroup& g : t.groups(input)) {
                QVERIFY(inCents(g.taxable) && inCents(g.tax));
                taxable += g.taxable;
                tax += g.tax;
            }
            QCOMPARE(taxable, t.totRighe + input.transport);
            QCOMPARE(tax, t.totIva);
            QCOMPARE(taxable + tax, t.totNetto);
            QCOMPARE(t.totNetto - t.totSconto - input.deposit, t.impDovuto);
        }
    }
};

QTEST_GUILESS_MAIN(TestDocumentTotals)
#include "test_documenttotals.moc"
