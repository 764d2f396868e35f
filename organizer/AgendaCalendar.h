// The diary's month calendar: one month of six weeks with Italian names, the arrows to the months
// before and after, and the day shown; a click on a day reports it.
#pragma once

#include "CalendarMonth.h"

#include <QWidget>
#include <array>

class QLabel;
class QToolButton;

class AgendaCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaCalendar(QWidget* parent = nullptr);

    QDate selectedDate() const { return m_month.current(); }
    // Shows the date's month with the date marked, without reporting a click.
    void setSelectedDate(const QDate& date);
    // The cell of a day of the month shown (0 to 41), for the tests and the screenshots.
    QToolButton* dayCell(int index) const { return m_cells[index]; }
    // Clicks the cell that shows date; false when the month shown has none.
    bool clickDate(const QDate& date);

signals:
    // A day was clicked (an arrow moves the month and clicks the day it lands on).
    void clicked(const QDate& date);

private:
    void choose(const QDate& date);
    void redraw();

    CalendarMonth m_month;
    QLabel* m_title = nullptr;
    std::array<QToolButton*, 42> m_cells{};
};
