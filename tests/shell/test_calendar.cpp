// The date picker: leap years, month steps, the Sunday-first grid, clicks on greyed days and the
// round trip with the text box.
#include "Language.h"
#include "ScriptedPrompt.h"
#include "ShellWindows.h"
#include "TestSupport.h"
#include "WindowManager.h"
#include "frmCalendar.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

// The first tests use the month grid and the date parser without a window. The later ones bind the
// window to a text box and check what is written back.
class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { fnResetLanguage(); }

    // A year divisible by 100 is a leap year only if 400 divides it too: 2000 has 29 days in
    // February, 1900 and 2100 have 28.
    void februaryLength_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        QTest::newRow("2000") << 2000 << 29;
        QTest::newRow("2004") << 2004 << 29;
        QTest::newRow("1900") << 1900 << 28;
        QTest::newRow("2100") << 2100 << 28;
        QTest::newRow("2023") << 2023 << 28;
    }
    void februaryLength()
    {
        QFETCH(int, year);
        QFETCH(int, days);
        QCOMPARE(fnDaysInMonth(2, year), days);
        // The grid must agree with fnDaysInMonth: the cells not marked as another month's are
        // counted, which gives 29 for February 2004.
        CalendarMonth m(QDate(year, 2, 10));
        int inMonth = 0;
        for (const auto& c : m.cells())
            inMonth += c.otherMonth ? 0 : 1;
        QCOMPARE(inMonth, days);
    }

    // A day the target month lacks becomes its last day: 31 March 2004 one month back is 29
    // February, not 2 March. The December and January rows cross the year.
    void monthSteps_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<QDate>("to");
        QTest::newRow("31 March back, leap") << QDate(2004, 3, 31) << -1 << QDate(2004, 2, 29);
        QTest::newRow("31 March back") << QDate(2005, 3, 31) << -1 << QDate(2005, 2, 28);
        QTest::newRow("31 January on") << QDate(2005, 1, 31) << 1 << QDate(2005, 2, 28);
        QTest::newRow("31 May on") << QDate(2005, 5, 31) << 1 << QDate(2005, 6, 30);
        QTest::newRow("December on") << QDate(2004, 12, 15) << 1 << QDate(2005, 1, 15);
        QTest::newRow("January back") << QDate(2004, 1, 15) << -1 << QDate(2003, 12, 15);
    }
    void monthSteps()
    {
        QFETCH(QDate, from);
        QFETCH(int, step);
        QFETCH(QDate, to);
        CalendarMonth m(from);
        m.stepMonth(step);
        QCOMPARE(m.current(), to);
        // The marked cell has to follow the step, not just the date.
        QCOMPARE(m.cells()[m.currentCell()].date, to);
    }

    void gridStartsOnSunday()
    {
        // February 2004 starts on a Sunday: no day of January, cell 0 holds the 1st.
        CalendarMonth feb(QDate(2004, 2, 5));
        QCOMPARE(feb.cells()[0].date, QDate(2004, 2, 1));
        QVERIFY(!feb.cells()[0].otherMonth);
        // April 2004 starts on a Thursday: 28 to 31 March first, greyed; May fills the end.
        CalendarMonth apr(QDate(2004, 4, 5));
        QCOMPARE(apr.cells()[0].date, QDate(2004, 3, 28));
        QVERIFY(apr.cells()[3].otherMonth);
        QCOMPARE(apr.cells()[4].date, QDate(2004, 4, 1));
        // Four days of March fill cells 0 to 3, so April runs from cell 4 to cell 33. Cell 34 is 1
        // May and cell 41, the last of six weeks, is 8 May.
        QCOMPARE(apr.cells()[41].date, QDate(2004, 5, 8));
        QVERIFY(apr.cells()[41].otherMonth);
        QCOMPARE(apr.monthAndYear(), QStringLiteral("Aprile 2004"));
        // The initials start with Sunday, in step with the columns of the grid.
        QCOMPARE(CalendarMonth::weekdayInitials().join(QString()), QStringLiteral("DLMMGVS"));
    }

    // Day comes before month, so 5/4 is 5 April. Text that is no date gives a null QDate; 31 April
    // is refused and does not roll over to 1 May.
    void parseDayFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("short") << "5/4/2004" << QDate(2004, 4, 5);
        QTest::newRow("padded") << "05/04/2004" << QDate(2004, 4, 5);
        QTest::newRow("no day 31 in April") << "31/04/2004" << QDate();
        QTest::newRow("not a date") << "abc" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDayFirst()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(fnParseDayFirst(text), date);
    }

    // The box holds an unpadded date, so the zeros after accept() prove that the picker wrote the
    // text.
    void pickerRoundTrip()
    {
        QLineEdit box(QStringLiteral("5/4/2004"));
        frmCalendar cal;
        cal.fnInit(&box);
        QCOMPARE(cal.lbl_Month_and_Year->text(), QStringLiteral("Aprile 2004"));
        QCOMPARE(cal.lblDate->text(), QStringLiteral("05/04/2004"));
        // 1 April 2004 is in cell 4, so the 5th is in cell 8.
        QCOMPARE(cal.month().currentCell(), 8);
        cal.accept();
        QCOMPARE(box.text(), QStringLiteral("05/04/2004"));
    }

    void greyedDayMovesToItsMonth()
    {
        QLineEdit box(QStringLiteral("5/4/2004"));
        frmCalendar cal;
        cal.fnInit(&box);
        // Cell 34 is 1 May, which makes cell 40 the 7th.
        cal.dayCell(40)->click(); // 7 May, greyed
        QCOMPARE(cal.month().current(), QDate(2004, 5, 7));
        QCOMPARE(cal.lbl_Month_and_Year->text(), QStringLiteral("Maggio 2004"));
        QVERIFY(!cal.month().cells()[cal.month().currentCell()].otherMonth);
        // The arrow steps from the day just chosen, 7 May, and so reaches 7 April and not the 5
        // April of the box.
        cal.imgLeft->click();
        QCOMPARE(cal.month().current(), QDate(2004, 4, 7));
        cal.reject();
        // Still unpadded: neither the click nor the step wrote to the box before the cancel.
        QCOMPARE(box.text(), QStringLiteral("5/4/2004"));
    }

    void openedByNameFillsTheBox()
    {
        TestProgramFolder folder;
        ScriptedPrompt prompt;
        // The window can be opened by its name only after it has been registered.
        registerShellWindows();
        QLineEdit box(QStringLiteral("28/2/2004"));
        prompt.dialogs.push_back([](QDialog* dlg) {
            auto* cal = qobject_cast<frmCalendar*>(dlg);
            // If another dialog came up, nothing is clicked, and the test fails on a comparison
            // instead of using a null pointer.
            if (!cal) return int(QDialog::Rejected);
            cal->imgRight->click(); // 28 March
            cal->accept();
            return int(QDialog::Accepted);
        });
        // The target box travels as a QObject pointer in the argument of fnOpenForm.
        QVERIFY(fnOpenForm(QStringLiteral("frmCalendar"), fmModal, QVariant::fromValue<QObject*>(&box)));
        QCOMPARE(box.text(), QStringLiteral("28/03/2004"));
    }

    void emptyBoxStartsTodayCancelWritesNothing()
    {
        QLineEdit box;
        frmCalendar cal;
        cal.fnInit(&box);
        QCOMPARE(cal.month().current(), QDate::currentDate());
        // Closing the window is not accepting it: the date shown must not reach the box.
        cal.fnCallUnload();
        QVERIFY(box.text().isEmpty());
    }
};

QTEST_MAIN(TestCalendar)
#include "test_calendar.moc"
