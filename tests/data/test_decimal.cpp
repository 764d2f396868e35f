/*
 * Checks Decimal, a fixed-point number held as a 64-bit count of hundred-thousandths: 12,5 has the
 * raw value 1250000. Tables of rows feed the tests of parsing, conversion from double and
 * QVariant, rounding, text and arithmetic, and the results are mostly compared by raw value, so
 * that no formatting can hide a wrong last digit. Two rules run through them: a tie goes to the
 * even neighbour, and a result past the range is either refused by the functions that return an
 * optional or kept at the range's end by the others.
 */
#include "Decimal.h"

#include <QTest>
#include <limits>

class TestDecimal : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptDot");
        QTest::addColumn<bool>("valid");
        // Counts units of 0,00001, so 1234,56 is 1234,56 × 100000 = 123456000. In rows that are
        // not valid the 0 is a filler that parse() never compares.
        QTest::addColumn<qint64>("raw");

        QTest::newRow("comma") << "1234,56" << false << true << Q_INT64_C(123456000);
        QTest::newRow("negative") << "-0,5" << false << true << Q_INT64_C(-50000);
        QTest::newRow("whole") << "12" << false << true << Q_INT64_C(1200000);
        QTest::newRow("plus sign") << "+3" << false << true << Q_INT64_C(300000);
        QTest::newRow("no whole digits") << ",5" << false << true << Q_INT64_C(50000);
        QTest::newRow("no decimal digits") << "5," << false << true << Q_INT64_C(500000);
        QTest::newRow("blanks around") << " 7,25 " << false << true << Q_INT64_C(725000);
        // 1,000005 is 100000,5 units: halfway, so it goes to the even 100000.
        QTest::newRow("tie to even, down") << "1,000005" << false << true << Q_INT64_C(100000);
        // 1234567,5 units: the lower neighbour is odd, so this tie goes up to 1234568.
        QTest::newRow("tie to even, up") << "12,345675" << false << true << Q_INT64_C(1234568);
        // 100000,50001 units: a digit far behind the sixth decimal breaks the tie, so the digits
        // past it cannot simply be cut off.
        QTest::newRow("just above the tie") << "1,0000050001" << false << true << Q_INT64_C(100001);
        QTest::newRow("below the tie") << "1,0000049999" << false << true << Q_INT64_C(100000);
        // -1,5 units goes to the even -2; sign and size are rounded alike.
        QTest::newRow("negative tie") << "-0,000015" << false << true << Q_INT64_C(-2);
        // The largest qint64, 9223372036854775807, read with five decimals; "too large" below is
        // one unit more and is refused, not kept at the end.
        QTest::newRow("largest") << "92233720368547,75807" << false << true
                                 << std::numeric_limits<qint64>::max();
        // The length of the text says nothing about its size: eighteen digits before the comma,
        // yet the value is 12,5.
        QTest::newRow("leading zeros") << "000000000000000012,5" << false << true << Q_INT64_C(1250000);
        QTest::newRow("dot accepted") << "12.5" << true << true << Q_INT64_C(1250000);
        // Accepting a dot does not take the comma away.
        QTest::newRow("comma wins over dot") << "1,5" << true << true << Q_INT64_C(150000);

        QTest::newRow("too large") << "92233720368547,75808" << false << false << Q_INT64_C(0);
        QTest::newRow("dot refused") << "12.5" << false << false << Q_INT64_C(0);
        QTest::newRow("grouping") << "1.234,5" << false << false << Q_INT64_C(0);
        // A dot followed by a comma would be two separators, so grouped text is refused even where
        // a dot may stand for the comma.
        QTest::newRow("grouping with dot accepted") << "1.234,5" << true << false << Q_INT64_C(0);
        QTest::newRow("two commas") << "1,2,3" << false << false << Q_INT64_C(0);
        QTest::newRow("letters") << "abc" << false << false << Q_INT64_C(0);
        QTest::newRow("empty") << "" << false << false << Q_INT64_C(0);
        QTest::newRow("sign only") << "-" << false << false << Q_INT64_C(0);
        QTest::newRow("comma only") << "," << false << false << Q_INT64_C(0);
        QTest::newRow("exponent") << "1e3" << false << false << Q_INT64_C(0);
        QTest::newRow("inner blank") << "1 000" << false << false << Q_INT64_C(0);
        QTest::newRow("two signs") << "--1" << false << false << Q_INT64_C(0);
        // Arabic-Indic one and two: Unicode counts them as digits, but parse takes only 0 to 9.
        QTest::newRow("non-latin digits") << QStringLiteral("\u0661\u0662") << false << false << Q_INT64_C(0);
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptDot);
        QFETCH(bool, valid);
        QFETCH(qint64, raw);
        const auto d = Decimal::parse(text, acceptDot);
        QCOMPARE(d.has_value(), valid);
        // The optional is read only when a value is expected; a refused text has none to look at.
        if (valid) QCOMPARE(d->raw(), raw);
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("raw");

        QTest::newRow("0.1 stays 0.1") << 0.1 << Q_INT64_C(10000);
        // The shortest text of this double is 1.000005, so it is a tie just as in parse_data and
        // goes to the even 100000.
        QTest::newRow("tie to even, down") << 1.000005 << Q_INT64_C(100000);
        // The double is a hair below 12.345675; its shortest text is the tie, which goes to even.
        QTest::newRow("tie to even, up") << 12.345675 << Q_INT64_C(1234568);
        QTest::newRow("0.125") << 0.125 << Q_INT64_C(12500);
        QTest::newRow("smallest unit") << 1e-5 << Q_INT64_C(1);
        // -2.5e-6 is a quarter of the smallest unit, so it rounds to 0.
        QTest::newRow("tiny negative tie") << -2.5e-6 << Q_INT64_C(0);
        QTest::newRow("negative") << -1234.56789 << Q_INT64_C(-123456789);
        QTest::newRow("large exact") << 123456789.12345 << Q_INT64_C(12345678912345);
        // 1e13 × 100000 = 1e18, still within the range; a text with an exponent must be understood
        // here although parse refuses "1e3".
        QTest::newRow("whole with exponent") << 1e13 << Q_INT64_C(1000000000000000000);
        // Unlike parse, this conversion has no way to refuse: a finite value past the range
        // becomes its nearest end, while infinity and not-a-number become 0.
        QTest::newRow("too large saturates") << 1e20 << std::numeric_limits<qint64>::max();
        QTest::newRow("too small saturates") << -1e20 << std::numeric_limits<qint64>::min();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << Q_INT64_C(0);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << Q_INT64_C(0);
    }

    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, raw);
        QCOMPARE(Decimal::fromDouble(value).raw(), raw);
    }

    void roundingAndText_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<int>("decimals");
        // Still in units of 0,00001 whatever the decimals asked for. To 2 decimals the step is
        // 1000 units: 12500 is 12,5 steps, goes to the even 12 and gives 12000.
        QTest::addColumn<qint64>("roundedRaw");
        QTest::addColumn<QString>("text");

        QTest::newRow("0.125 to 2") << Q_INT64_C(12500) << 2 << Q_INT64_C(12000) << "0,12";
        QTest::newRow("0.135 to 2") << Q_INT64_C(13500) << 2 << Q_INT64_C(14000) << "0,14";
        QTest::newRow("-0.125 to 2") << Q_INT64_C(-12500) << 2 << Q_INT64_C(-12000) << "-0,12";
        // One unit above the tie is enough: 12,501 steps go up to 13.
        QTest::newRow("0.12501 to 2") << Q_INT64_C(12501) << 2 << Q_INT64_C(13000) << "0,13";
        QTest::newRow("2.5 to 0") << Q_INT64_C(250000) << 0 << Q_INT64_C(200000) << "2";
        QTest::newRow("3.5 to 0") << Q_INT64_C(350000) << 0 << Q_INT64_C(400000) << "4";
        QTest::newRow("-2.5 to 0") << Q_INT64_C(-250000) << 0 << Q_INT64_C(-200000) << "-2";
        // -0,001 rounds to zero, and the text must then carry no minus sign.
        QTest::newRow("tiny negative to 2") << Q_INT64_C(-100) << 2 << Q_INT64_C(0) << "0,00";
        QTest::newRow("all 5 decimals") << Q_INT64_C(1250000) << 5 << Q_INT64_C(1250000) << "12,50000";
        // There are no digits behind the fifth decimal, so asking for nine gives the same as
        // asking for five.
        QTest::newRow("more than 5 asked") << Q_INT64_C(1) << 9 << Q_INT64_C(1) << "0,00001";
        // 9,99999 rounds to 10,00: the carry runs through the decimals and adds a digit before the
        // comma.
        QTest::newRow("carry into whole") << Q_INT64_C(999999) << 2 << Q_INT64_C(1000000) << "10,00";
    }

    void roundingAndText()
    {
        QFETCH(qint64, raw);
        QFETCH(int, decimals);
        QFETCH(qint64, roundedRaw);
        QFETCH(QString, text);
        const Decimal d = Decimal::fromRaw(raw);
        QCOMPARE(d.rounded(decimals).raw(), roundedRaw);
        // The text is asked of the unrounded value, so toString has to round by the same rule as
        // rounded().
        QCOMPARE(d.toString(decimals), text);
        // The plain text differs from the other only in its dot, so the expected text is made from
        // the same column.
        QCOMPARE(d.toPlainString(decimals), QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    }

    void displayTextGroupsThousands()
    {
        // The raw value is 1234567,891; without an argument two decimals are shown, so the last 1
        // is rounded away.
        QCOMPARE(Decimal::fromRaw(123456789100).toDisplayString(), QStringLiteral("1.234.567,89"));
        QCOMPARE(Decimal::fromInt(-123456).toDisplayString(0), QStringLiteral("-123.456"));
        // The largest whole number of three digits takes no grouping dot; 1000 on the next line is
        // the first that does.
        QCOMPARE(Decimal::fromInt(999).toDisplayString(), QStringLiteral("999,00"));
        QCOMPARE(Decimal::fromInt(1000).toDisplayString(1), QStringLiteral("1.000,0"));
        // The smallest qint64 has no positive counterpart in 64 bits, so code that just flips the
        // sign before writing the digits would overflow here.
        QCOMPARE(Decimal::fromRaw(std::numeric_limits<qint64>::min()).toString(5),
                 QStringLiteral("-92233720368547,75808"));
    }

    void shortTextDropsTrailingZeros()
    {
        QCOMPARE(Decimal::fromRaw(1040000).toShortString(), QStringLiteral("10,4"));
        // The dropping of zeros has to stop at the comma: 10,00000 loses its decimals but keeps
        // the zero of the ten.
        QCOMPARE(Decimal::fromRaw(1000000).toShortString(), QStringLiteral("10")); // not "1"
        QCOMPARE(Decimal().toShortString(), QStringLiteral("0"));
        QCOMPARE(Decimal::fromRaw(-3333333).toShortString(), QStringLiteral("-33,33333"));
        QCOMPARE(Decimal::fromRaw(1).toShortString(), QStringLiteral("0,00001"));
    }

    void multiplyAndDivide_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        // Product and quotient of the same pair a and b, both as raw values rounded to five
        // decimals.
        QTest::addColumn<qint64>("product");
        QTest::addColumn<qint64>("quotient");

        // 0.00005 * 0.5 = 0.000025 (tie, to even 0.00002); 0.00005 / 0.5 = 0.0001
        QTest::newRow("tie down") << Q_INT64_C(5) << Q_INT64_C(50000) << Q_INT64_C(2) << Q_INT64_C(10);
        // 0.00015 * 0.1 = 0.000015 (tie, to even 0.00002); 0.00015 / 0.1 = 0.0015
        QTest::newRow("tie up") << Q_INT64_C(15) << Q_INT64_C(10000) << Q_INT64_C(2) << Q_INT64_C(150);
        // -0.00003 * 0.5 = -0.000015 -> -0.00002; -0.00003 / 2 = -0.000015 -> -0.00002
        QTest::newRow("negative ties") << Q_INT64_C(-3) << Q_INT64_C(50000) << Q_INT64_C(-2) << Q_INT64_C(-6);
        // 1 / 3 and 2 / 3
        QTest::newRow("thirds") << Q_INT64_C(100000) << Q_INT64_C(300000) << Q_INT64_C(300000)
                                << Q_INT64_C(33333);
        // 200000 × 100000 / 300000 = 66666,67 units, up to 66667; the product is 2 × 3 = 6.
        QTest::newRow("two thirds") << Q_INT64_C(200000) << Q_INT64_C(300000) << Q_INT64_C(600000)
                                    << Q_INT64_C(66667);
        // 1 000 000 000 * 1 000: the raw product needs more than 64 bits.
        QTest::newRow("wide intermediate") << Q_INT64_C(100000000000000) << Q_INT64_C(100000000)
                                           << Q_INT64_C(100000000000000000) << Q_INT64_C(100000000000);
        // Dividing by zero gives 0 and does not stop the program; callers that must tell the two
        // apart have to look at the divisor.
        QTest::newRow("by zero") << Q_INT64_C(100000) << Q_INT64_C(0) << Q_INT64_C(0) << Q_INT64_C(0);
    }

    void multiplyAndDivide()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, product);
        QFETCH(qint64, quotient);
        QCOMPARE((Decimal::fromRaw(a) * Decimal::fromRaw(b)).raw(), product);
        QCOMPARE((Decimal::fromRaw(a) / Decimal::fromRaw(b)).raw(), quotient);
    }

    // The checked forms give nothing where the result leaves the range; the operators keep its end, so
    // a huge product followed by a sum never turns negative.
    void overflow_data()
    {
        QTest::addColumn<char>("op");
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("result"); // the checked result, or what the operator keeps

        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("sum") << '+' << Q_INT64_C(150000) << Q_INT64_C(-50000) << true << Q_INT64_C(100000);
        // The last sum that still fits: the end of the range itself is a valid result, and only
        // one unit more is refused.
        QTest::newRow("sum at the end") << '+' << max - 1 << Q_INT64_C(1) << true << max;
        QTest::newRow("sum past the end") << '+' << max << Q_INT64_C(1) << false << max;
        QTest::newRow("sum below the start") << '+' << min << Q_INT64_C(-1) << false << min;
        QTest::newRow("difference") << '-' << Q_INT64_C(100000) << Q_INT64_C(250000) << true
                                    << Q_INT64_C(-150000);
        // Taking away a negative amount can leave the range upwards, so a difference needs both of
        // its ends checked.
        QTest::newRow("difference past the end") << '-' << max << Q_INT64_C(-1) << false << max;
        QTest::newRow("difference below the start") << '-' << min << Q_INT64_C(1) << false << min;
        QTest::newRow("product") << '*' << Q_INT64_C(250000) << Q_INT64_C(300000) << true
                                 << Q_INT64_C(750000);
        // 90 000 000 000 000 € × 2 pieces, and the same amount negative.
        QTest::newRow("product past the end")
            << '*' << Q_INT64_C(9000000000000000000) << Q_INT64_C(200000) << false << max;
        QTest::newRow("product below the start")
            << '*' << Q_INT64_C(-9000000000000000000) << Q_INT64_C(200000) << false << min;
    }

    void overflow()
    {
        QFETCH(char, op);
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(bool, fits);
        QFETCH(qint64, result);
        const Decimal x = Decimal::fromRaw(a), y = Decimal::fromRaw(b);
        // Subtraction and product are picked by the same character as below, so the checked form
        // and the operator get the same operands.
        const std::optional<Decimal> checked = op == '+'   ? Decimal::checkedAdd(x, y)
                                               : op == '-' ? Decimal::checkedSubtract(x, y)
                                                           : Decimal::checkedMultiply(x, y);
        QCOMPARE(checked.has_value(), fits);
        if (fits) QCOMPARE(checked->raw(), result);
        const Decimal kept = op == '+' ? x + y : op == '-' ? x - y : x * y;
        // Where the checked form has a value the operator must agree with it; where it has none,
        // the operator must hold the end of the range named in the row.
        QCOMPARE(kept.raw(), result);
        Decimal compound = x;
        if (op == '+') compound += y;
        if (op == '-') compound -= y;
        // Only sums and differences are tried in the compound form; for a product compound is
        // still x, so it is not compared.
        if (op != '*') QCOMPARE(compound.raw(), result);
    }

    void mulDivRoundsOnce()
    {
        const Decimal one = Decimal::fromInt(1), three = Decimal::fromInt(3);
        // 1 × 1 / 3 to 2 decimals is 0,33, which is 33000 units; without the last argument, as in
        // the next line, five decimals are kept.
        QCOMPARE(Decimal::mulDiv(one, one, three, 2).raw(), Q_INT64_C(33000));
        QCOMPARE(Decimal::mulDiv(Decimal::fromInt(2), one, three).raw(), Q_INT64_C(66667));
        // -0,00005 × 0,3 / 1 = -0,000015 -> -0,00002 at 5 decimals; -2,5 -> -2 at none.
        QCOMPARE(Decimal::mulDiv(Decimal::fromRaw(-5), Decimal::fromRaw(30000), one).raw(), Q_INT64_C(-2));
        QCOMPARE(Decimal::mulDiv(Decimal::fromRaw(-250000), one, one, 0).raw(), Q_INT64_C(-200000));
        // A divisor of zero gives 0, as the division operator does.
        QCOMPARE(Decimal::mulDiv(one, one, Decimal()).raw(), Q_INT64_C(0));
        // 90 000 000 000 000 € with a markup of 50 %: past the range, kept at its end or refused.
        const Decimal huge = Decimal::fromRaw(Q_INT64_C(9000000000000000000));
        const Decimal hundred = Decimal::fromInt(100);
        // 9e18 × 150 / 100 = 1,35e19 units, more than the 9,22e18 that 64 bits hold.
        QCOMPARE(Decimal::mulDiv(huge, Decimal::fromInt(150), hundred).raw(),
                 std::numeric_limits<qint64>::max());
        QVERIFY(!Decimal::checkedMulDiv(huge, Decimal::fromInt(150), hundred));
        // Half of the same amount fits, although the product before the division does not: only
        // the final result decides whether a value comes back.
        QCOMPARE(Decimal::checkedMulDiv(huge, Decimal::fromInt(50), hundred, 2)->raw(),
                 Q_INT64_C(4500000000000000000));
    }

    // a × b / (c × d) in one rounding, half to even: 109,80 taken back through 22 % and 10 %, a tie either
    // way, a product of zero, and a result past the range kept at its end.
    void mulDivByProductRoundsOnce()
    {
        const Decimal one = Decimal::fromInt(1), hundred = Decimal::fromInt(100);
        const Decimal tenThousand = Decimal::fromInt(10000);
        // 109,8 × 10000 = 1098000 and 122 × 90 = 10980, so the result is exactly 100.
        QCOMPARE(Decimal::mulDivByProduct(*Decimal::parse(QStringLiteral("109,8")), tenThousand,
                                          Decimal::fromInt(122), Decimal::fromInt(90)),
                 hundred);
        // 0,00001 / 2 and 0,00003 / 2 are ties: 0 and 0,00002; -0,00003 / 2: -0,00002.
        QCOMPARE(Decimal::mulDivByProduct(Decimal::fromRaw(1), one, Decimal::fromInt(2), one).raw(), 0);
        QCOMPARE(Decimal::mulDivByProduct(Decimal::fromRaw(3), one, Decimal::fromInt(2), one).raw(), 2);
        // The 2 stands in the other place of the divisor here; the order of the two must not
        // matter.
        QCOMPARE(Decimal::mulDivByProduct(Decimal::fromRaw(-3), one, one, Decimal::fromInt(2)).raw(), -2);
        // 1 / (0,3 × 0,3) = 11,111111…: one rounding where two would give 11,11112.
        const Decimal third = *Decimal::parse(QStringLiteral("0,3"));
        QCOMPARE(Decimal::mulDivByProduct(one, one, third, third).raw(), Q_INT64_C(1111111));
        // One zero factor makes the whole divisor zero, and the result is 0 again.
        QCOMPARE(Decimal::mulDivByProduct(one, one, Decimal(), third).raw(), 0);
        const Decimal huge = Decimal::fromRaw(Q_INT64_C(9000000000000000000));
        QCOMPARE(Decimal::mulDivByProduct(huge, tenThousand, one, one).raw(),
                 std::numeric_limits<qint64>::max());
        // The minus sign sits in the divisor, so it has to count when the end of the range is
        // chosen.
        QCOMPARE(Decimal::mulDivByProduct(huge, tenThousand, one, -one).raw(),
                 std::numeric_limits<qint64>::min());
    }

    void variantRoundTrip()
    {
        const Decimal d = Decimal::fromRaw(1234567);
        const QVariant v = QVariant::fromValue(d);
        QCOMPARE(v.value<Decimal>(), d);
        // Two variants made separately must compare by the value they hold; one unit of difference
        // makes them unequal.
        QVERIFY(v == QVariant::fromValue(Decimal::fromRaw(1234567)));
        QVERIFY(v != QVariant::fromValue(Decimal::fromRaw(1234568)));
        // The lookup by name finds the type only once it has been registered with Qt's meta-type
        // system.
        QCOMPARE(QMetaType::fromName("Decimal"), QMetaType::fromType<Decimal>());
        QCOMPARE(v.toDouble(), 12.34567);
        // The text of a variant uses the comma, whatever the locale, and the double above is the
        // same number.
        QCOMPARE(v.toString(), QStringLiteral("12,34567"));
    }

    void fromVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("raw");

        QTest::newRow("decimal") << QVariant::fromValue(Decimal::fromRaw(-7)) << true << Q_INT64_C(-7);
        QTest::newRow("int") << QVariant(3) << true << Q_INT64_C(300000);
        QTest::newRow("long long") << QVariant(Q_INT64_C(-40000000000)) << true
                                   << Q_INT64_C(-4000000000000000);
        // 1e14 × 100000 = 1e19 units, past the range; a whole number is refused here and not kept
        // at the end.
        QTest::newRow("long long too large") << QVariant(Q_INT64_C(100000000000000)) << false << Q_INT64_C(0);
        QTest::newRow("double") << QVariant(0.1) << true << Q_INT64_C(10000);
        // fromDouble would give the end of the range for this value; from a variant the same value
        // is no number at all.
        QTest::newRow("double too large") << QVariant(1e15) << false << Q_INT64_C(0);
        QTest::newRow("double too small") << QVariant(-1e15) << false << Q_INT64_C(0);
        QTest::newRow("italian text") << QVariant(QStringLiteral("1,5")) << true << Q_INT64_C(150000);
        // A dot in a stored text is refused, so text follows parse without acceptDot.
        QTest::newRow("dotted text") << QVariant(QStringLiteral("1.5")) << false << Q_INT64_C(0);
        QTest::newRow("empty text") << QVariant(QString()) << false << Q_INT64_C(0);
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << false << Q_INT64_C(0);
        QTest::newRow("invalid") << QVariant() << false << Q_INT64_C(0);
        // Qt would turn true into 1, so the type has to be looked at and not just whether a
        // conversion exists.
        QTest::newRow("yes/no") << QVariant(true) << false << Q_INT64_C(0);
        QTest::newRow("date") << QVariant(QDate(2024, 1, 1)) << false << Q_INT64_C(0);
    }

    void fromVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, valid);
        QFETCH(qint64, raw);
        // The optional separates a value that is no number from a true zero, which a plain Decimal
        // could not do.
        const auto d = Decimal::fromVariant(value);
        QCOMPARE(d.has_value(), valid);
        if (valid) QCOMPARE(d->raw(), raw);
    }
};

QTEST_GUILESS_MAIN(TestDecimal)
#include "test_decimal.moc"
