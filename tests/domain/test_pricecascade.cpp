// The price cascade of the stock card, as one table: the boxes as they stand, the VAT rate, the box
// typed, and the boxes afterwards with the ones rewritten.
#include "PriceCascade.h"

#include <QtTest>

using Box = PriceCascade::Box;

namespace {

// "P|R1,R2,R3|E1,E2,E3|I1,I2,I3", the boxes' texts (decimal comma written as "." here, to keep the
// separators apart).
PriceCascade::Texts parse(const QString& state)
{
    // QStringList::value gives an empty string past the end, so a state with fewer parts or lists
    // reads as empty boxes instead of failing.
    const QStringList parts = state.split(QLatin1Char('|'));
    PriceCascade::Texts t;
    // The lambda takes its string by value because QString::replace changes the string it is
    // called on.
    const auto comma = [](QString s) { return s.replace(QLatin1Char('.'), QLatin1Char(',')); };
    t.purchase = comma(parts.value(0));
    // Each part is cut at the commas before the points become commas. The other order would cut
    // "10.4" into two lists. Index n counts from 0, while the box names and Change::list count
    // from 1, so "E1" is net[0].
    for (int n = 0; n < PriceCascade::kLists; ++n) {
        t.markup[n] = comma(parts.value(1).split(QLatin1Char(',')).value(n));
        t.net[n] = comma(parts.value(2).split(QLatin1Char(',')).value(n));
        t.gross[n] = comma(parts.value(3).split(QLatin1Char(',')).value(n));
    }
    return t;
}

// The reverse of parse. Every box is written, empty ones too, so comparing the whole text also
// catches a change in a box that should have stayed as it was: "8|30,,|10.4,,|10.4,," shows lists
// 2 and 3 still empty.
QString format(const PriceCascade::Texts& t)
{
    const auto dot = [](QString s) { return s.replace(QLatin1Char(','), QLatin1Char('.')); };
    QStringList r, e, i;
    for (int n = 0; n < PriceCascade::kLists; ++n) {
        r << dot(t.markup[n]);
        e << dot(t.net[n]);
        i << dot(t.gross[n]);
    }
    return dot(t.purchase) + QLatin1Char('|') + r.join(QLatin1Char(',')) + QLatin1Char('|') +
           e.join(QLatin1Char(',')) + QLatin1Char('|') + i.join(QLatin1Char(','));
}

// Turns a change back into the short name used in the table, such as "E2". The list number is
// ignored for the purchase price, which belongs to no list. Gross leaves the switch by break, so
// the function ends in a return without needing a default case.
QString boxName(Box box, int list)
{
    switch (box) {
    case Box::Purchase:
        return QStringLiteral("P");
    case Box::Markup:
        return QStringLiteral("R%1").arg(list);
    case Box::Net:
        return QStringLiteral("E%1").arg(list);
    case Box::Gross:
        break;
    }
    return QStringLiteral("I%1").arg(list);
}

} // namespace

// Both tests follow the same path: parse makes the boxes, PriceCascade::typed works out the
// changes, PriceCascade::apply writes them into the boxes and format turns these back into text
// for the comparison.
class TestPriceCascade : public QObject
{
    Q_OBJECT

private slots:
    // The typed box is missing from "rewritten", since its text stays as the user left it. The
    // order of the names there counts as well: it is the order in which typed returns the changes.
    void cascade_data()
    {
        QTest::addColumn<QString>("before"); // the boxes, the typed one already holding what was typed
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("typed"); // P, R2, E1, I3...
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("rewritten");

        // 8 plus 30 % is 10.4, and 10.4 plus 22 % is 12.688. Lists 2 and 3 have no markup, so
        // their price without VAT is 8 and the one with VAT 9.76.
        QTest::newRow("purchase price 8 with markup 30 at 22 %") << "8|30,,|,,|,,"
                                                                 << "22"
                                                                 << "P"
                                                                 << "8|30,,|10.4,8,8|12.688,9.76,9.76"
                                                                 << "E1 I1 E2 I2 E3 I3";
        // Typing the price with VAT works backwards: 12.2 / 1.22 = 10, then 10 / 8 = 1.25, a
        // markup of 25. The boxes of lists 2 and 3 are left alone.
        QTest::newRow("then the price with VAT 12,2") << "8|30,,|10.4,8,8|12.2,9.76,9.76"
                                                      << "22"
                                                      << "I1"
                                                      << "8|25,,|10,8,8|12.2,9.76,9.76"
                                                      << "E1 R1";
        // An empty rate counts as 0 %. Typing a markup fills its own list and leaves the empty
        // lists empty, unlike typing the purchase price.
        QTest::newRow("no rate: with VAT equals without") << "8|30,,|,,|,,"
                                                          << ""
                                                          << "R1"
                                                          << "8|30,,|10.4,,|10.4,,"
                                                          << "E1 I1";
        // An empty markup counts as 0 % and its box stays empty; it is not filled with a 0.
        QTest::newRow("empty markup: the purchase price as typed")
            << "12.5|,,|,,|,,"
            << "10"
            << "P"
            << "12.5|,,|12.5,12.5,12.5|13.75,13.75,13.75"
            << "E1 I1 E2 I2 E3 I3";
        // With a purchase price of 0 there is nothing to divide by, so no markup can be worked
        // out: R1 is absent from the changes and the 30 stays. The price with VAT still follows,
        // 10 x 1.22 = 12.2.
        QTest::newRow("no purchase price keeps the markup, price without VAT typed") << "0|30,,|10,,|,,"
                                                                                     << "22"
                                                                                     << "E1"
                                                                                     << "0|30,,|10,,|12.2,,"
                                                                                     << "I1";
        // An empty purchase price behaves like the 0 of the row above: 12.2 / 1.22 = 10 is written
        // and the markup stays 30.
        QTest::newRow("no purchase price keeps the markup, price with VAT typed") << "|30,,|,,|12.2,,"
                                                                                  << "22"
                                                                                  << "I1"
                                                                                  << "|30,,|10,,|12.2,,"
                                                                                  << "E1";
        // The old prices of 1 play no part. Each list starts from 10 with its own markup, for
        // example 10 + 30 % = 13, then 13 + 10 % = 14.3.
        QTest::newRow("purchase price recomputes the three lists") << "10|10,20,30|1,1,1|1,1,1"
                                                                   << "10"
                                                                   << "P"
                                                                   << "10|10,20,30|11,12,13|12.1,13.2,14.3"
                                                                   << "E1 I1 E2 I2 E3 I3";
        // 10 + 50 % = 15 and 15 + 10 % = 16.5. The prices of 1 in lists 1 and 3 are out of date on
        // purpose: they would change if the cascade went beyond the typed list.
        QTest::newRow("list 2 touches list 2 only") << "10|10,50,30|1,1,1|1,1,1"
                                                    << "10"
                                                    << "R2"
                                                    << "10|10,50,30|1,15,1|1,16.5,1"
                                                    << "E2 I2";
        // The cleared box counts as 0, so the prices become an explicit 0 instead of keeping the
        // old amounts, while the markups stay for the next purchase price.
        QTest::newRow("purchase price cleared: six prices 0") << "|10,20,30|11,12,13|13.42,14.64,15.86"
                                                              << "22"
                                                              << "P"
                                                              << "|10,20,30|0,0,0|0,0,0"
                                                              << "E1 I1 E2 I2 E3 I3";
        // 0,000015 is a tie: half to even gives 0,00002; adding a rounded VAT of 0 would give 0,00001.
        QTest::newRow("tie at the fifth decimal, with VAT") << "|,,|0.00001,,|,,"
                                                            << "50"
                                                            << "E1"
                                                            << "|,,|0.00001,,|0.00002,,"
                                                            << "I1";
        // 0,000005 is a tie: half to even gives 0.
        QTest::newRow("tie at the fifth decimal, without VAT") << "|,,|,,|0.00001,,"
                                                               << "100"
                                                               << "I1"
                                                               << "|,,|0,,|0.00001,,"
                                                               << "E1";
        // 0.00001 / 200 - 1 is -99.999995 %, halfway between -99.99999 and -100. Half to even
        // picks -100, although the price is not quite 0.
        QTest::newRow("tie at the fifth decimal, markup") << "200|,,|0.00001,,|,,"
                                                          << ""
                                                          << "E1"
                                                          << "200|-100,,|0.00001,,|0.00001,,"
                                                          << "I1 R1";
        // 4 / 3 - 1 is 33.33333 % at five decimals. The typed 4 is not worked out again from that
        // rounded markup, so it stays exactly 4.
        QTest::newRow("a markup of a third shows whole") << "3|,,|4,,|,,"
                                                         << ""
                                                         << "E1"
                                                         << "3|33.33333,,|4,,|4,,"
                                                         << "I1 R1";
        // The text counts as 0 in the sums, which makes the markup 0 / 8 - 1 = -100 % and the
        // price with VAT 0, but the box itself keeps "abc".
        QTest::newRow("text that is no number reads as 0") << "8|30,,|abc,,|,,"
                                                           << "22"
                                                           << "E1"
                                                           << "8|-100,,|abc,,|0,,"
                                                           << "I1 R1";
    }

    void cascade()
    {
        QFETCH(QString, before);
        QFETCH(QString, rate);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, rewritten);
        // The first letter picks the box, and whatever is not P, R or E is taken as the price with
        // VAT, so a mistyped name in the table would pass for an "I" box.
        const Box box = typed.startsWith(QLatin1Char('P'))   ? Box::Purchase
                        : typed.startsWith(QLatin1Char('R')) ? Box::Markup
                        : typed.startsWith(QLatin1Char('E')) ? Box::Net
                                                             : Box::Gross;
        // "P" has no digit and gives list 0; "R2" gives 2.
        const int list = typed.size() > 1 ? typed.mid(1).toInt() : 0;

        PriceCascade::Texts texts = parse(before);
        const QList<PriceCascade::Change> changes = PriceCascade::typed(texts, rate, box, list);
        QStringList names;
        for (const PriceCascade::Change& c : changes)
            names << boxName(c.box, c.list);
        // The names are compared before the texts, so a failure here means the wrong boxes were
        // chosen, and one in the last comparison means wrong amounts.
        QCOMPARE(names.join(QLatin1Char(' ')), rewritten);
        PriceCascade::apply(texts, changes);
        QCOMPARE(format(texts), after);
    }

    // The rate only takes part when a price of the list is typed: a list computed at 22 % keeps its
    // prices until one of its boxes is typed again, and then follows the new rate.
    void aNewRateWaitsForTheNextTyping()
    {
        PriceCascade::Texts texts = parse(QStringLiteral("8|30,,|,,|,,"));
        PriceCascade::apply(texts, PriceCascade::typed(texts, QStringLiteral("22"), Box::Purchase, 0));
        const QString at22 = format(texts);
        QCOMPARE(at22, QStringLiteral("8|30,,|10.4,8,8|12.688,9.76,9.76"));
        // The same markup of 30 typed again at 10 % gives 10.4 x 1.1 = 11.44 in list 1. Lists 2
        // and 3 keep 9.76, still the price at 22 %.
        PriceCascade::apply(texts, PriceCascade::typed(texts, QStringLiteral("10"), Box::Markup, 1));
        QCOMPARE(format(texts), QStringLiteral("8|30,,|10.4,8,8|11.44,9.76,9.76"));
    }
};

QTEST_APPLESS_MAIN(TestPriceCascade)
#include "test_pricecascade.moc"
