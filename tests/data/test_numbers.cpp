/*
 * Tests the reading of numbers written in Italian form, the percentage steps on amounts and the
 * check of a time. Each _data slot fills a table that Qt Test feeds row by row to the slot of the
 * same name. Decimal results are compared by their raw count of hundred-thousandths, so 12,5 is
 * 1250000 and an error of a single unit shows. The one test that changes the default locale relies
 * on cleanup() to put the C locale back.
 */
#include "Numbers.h"

#include <QLocale>
#include <QTest>
#include <limits>

namespace {
QVariant text(const char* s)
{
    return QVariant(QString::fromUtf8(s));
}

// Builds a Decimal from raw units without any parsing: dec(5) is 0,00005, which lets the rounding
// rows start from an exact tie.
QVariant dec(qint64 raw)
{
    return QVariant::fromValue(Decimal::fromRaw(raw));
}
} // namespace

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and data row, also when a QCOMPARE has left the function
    // early, so a changed default locale does not reach the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void numVal_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("number");
        QTest::addColumn<qint64>("raw"); // fnNumDec

        QTest::newRow("decimal comma") << text("12,5") << 12.5 << Q_INT64_C(1250000);
        QTest::newRow("grouping") << text("1.234,5") << 1234.5 << Q_INT64_C(123450000);
        QTest::newRow("long grouping") << text("-12.345.678") << -12345678.0 << Q_INT64_C(-1234567800000);
        QTest::newRow("blanks") << text("  3 ") << 3.0 << Q_INT64_C(300000);
        // The double keeps all seven decimals while the Decimal holds five: 12345,67 units round
        // to 12346.
        QTest::newRow("many decimals") << text("0,1234567") << 0.1234567 << Q_INT64_C(12346);
        QTest::newRow("letters") << text("abc") << 0.0 << Q_INT64_C(0);
        QTest::newRow("empty") << text("") << 0.0 << Q_INT64_C(0);
        QTest::newRow("null") << QVariant() << 0.0 << Q_INT64_C(0);
        // A dot only groups thousands and needs three digits behind it, so 12.5 is refused and
        // gives 0 rather than 125.
        QTest::newRow("dot as decimal point") << text("12.5") << 0.0 << Q_INT64_C(0);
        QTest::newRow("english grouping") << text("1,234.5") << 0.0 << Q_INT64_C(0);
        QTest::newRow("misplaced group") << text("1.23,5") << 0.0 << Q_INT64_C(0);
        // The group before the first dot may hold at most three digits; 1234.567 is refused as a
        // whole, not read in part.
        QTest::newRow("leading group too long") << text("1234.567") << 0.0 << Q_INT64_C(0);
        QTest::newRow("number with text after") << text("12 pezzi") << 0.0 << Q_INT64_C(0);
        QTest::newRow("int") << QVariant(7) << 7.0 << Q_INT64_C(700000);
        // 0.1 has no exact binary form; rounding to five decimals still gives exactly 10000 units.
        QTest::newRow("double") << QVariant(0.1) << 0.1 << Q_INT64_C(10000);
        QTest::newRow("decimal value") << dec(-250) << -0.0025 << Q_INT64_C(-250);
        QTest::newRow("not a number")
            << QVariant(std::numeric_limits<double>::quiet_NaN()) << 0.0 << Q_INT64_C(0);
        QTest::newRow("date") << QVariant(QDate(2024, 5, 1)) << 0.0 << Q_INT64_C(0);
    }

    void numVal()
    {
        QFETCH(QVariant, value);
        QFETCH(double, number);
        QFETCH(qint64, raw);
        // QCOMPARE allows doubles a small relative difference; the raw integers after it must
        // match exactly.
        QCOMPARE(fnNumVal(value), number);
        QCOMPARE(fnNumDec(value).raw(), raw);
    }

    void isNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("digits, leading zero") << "086" << true;
        QTest::newRow("Italian form") << "-1.234,5" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "IT" << false;
        QTest::newRow("letter inside") << "12a45" << false;
        QTest::newRow("a dot that groups nothing") << "12.5" << false;
    }
    void isNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(fnIsNumeric(text), numeric);
    }

    void numValIgnoresTheSystemLocale()
    {
        // Each locale gives a meaning to a text that must stay refused: 1,234.5 is a number in the
        // United States and 1'234.5 in Switzerland. The Italian forms must still be read under
        // both.
        for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Switzerland)}) {
            QLocale::setDefault(locale);
            QCOMPARE(fnNumVal(text("12,5")), 12.5);
            QCOMPARE(fnNumVal(text("1.234,5")), 1234.5);
            QCOMPARE(fnNumVal(text("1,234.5")), 0.0);
            QCOMPARE(fnNumVal(text("1'234.5")), 0.0);
            QCOMPARE(fnNumDec(text("12,5")).raw(), Q_INT64_C(1250000));
        }
    }

    void percentages_data()
    {
        // The step picks the function under test: percentages() sends iva, ricarico and percent to
        // their own function and any other text to fnSubSconto.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("percent");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<qint64>("raw");

        QTest::newRow("VAT 22% of 100")
            << "iva" << QVariant(100) << QVariant(22) << "E" << Q_INT64_C(12200000);
        QTest::newRow("VAT, lower-case e")
            << "iva" << text("100") << text("22") << "e" << Q_INT64_C(12200000);
        // An empty rate counts as 0 percent and leaves 100 as it is, while an empty value gives 0
        // even with a rate of 22.
        QTest::newRow("VAT, empty rate") << "iva" << QVariant(100) << text("") << "E" << Q_INT64_C(10000000);
        QTest::newRow("VAT, empty value") << "iva" << text("") << QVariant(22) << "E" << Q_INT64_C(0);
        QTest::newRow("VAT, value not numeric")
            << "iva" << text("abc") << QVariant(22) << "E" << Q_INT64_C(0);
        // Currency L would ask for a whole number, 12, but with a rate that cannot be read the
        // value only takes its five decimals: 12,345678 becomes 12,34568.
        QTest::newRow("VAT, rate not numeric, v kept")
            << "iva" << text("12,345678") << text("x") << "L" << Q_INT64_C(1234568);
        // 12,34 × 1,22 = 15,0548: a whole number in any other currency.
        QTest::newRow("VAT in lire") << "iva" << text("12,34") << QVariant(22) << "L" << Q_INT64_C(1500000);
        QTest::newRow("VAT, no currency")
            << "iva" << text("12,34") << QVariant(22) << "" << Q_INT64_C(1500000);
        // The currency is compared as a whole, not by its first letter, so EUR rounds like lire:
        // 15,0548 becomes 15.
        QTest::newRow("VAT, currency EUR is not E")
            << "iva" << text("12,34") << QVariant(22) << "EUR" << Q_INT64_C(1500000);
        // 0,00005 × 1,1 = 0,000055: 5,5 units go to the even 6.
        QTest::newRow("tie to even at 5 decimals, up")
            << "ricarico" << dec(5) << QVariant(10) << "E" << Q_INT64_C(6);
        // 0,00015 × 1,1 = 0,000165: 16,5 units go to the even 16.
        QTest::newRow("tie to even at 5 decimals, down")
            << "ricarico" << dec(15) << QVariant(10) << "E" << Q_INT64_C(16);
        // 1,25 × 2 = 2,5 and 1,75 × 2 = 3,5: whole-number ties go to 2 and 4.
        QTest::newRow("whole tie down")
            << "percent" << text("1,25") << QVariant(100) << "L" << Q_INT64_C(200000);
        QTest::newRow("whole tie up")
            << "percent" << text("1,75") << QVariant(100) << "L" << Q_INT64_C(400000);
        // 150 × 1,0000001 = 150,000015 -> 150,00002: the factor is never rounded to 1,00000 first.
        QTest::newRow("single rounding")
            << "percent" << QVariant(150) << text("0,00001") << "E" << Q_INT64_C(15000002);
        QTest::newRow("negative percent")
            << "percent" << QVariant(200) << text("-10") << "E" << Q_INT64_C(18000000);
        QTest::newRow("percent as double")
            << "percent" << QVariant(80) << QVariant(0.1) << "E" << Q_INT64_C(8008000);
        QTest::newRow("discount 10% of 59,90")
            << "sconto" << text("59,90") << QVariant(10) << "E" << Q_INT64_C(5391000);
        // 59,90 × 0,9 = 53,91, which E keeps in the row above; here it becomes the whole 54.
        QTest::newRow("discount, whole")
            << "sconto" << text("59,90") << QVariant(10) << "L" << Q_INT64_C(5400000);
        // 0,00003 − 50 % = 0,000015 -> 0,00002
        QTest::newRow("discount tie") << "sconto" << dec(3) << QVariant(50) << "E" << Q_INT64_C(2);
        QTest::newRow("discount, empty rate") << "sconto" << dec(3) << QVariant() << "E" << Q_INT64_C(3);
        QTest::newRow("discount, empty value")
            << "sconto" << QVariant() << QVariant(10) << "E" << Q_INT64_C(0);
    }

    void percentages()
    {
        QFETCH(QString, step);
        QFETCH(QVariant, value);
        QFETCH(QVariant, percent);
        QFETCH(QString, currency);
        QFETCH(qint64, raw);
        Decimal result;
        if (step == QLatin1String("iva"))
            result = fnAddIVA(value, percent, currency);
        else if (step == QLatin1String("ricarico"))
            result = fnAddRicarico(value, percent, currency);
        else if (step == QLatin1String("percent"))
            result = fnAddPercent(value, percent, currency);
        else
            result = fnSubSconto(value, percent, currency);
        QCOMPARE(result.raw(), raw);
    }

    void validTime_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("valid");

        // The form is two digits, a dot or a colon, two digits; the hour ends at 23 and the minute
        // at 59, so 24.00 does not pass for midnight.
        QTest::newRow("dot") << "09.30" << true;
        QTest::newRow("colon") << "23:59" << true;
        QTest::newRow("midnight") << "00:00" << true;
        QTest::newRow("hour 24") << "24.00" << false;
        QTest::newRow("minute 60") << "12:60" << false;
        QTest::newRow("dash") << "12-30" << false;
        QTest::newRow("one-digit hour") << "9.30" << false;
        QTest::newRow("too long") << "09.300" << false;
        QTest::newRow("seconds") << "09:30:00" << false;
        // The sign here and the blank in the next row keep the length at five, and a general
        // conversion such as QString::toInt() reads both as 9, so tests of length and range alone
        // would let them pass.
        QTest::newRow("signed") << "+9:30" << false;
        QTest::newRow("blank in hour") << " 9:30" << false;
        QTest::newRow("letters") << "ab:cd" << false;
        QTest::newRow("empty") << "" << false;
    }

    void validTime()
    {
        QFETCH(QString, time);
        QFETCH(bool, valid);
        QCOMPARE(fnIsValidTime(time), valid);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
