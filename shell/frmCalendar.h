// The date picker: a month calendar that writes the chosen day into a text box as "dd/mm/yyyy".
#pragma once

#include "CalendarMonth.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QLineEdit;
class QToolButton;

class frmCalendar : public QDialog
{
    Q_OBJECT

public:
    explicit frmCalendar(QWidget* parent = nullptr);

    // The box to fill; the picker starts on its date (day first) or on today.
    void fnInit(QLineEdit* txtArgControl);
    void fnCallUnload();

    const CalendarMonth& month() const { return m_month; }
    QToolButton* dayCell(int index) const { return lbl_Day[index]; }
    QToolButton* imgLeft = nullptr;
    QToolButton* imgRight = nullptr;
    QLabel* lbl_Month_and_Year = nullptr;
    QLabel* lblDate = nullptr;

    void accept() override;

private:
    void fnShowMonth();

    CalendarMonth m_month;
    QPointer<QLineEdit> m_target;
    std::array<QLabel*, 7> lbl_WeekDay{};
    std::array<QToolButton*, 42> lbl_Day{};
};
