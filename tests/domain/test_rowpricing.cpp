// The row price: exact, half to even at each step.
#include "RowPricing.h"

#include <QtTest>

namespace {
// The parsed value is dereferenced without a check, so the text has to be a valid number with a
// decimal comma.
Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}
} // namespace

// Each row of the table goes through the three steps in turn, unit price, price with VAT and
// total, and every step starts from the rounded result of the one before.
class TestRowPricing : public QObject
{
    Q_OBJECT

private slots:
    // The expected amounts are texts, compared with toShortString, so they are written without
    // trailing zeros: "24,7" and not "24,70".
    void price_data()
    {
        QTest::addColumn<QString>("E");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("U");
        QTest::addColumn<QString>("P");
        QTest::addColumn<QString>("total");

        // 100 less 10 % is 90, plus 22 % is 109,8, times 3 is 329,4.
        QTest::newRow("list 2, 10 % off, 22 % VAT") << "100"
                                                    << "10"
                                                    << "22"
                                                    << "3"
                                                    << "90"
                                                    << "109,8"
                                                    << "329,4";
        // The unit price keeps five decimals and the price with VAT is rounded to two, even at a
        // rate of 0. The total is 2 x 12,35 = 24,70; from the unrounded unit price it would be
        // 24,69.
        QTest::newRow("no discount, no VAT") << "12,34567"
                                             << "0"
                                             << "0"
                                             << "2"
                                             << "12,34567"
                                             << "12,35"
                                             << "24,7";
        // Half of 0,00001 is 0,000005, a tie between 0 and 0,00001. The even neighbour is 0, and
        // the later steps stay at 0.
        QTest::newRow("unit tie at 5 decimals rounds to even, down") << "0,00001"
                                                                     << "50"
                                                                     << "0"
                                                                     << "1"
                                                                     << "0"
                                                                     << "0"
                                                                     << "0";
        // Half of 0,00003 is 0,000015, which goes up to the even 0,00002. Rounded to the cent,
        // that is 0 again.
        QTest::newRow("unit tie at 5 decimals rounds to even, up") << "0,00003"
                                                                   << "50"
                                                                   << "0"
                                                                   << "1"
                                                                   << "0,00002"
                                                                   << "0"
                                                                   << "0";
        // 1,125 lies halfway between 1,12 and 1,13; the even cent is 1,12.
        QTest::newRow("VAT tie rounds to even, down") << "1,125"
                                                      << "0"
                                                      << "0"
                                                      << "1"
                                                      << "1,125"
                                                      << "1,12"
                                                      << "1,12";
        // 1,135 lies halfway between 1,13 and 1,14 and goes up to the even cent. A double cannot
        // hold 1,135 exactly, so this row relies on decimal arithmetic to see the tie at all.
        QTest::newRow("VAT tie rounds to even, up") << "1,135"
                                                    << "0"
                                                    << "0"
                                                    << "1"
                                                    << "1,135"
                                                    << "1,14"
                                                    << "1,14";
        // 0,25 x 0,5 = 0,125 is a tie in the last step alone, and goes down to 0,12.
        QTest::newRow("total tie rounds to even") << "0,25"
                                                  << "0"
                                                  << "0"
                                                  << "0,5"
                                                  << "0,25"
                                                  << "0,25"
                                                  << "0,12";
        // 10 + 22 % = 12,2, and 12,2 x 1,5 = 18,3 without rounding.
        QTest::newRow("fractional quantity") << "10"
                                             << "0"
                                             << "22"
                                             << "1,5"
                                             << "10"
                                             << "12,2"
                                             << "18,3";
    }
    // QTEST compares with the named column of the current row. A failure ends the row at the first
    // wrong step, so the column it names tells which step went wrong.
    void price()
    {
        QFETCH(QString, E);
        QFETCH(QString, discount);
        QFETCH(QString, vat);
        QFETCH(QString, q);
        const Decimal U = RowPricing::unitPrice(*Decimal::parse(E), *Decimal::parse(discount));
        QTEST(U.toShortString(), "U");
        const Decimal P = RowPricing::priceWithVat(U, *Decimal::parse(vat));
        QTEST(P.toShortString(), "P");
        QTEST(RowPricing::total(P, *Decimal::parse(q)).toShortString(), "total");
    }

    // The replacement is for zero, not for quantities below one: 0,5 comes back unchanged.
    void aQuantityOfNothingCountsAsOne()
    {
        QCOMPARE(RowPricing::quantityOrOne(Decimal()), d("1"));
        QCOMPARE(RowPricing::quantityOrOne(d("0,5")), d("0,5"));
    }
};

QTEST_GUILESS_MAIN(TestRowPricing)
#include "test_rowpricing.moc"
