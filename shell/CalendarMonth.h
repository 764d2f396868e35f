// The month grid of the date picker: 42 days in six weeks starting on Sunday, with the days of the
// neighbouring months greyed, and the Italian names of months and weekdays.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

bool fnIsLeapYear(int year);
int fnDaysInMonth(int month, int year);

// A date typed day first ("5/4/2004", "05/04/2004"); an invalid date when the text is none.
QDate fnParseDayFirst(const QString& text);

struct CalendarCell
{
    QDate date;
    bool otherMonth = false; // greyed: a day of the previous or next month
};

class CalendarMonth
{
public:
    explicit CalendarMonth(QDate current = QDate::currentDate());

    QDate current() const { return m_current; }
    // Makes a date current and lays out its month.
    void setDate(QDate date);
    // One calendar month back or forward; a day the target month lacks becomes its last day.
    void stepMonth(int months);

    const std::array<CalendarCell, 42>& cells() const { return m_cells; }
    int currentCell() const;

    // "Aprile 2004".
    QString monthAndYear() const;
    // "05/04/2004".
    QString dateText() const;
    // D L M M G V S: the initials of the weekdays from Sunday.
    static QStringList weekdayInitials();

private:
    QDate m_current;
    std::array<CalendarCell, 42> m_cells;
};
