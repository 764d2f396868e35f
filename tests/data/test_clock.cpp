/*
 * Checks that a fixed clock replaces the program's time while its object lives, that fixed times
 * nest, and that the system clock returns once the outer one is destroyed.
 */
#include "Clock.h"

#include <QTest>

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void fixedTimeIsSeenAndRestored()
    {
        {
            Clock::Fixed fixed(QDate(2025, 12, 31), QTime(23, 59, 30));
            QCOMPARE(Clock::today(), QDate(2025, 12, 31));
            QCOMPARE(Clock::now().time(), QTime(23, 59, 30));
            // Forty seconds on, over midnight and the year's end: today() must follow the new
            // time.
            fixed.set(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 10)));
            QCOMPARE(Clock::today(), QDate(2026, 1, 1));
            {
                Clock::Fixed inner(QDate(2020, 2, 29));
                QCOMPARE(Clock::today(), QDate(2020, 2, 29));
            }
            QCOMPARE(Clock::today(), QDate(2026, 1, 1));
        }
        // Back on the system clock.
        const qint64 drift = qAbs(Clock::now().secsTo(QDateTime::currentDateTime()));
        // A few seconds are allowed, as the two clocks are read one after the other.
        QVERIFY2(drift < 5, qPrintable(QString::number(drift)));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
