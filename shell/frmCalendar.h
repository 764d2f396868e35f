// The date picker: a month calendar that writes the chosen day into a text box as "dd/mm/yyyy".
#pragma once

#include "CalendarMonth.h"
#include "T4Window.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QLineEdit;
class QToolButton;

class frmCalendar : public QDialog, public T4Window
{
    Q_OBJECT

public:
    explicit frmCalendar(QWidget* parent = nullptr);

    // The box to fill; the picker starts on its date (day first) or on today.
    void fnInit(QLineEdit* txtArgControl);
    // Opened by name: the argument is the text box (a QObject pointer).
    void fnInit(const QVariant& arg) override;
    void fnCallUnload() override;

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
