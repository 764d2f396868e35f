// Stored values as the program's numbers: an amount from its units of 1/100000, a REAL to the decimals
// its reader keeps (half to even on the double's shortest text, so no binary tail survives); NULL as 0.
#include "FieldValue.h"

#include <QTest>

class TestStoredValue : public QObject
{
    Q_OBJECT

private slots:
    void amount_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::LongLong)) << "0";
        QTest::newRow("units") << QVariant(qint64(1040000)) << "10,4";
        QTest::newRow("negative") << QVariant(qint64(-5)) << "-0,00005";
    }
    void amount()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        QCOMPARE(fnStoredAmount(stored), *Decimal::parse(expected));
    }

    void real_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::Double)) << 5 << "0";
        QTest::newRow("binary tail") << QVariant(0.1 + 0.2) << 5 << "0,3";
        QTest::newRow("as read") << QVariant(1.23456) << 5 << "1,23456";
        QTest::newRow("quantity") << QVariant(1.23456) << 3 << "1,235";
        QTest::newRow("half to even down") << QVariant(0.0025) << 3 << "0,002";
        QTest::newRow("half to even up") << QVariant(0.0035) << 3 << "0,004";
        QTest::newRow("past 5 decimals") << QVariant(0.0000125) << 5 << "0,00001";
        QTest::newRow("negative") << QVariant(-7.5) << 3 << "-7,5";
    }
    void real()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(fnStoredReal(stored, decimals), *Decimal::parse(expected));
    }
};

QTEST_GUILESS_MAIN(TestStoredValue)
#include "test_storedvalue.moc"
