/*
 * Lets the user pick a day from a grid of 42 buttons and writes it into a line edit. The chosen
 * date lives in m_month: clicking a day or an arrow changes m_month, and fnShowMonth then redraws
 * the labels and cells from it. fnInit names the box to fill and sets the starting date, so it has
 * to run before the dialog is accepted for the date to reach a box. Cancelling leaves the box as
 * it was.
 */
#include "frmCalendar.h"

#include "Clock.h"
#include "Language.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* kBand = "background-color: #808080; color: white; font-weight: bold; padding: 3px;";

} // namespace

frmCalendar::frmCalendar(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCalendar"));
    auto* top = new QVBoxLayout(this);
    top->setSpacing(4);

    auto* head = new QHBoxLayout;
    imgLeft = new QToolButton(this);
    imgLeft->setObjectName(QStringLiteral("imgLeft"));
    imgLeft->setArrowType(Qt::LeftArrow);
    imgLeft->setCursor(Qt::PointingHandCursor);
    imgRight = new QToolButton(this);
    imgRight->setObjectName(QStringLiteral("imgRight"));
    imgRight->setArrowType(Qt::RightArrow);
    imgRight->setCursor(Qt::PointingHandCursor);
    lbl_Month_and_Year = new QLabel(this);
    lbl_Month_and_Year->setAlignment(Qt::AlignCenter);
    lbl_Month_and_Year->setStyleSheet(QLatin1String(kBand));
    head->addWidget(imgLeft);
    head->addWidget(lbl_Month_and_Year, 1);
    head->addWidget(imgRight);
    top->addLayout(head);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    const QStringList initials = CalendarMonth::weekdayInitials();
    for (int c = 0; c < 7; ++c) {
        lbl_WeekDay[c] = new QLabel(initials.value(c), this);
        lbl_WeekDay[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl_WeekDay[c]->setStyleSheet(
            c == 0 ? QStringLiteral("font-weight: bold; color: red; padding-right: 4px;")
                   : QStringLiteral("font-weight: bold; padding-right: 4px;"));
        grid->addWidget(lbl_WeekDay[c], 0, c);
    }
    for (int i = 0; i < 42; ++i) {
        auto* cell = new QToolButton(this);
        cell->setObjectName(QStringLiteral("lbl_Day%1").arg(i));
        cell->setAutoRaise(true);
        cell->setMinimumWidth(26);
        // The lambda keeps the cell's index rather than a date, so a click takes the day the cell
        // holds at that moment, after whatever month changes came before.
        connect(cell, &QToolButton::clicked, this, [this, i] {
            m_month.setDate(m_month.cells()[i].date);
            fnShowMonth();
        });
        lbl_Day[i] = cell;
        // Row 0 holds the weekday initials, so the days start at row 1: cell 17 goes to row 1 + 17
        // / 7 = 3, column 17 % 7 = 3.
        grid->addWidget(cell, 1 + i / 7, i % 7);
    }
    top->addLayout(grid);

    lblDate = new QLabel(this);
    lblDate->setAlignment(Qt::AlignCenter);
    lblDate->setStyleSheet(QLatin1String(kBand));
    top->addWidget(lblDate);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(lng(Lng::Pulsanti::OK), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    buttons->addButton(lng(Lng::Pulsanti::Annulla), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdCancel"));
    // accept is virtual, so this connection ends in the override below, which writes the date
    // before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);

    connect(imgLeft, &QToolButton::clicked, this, [this] {
        m_month.stepMonth(-1);
        fnShowMonth();
    });
    connect(imgRight, &QToolButton::clicked, this, [this] {
        m_month.stepMonth(1);
        fnShowMonth();
    });
    setWindowTitle(lng(Lng::Calendario::TitoloCalendario));
    fnShowMonth();
}

void frmCalendar::fnInit(QLineEdit* txtArgControl)
{
    m_target = txtArgControl;
    const QDate start = txtArgControl ? fnParseDayFirst(txtArgControl->text()) : QDate();
    // No box, or text that gives no valid date, starts the picker on today.
    m_month.setDate(start.isValid() ? start : Clock::today());
    fnShowMonth();
    setFixedSize(sizeHint());
}

void frmCalendar::fnInit(const QVariant& arg)
{
    // The cast yields null for an object that is not a line edit; the picker then opens on today
    // and accept writes nowhere.
    fnInit(qobject_cast<QLineEdit*>(arg.value<QObject*>()));
}

void frmCalendar::fnCallUnload()
{
    reject();
}

void frmCalendar::accept()
{
    // m_target is a QPointer and turns null if the box is destroyed while the picker is open.
    if (m_target) m_target->setText(m_month.dateText());
    QDialog::accept();
}

void frmCalendar::fnShowMonth()
{
    lbl_Month_and_Year->setText(m_month.monthAndYear());
    lblDate->setText(m_month.dateText());
    const int circled = m_month.currentCell();
    for (int i = 0; i < 42; ++i) {
        const CalendarCell& c = m_month.cells()[i];
        QToolButton* cell = lbl_Day[i];
        cell->setText(QString::number(c.date.day()));
        cell->setToolTip(c.date.toString(QStringLiteral("d/M/yyyy")));
        // Each redraw builds the style from scratch, so the circle leaves the cell that had it
        // before.
        QString style = c.otherMonth ? QStringLiteral("color: #8a8a8a;") : QString();
        // The current day is circled.
        if (i == circled) style += QStringLiteral("border: 2px solid #3a6ea5; border-radius: 11px;");
        cell->setStyleSheet(style);
    }
}
