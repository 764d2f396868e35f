// The diary's rules without a window: the time buttons, thirty minutes later, the due test and the
// notice days with their warning date.
#include "ItemTime.h"
#include "NoticeDays.h"

#include <QtTest>

// Checks the rules for times and notice days as plain calls on values, without a window. Most
// tests are tables: a _data slot fills the rows and the slot of the same name runs once for each.
// The clock is always an argument, never the real time, so the results are the same at whatever
// hour the tests run. Times are read with a point or a colon and written with a point, which is
// why colon rows come back in several tables.
class TestItemTime : public QObject
{
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: no time
        QTest::newRow("point") << "09.45"
                               << "09.45";
        QTest::newRow("colon of an older row") << "10:30"
                                               << "10.30";
        // The hour may have one digit and gains its zero, but the minute needs two: "10.5" below
        // is refused, not read as 10.05 or 10.50.
        QTest::newRow("one-digit hour") << "9.05"
                                        << "09.05";
        QTest::newRow("last minute") << "23.59"
                                     << "23.59";
        QTest::newRow("hour 24") << "24.00"
                                 << "";
        QTest::newRow("minute 60") << "10.60"
                                   << "";
        QTest::newRow("one-digit minute") << "10.5"
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no separator") << "1030"
                                      << "";
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        const auto time = ItemTime::read(text);
        // A null QString compares equal to an empty one, so a text that gives no time matches the
        // "" of its row.
        QCOMPARE(time ? time->text() : QString(), stored);
    }

    void stepButtons_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("selectionStart");
        // Hour and minute turn separately: 59 goes to 00 and the hour stays 23. The selection
        // starts at the part that changed, 0 for the hour and 3 for the minute.
        QTest::newRow("minute up wraps without carry") << "23.59" << 4 << true << "23.00" << 3;
        QTest::newRow("hour up wraps without carry") << "23.59" << 1 << true << "00.59" << 0;
        // Caret 2 stands before the separator and still means the hour; from 3 on it is the
        // minute.
        QTest::newRow("caret 2 is the hour") << "10.30" << 2 << true << "11.30" << 0;
        QTest::newRow("caret 3 is the minute") << "10.30" << 3 << true << "10.31" << 3;
        QTest::newRow("caret 5 is the minute") << "10.30" << 5 << false << "10.29" << 3;
        QTest::newRow("hour down wraps") << "00.00" << 0 << false << "23.00" << 0;
        QTest::newRow("minute down wraps") << "00.00" << 4 << false << "00.59" << 3;
        QTest::newRow("colon read, point written") << "08:15" << 0 << true << "09.15" << 0;
        // The clock's time is put in as it is, not stepped: the row below goes down and still
        // gives 14.07, not 14.06. The caret does not matter either, and the selection starts at 5,
        // the end of the text.
        QTest::newRow("empty becomes the clock") << "" << 0 << true << "14.07" << 5;
        QTest::newRow("no time becomes the clock") << "ab" << 4 << false << "14.07" << 5;
    }
    void stepButtons()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, up);
        QFETCH(QString, result);
        QFETCH(int, selectionStart);
        // The 33 seconds are there to be dropped: the expected text is 14.07.
        const ItemTime::Step step = ItemTime::step(text, caret, up, QTime(14, 7, 33));
        QCOMPARE(step.text, result);
        QCOMPARE(step.selectionStart, selectionStart);
    }

    void thirtyMinutesLater_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("later");
        QTest::newRow("into the next hour") << "09.45"
                                            << "10.15";
        QTest::newRow("within the hour") << "10.20"
                                         << "10.50";
        QTest::newRow("last hour, within") << "23.10"
                                           << "23.40";
        // A result past 23.59 is not wrapped into the next day nor cut to the last minute; the
        // time stays as it was. 23.30 is the first such case, as thirty minutes more would be
        // 24.00.
        QTest::newRow("last hour, stays") << "23.40"
                                          << "23.40";
        QTest::newRow("last hour from its half") << "23.30"
                                                 << "23.30";
        QTest::newRow("into the last hour") << "22.45"
                                            << "23.15";
        QTest::newRow("older colon row") << "09:45"
                                         << "10.15";
        QTest::newRow("exactly the half") << "10.30"
                                          << "11.00";
    }
    void thirtyMinutesLater()
    {
        QFETCH(QString, time);
        QFETCH(QString, later);
        QCOMPARE(ItemTime::readOrMidnight(time).thirtyMinutesLater().text(), later);
    }

    void dueTest_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<bool>("due");
        QTest::newRow("come") << "09.45" << QTime(10, 10) << true;
        QTest::newRow("not yet") << "09.45" << QTime(9, 40) << false;
        // The item is due from the start of its own minute, so 9:45:59 counts for 09.45.
        QTest::newRow("that very minute") << "09.45" << QTime(9, 45, 59) << true;
        // Compared as text, "18:00" would come after "18.00", because the colon sorts after the
        // point, and the item would seem not yet due. The times themselves must be compared.
        QTest::newRow("colon of an older row") << "18:00" << QTime(18, 0) << true;
        QTest::newRow("colon, not yet") << "18:00" << QTime(17, 59) << false;
        // An empty text is taken as midnight, which no clock time precedes, so the item is due at
        // any hour.
        QTest::newRow("no time: at once") << "" << QTime(0, 0) << true;
    }
    void dueTest()
    {
        QFETCH(QString, time);
        QFETCH(QTime, clock);
        QFETCH(bool, due);
        QCOMPARE(ItemTime::readOrMidnight(time).isDueAt(clock), due);
    }

    void noticeDays()
    {
        // The buttons stop at 301 above and 0 below, and give no value where a step would pass the
        // limit.
        QCOMPARE(NoticeDays::up(300), std::optional<int>(301));
        QCOMPARE(NoticeDays::up(301), std::nullopt);
        QCOMPARE(NoticeDays::down(1), std::optional<int>(0));
        QCOMPARE(NoticeDays::down(0), std::nullopt);
        // A negative number is not stepped down further, though read() below keeps "-2" as it is
        // instead of making it 0.
        QCOMPARE(NoticeDays::down(-2), std::nullopt);
        QCOMPARE(NoticeDays::read(QStringLiteral("12")), 12);
        QCOMPARE(NoticeDays::read(QStringLiteral("")), 0);
        QCOMPARE(NoticeDays::read(QStringLiteral("x3")), 0);
        QCOMPARE(NoticeDays::read(QStringLiteral("-2")), -2);
        const QDate day(2025, 3, 10);
        QCOMPARE(NoticeDays::warningDate(day, 3), QDate(2025, 3, 7));
        // The count runs from the first date to the second, so a first date two days after the
        // second gives -2. From 28 February 2025 to 10 March it is 10, as that February has 28
        // days.
        QCOMPARE(NoticeDays::between(QDate(2025, 3, 12), day), -2);
        QCOMPARE(NoticeDays::between(QDate(2025, 2, 28), day), 10);
    }
};

// No application object is created, so code tested here must not need one or its event loop.
QTEST_APPLESS_MAIN(TestItemTime)
#include "test_itemtime.moc"
