/*
 * Works out the dates behind a month grid and reads and writes dates in day-first form. setDate
 * alone fills the 42 cells; the constructor and stepMonth go through it, so the current day and
 * the cells describe the same month. The texts are derived from the current day on request.
 */
#include "CalendarMonth.h"

#include "Clock.h"

#include <QLocale>
#include <QRegularExpression>

bool fnIsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int fnDaysInMonth(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return fnIsLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

QDate fnParseDayFirst(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    // QDate makes a day the month lacks, such as 31/02/2004, an invalid date, so no range check is
    // needed here.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

CalendarMonth::CalendarMonth(QDate current)
{
    setDate(current.isValid() ? current : Clock::today());
}

void CalendarMonth::setDate(QDate date)
{
    if (!date.isValid()) return;
    m_current = date;
    const int m = date.month();
    const int y = date.year();
    const QDate first(y, m, 1);
    // Qt numbers Monday 1 to Sunday 7, and the remainder turns Sunday into 0. 1 April 2004 is a
    // Thursday, 4, so the grid opens four days earlier, on 28 March.
    const int lead = first.dayOfWeek() % 7; // days before the 1st in a week starting on Sunday
    QDate d = first.addDays(-lead);
    for (CalendarCell& cell : m_cells) {
        cell.date = d;
        cell.otherMonth = d.month() != m;
        d = d.addDays(1);
    }
}

void CalendarMonth::stepMonth(int months)
{
    // QDate::addMonths keeps the day when it can and takes the month's last day otherwise.
    setDate(m_current.addMonths(months));
}

int CalendarMonth::currentCell() const
{
    for (int i = 0; i < int(m_cells.size()); ++i)
        if (m_cells[i].date == m_current) return i;
    return -1;
}

QString CalendarMonth::monthAndYear() const
{
    QString name =
        QLocale(QLocale::Italian).standaloneMonthName(m_current.month(), QLocale::LongFormat).toLower();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name + QLatin1Char(' ') + QString::number(m_current.year());
}

QString CalendarMonth::dateText() const
{
    return m_current.toString(QStringLiteral("dd/MM/yyyy"));
}

QStringList CalendarMonth::weekdayInitials()
{
    const QLocale it(QLocale::Italian);
    QStringList out;
    for (int day : {7, 1, 2, 3, 4, 5, 6})
        out << it.dayName(day, QLocale::ShortFormat).left(1).toUpper();
    return out;
}
