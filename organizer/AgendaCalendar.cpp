/*
 * Shows a month as a title between two arrows, a row of weekday initials and 42 day buttons, all
 * drawn from one CalendarMonth. Arrow and day clicks both end in choose(), which moves the month,
 * redraws and then emits the signal. The buttons are created once; a change of month only renews
 * their texts and styles.
 */
#include "AgendaCalendar.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

AgendaCalendar::AgendaCalendar(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    const auto arrow = [this](Qt::ArrowType type, int months, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(type);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, [this, months] {
            // The step is tried on a copy, so m_month itself changes only in setSelectedDate().
            CalendarMonth next = m_month;
            next.stepMonth(months);
            choose(next.current());
        });
        return b;
    };
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(
        QStringLiteral("font-weight: bold; background: #3a6ea5; color: white; padding: 3px;"));
    grid->addWidget(arrow(Qt::LeftArrow, -1, "imgMesePrecedente"), 0, 0);
    grid->addWidget(m_title, 0, 1, 1, 5);
    grid->addWidget(arrow(Qt::RightArrow, 1, "imgMeseSuccessivo"), 0, 6);

    const QStringList initials = CalendarMonth::weekdayInitials();
    for (int column = 0; column < 7; ++column) {
        auto* head = new QLabel(initials.value(column), this);
        head->setAlignment(Qt::AlignCenter);
        // Sunday in red, as the date picker shows it.
        head->setStyleSheet(column == 0 ? QStringLiteral("font-weight: bold; color: #b00000;")
                                        : QStringLiteral("font-weight: bold;"));
        grid->addWidget(head, 1, column);
    }
    for (int i = 0; i < int(m_cells.size()); ++i) {
        auto* cell = new QToolButton(this);
        cell->setObjectName(QStringLiteral("calDay%1").arg(i));
        cell->setAutoRaise(true);
        cell->setMinimumSize(28, 24);
        // The button keeps its index and not a date, because the same cell stands for another day
        // after each change of month.
        connect(cell, &QToolButton::clicked, this, [this, i] { choose(m_month.cells()[i].date); });
        // The title and the initials take rows 0 and 1: cell 9 goes to row 3, column 2.
        grid->addWidget(cell, 2 + i / 7, i % 7);
        m_cells[i] = cell;
    }
    redraw();
}

void AgendaCalendar::setSelectedDate(const QDate& date)
{
    m_month.setDate(date);
    redraw();
}

bool AgendaCalendar::clickDate(const QDate& date)
{
    for (int i = 0; i < int(m_cells.size()); ++i)
        if (m_month.cells()[i].date == date) {
            // Runs the same path as a mouse click. The click may change the month and with it the
            // cells, so the search ends here.
            m_cells[i]->click();
            return true;
        }
    return false;
}

void AgendaCalendar::choose(const QDate& date)
{
    // The state changes before the signal, so a slot that asks for selectedDate() already gets the
    // new day.
    setSelectedDate(date);
    emit clicked(date);
}

void AgendaCalendar::redraw()
{
    m_title->setText(m_month.monthAndYear());
    const int marked = m_month.currentCell();
    for (int i = 0; i < int(m_cells.size()); ++i) {
        const CalendarCell& day = m_month.cells()[i];
        m_cells[i]->setText(QString::number(day.date.day()));
        QString style = day.otherMonth ? QStringLiteral("color: #8a8a8a;") : QString();
        if (i == marked) style += QStringLiteral("background: #3a6ea5; color: white; font-weight: bold;");
        m_cells[i]->setStyleSheet(style);
    }
}
