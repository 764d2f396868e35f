// The typed percentage step and the price-list rule built on it: the purchase price plus markup, then
// plus VAT at the caller's decimals, and the price without VAT taken back out of a price with VAT.
#include "ListPrice.h"
#include "Numbers.h"

#include <QTest>
#include <limits>

namespace {
Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

const Decimal kLargest = Decimal::fromRaw(std::numeric_limits<qint64>::max());
} // namespace

// A failed comparison shows the amounts.
char* toString(const Decimal& v)
{
    return qstrdup(qPrintable(v.toString()));
}

class TestListPrice : public QObject
{
    Q_OBJECT

private slots:
    void addPercentTyped_data()
    {
        QTest::addColumn<Decimal>("value");
        QTest::addColumn<Decimal>("percent");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<Decimal>("result");
        QTest::addColumn<bool>("inRange");

        QTest::newRow("VAT on 10") << d("10") << d("22") << 5 << d("12,2") << true;
        QTest::newRow("no percent") << d("1,23456") << d("0") << 5 << d("1,23456") << true;
        QTest::newRow("no percent, to the cent") << d("1,23456") << d("0") << 2 << d("1,23") << true;
        QTest::newRow("negative percent") << d("200") << d("-10") << 5 << d("180") << true;
        // 0,000015 and 0,000045: ties go to the even unit.
        QTest::newRow("tie up to even") << d("0,00001") << d("50") << 5 << d("0,00002") << true;
        QTest::newRow("tie down to even") << d("0,00003") << d("50") << 5 << d("0,00004") << true;
        QTest::newRow("cent tie down") << d("0,125") << d("0") << 2 << d("0,12") << true;
        QTest::newRow("cent tie up") << d("0,135") << d("0") << 2 << d("0,14") << true;
        QTest::newRow("whole number") << d("1,75") << d("100") << 0 << d("4") << true;
        // One rounding of the product: the factor 1,0000001 is never rounded to 1 first.
        QTest::newRow("single rounding") << d("150") << d("0,00001") << 5 << d("150,00002") << true;
        QTest::newRow("out of range") << kLargest << d("10") << 5 << kLargest << false;
    }

    void addPercentTyped()
    {
        QFETCH(Decimal, value);
        QFETCH(Decimal, percent);
        QFETCH(int, decimals);
        QFETCH(Decimal, result);
        QFETCH(bool, inRange);
        QCOMPARE(addPercent(value, percent, decimals), result);
        QCOMPARE(checkedAddPercent(value, percent, decimals).has_value(), inRange);
        if (inRange) QCOMPARE(*checkedAddPercent(value, percent, decimals), result);
    }

    // The field and text adapters are the typed step on the numbers they hold.
    void adaptersAreTheTypedStep()
    {
        QCOMPARE(fnAddPercent(QStringLiteral("8"), QStringLiteral("30"), QStringLiteral("E")),
                 addPercent(d("8"), d("30"), 5));
        QCOMPARE(fnAddIVA(QVariant::fromValue(d("10,4")), 22, QStringLiteral("E")),
                 addPercent(d("10,4"), d("22"), 5));
        QCOMPARE(fnAddRicarico(QStringLiteral("1,25"), 100, QStringLiteral("L")),
                 addPercent(d("1,25"), d("100"), 0));
        QCOMPARE(fnSubSconto(QStringLiteral("59,90"), 10, QStringLiteral("E")),
                 addPercent(d("59,9"), d("-10"), 5));
    }

    void listPrices_data()
    {
        QTest::addColumn<Decimal>("purchase");
        QTest::addColumn<Decimal>("markup");
        QTest::addColumn<Decimal>("rate");
        QTest::addColumn<int>("grossDecimals");
        QTest::addColumn<Decimal>("net");
        QTest::addColumn<Decimal>("gross");
        QTest::addColumn<bool>("inRange");

        // The article editor's and the bulk repricing's 5 decimals.
        QTest::newRow("8 + 30 % at 22 %")
            << d("8") << d("30") << d("22") << 5 << d("10,4") << d("12,688") << true;
        QTest::newRow("10 + 30 % at 22 %")
            << d("10") << d("30") << d("22") << 5 << d("13") << d("15,86") << true;
        QTest::newRow("no VAT rate") << d("8") << d("30") << d("0") << 5 << d("10,4") << d("10,4") << true;
        QTest::newRow("no markup") << d("8,12345") << d("0") << d("10") << 5 << d("8,12345") << d("8,9358")
                                   << true;
        QTest::newRow("no purchase price") << d("0") << d("30") << d("22") << 5 << d("0") << d("0") << true;
        // The upgrade tool's cent: the same prices, the one with VAT rounded to 2 decimals.
        QTest::newRow("33,333 % at 10 %, to 5")
            << d("10") << d("33,333") << d("10") << 5 << d("13,3333") << d("14,66663") << true;
        QTest::newRow("33,333 % at 10 %, to the cent")
            << d("10") << d("33,333") << d("10") << 2 << d("13,3333") << d("14,67") << true;
        QTest::newRow("no VAT rate, to the cent")
            << d("1,23456") << d("0") << d("0") << 2 << d("1,23456") << d("1,23") << true;
        // The price with VAT is worked out from the rounded price without VAT: 0,000015 -> 0,00002, doubled
        // 0,00004 (not 0,00003 from the unrounded one).
        QTest::newRow("VAT on the rounded net")
            << d("0,00001") << d("50") << d("100") << 5 << d("0,00002") << d("0,00004") << true;
        QTest::newRow("negative markup") << d("10") << d("-10") << d("0") << 5 << d("9") << d("9") << true;
        QTest::newRow("net out of range")
            << kLargest << d("10") << d("0") << 5 << kLargest << kLargest << false;
        QTest::newRow("gross out of range")
            << d("80000000000000") << d("10") << d("22") << 2 << d("88000000000000") << kLargest << false;
    }

    void listPrices()
    {
        QFETCH(Decimal, purchase);
        QFETCH(Decimal, markup);
        QFETCH(Decimal, rate);
        QFETCH(int, grossDecimals);
        QFETCH(Decimal, net);
        QFETCH(Decimal, gross);
        QFETCH(bool, inRange);
        const ListPrice p = listPrice(purchase, markup, rate, grossDecimals);
        QCOMPARE(p.net, net);
        QCOMPARE(p.gross, gross);
        QCOMPARE(p.inRange, inRange);
    }

    void netOfGross_data()
    {
        QTest::addColumn<Decimal>("gross");
        QTest::addColumn<Decimal>("rate");
        QTest::addColumn<Decimal>("net");
        QTest::addColumn<bool>("inRange");

        QTest::newRow("12,20 at 22 %") << d("12,2") << d("22") << d("10") << true;
        QTest::newRow("12,688 at 22 %") << d("12,688") << d("22") << d("10,4") << true;
        QTest::newRow("no rate") << d("12,2") << d("0") << d("12,2") << true;
        // 1 / 1,22 = 0,819672...: 5 decimals, rounded once.
        QTest::newRow("five decimals") << d("1") << d("22") << d("0,81967") << true;
        // 0,00003 / 2 = 0,000015 -> 0,00002; 0,00009 / 2 = 0,000045 -> 0,00004.
        QTest::newRow("tie up to even") << d("0,00003") << d("100") << d("0,00002") << true;
        QTest::newRow("tie down to even") << d("0,00009") << d("100") << d("0,00004") << true;
        QTest::newRow("out of range") << kLargest << d("-99,99999") << kLargest << false;
    }

    void netOfGross()
    {
        QFETCH(Decimal, gross);
        QFETCH(Decimal, rate);
        QFETCH(Decimal, net);
        QFETCH(bool, inRange);
        bool ok = true;
        QCOMPARE(::netOfGross(gross, rate, &ok), net);
        QCOMPARE(ok, inRange);
        QCOMPARE(::netOfGross(gross, rate), net);
    }

    // Taking the VAT out of the list's price with VAT gives back its price without VAT, at every rate the
    // shop may use, while that price holds 5 decimals.
    void netOfGrossUndoesTheVat()
    {
        for (const char* rate : {"4", "5", "10", "22", "4,5"})
            for (const char* net : {"0,01", "10,4", "99,99", "1234,56"}) {
                const ListPrice p = listPrice(d(net), d("0"), d(rate), 5);
                QCOMPARE(::netOfGross(p.gross, d(rate)), d(net));
            }
    }
};

QTEST_GUILESS_MAIN(TestListPrice)
#include "test_listprice.moc"
