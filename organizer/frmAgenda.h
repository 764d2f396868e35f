// The diary: the due items of one user for the day chosen on a month calendar, one card each with its
// type, time, notice days and warning date, description and notes. Saves and deletes tell the reminder
// window, so that a changed item is watched at once.
#pragma once

#include "Icons.h"
#include "frmRecordForm.h"

#include <memory>

class AgendaCalendar;
class DataSourceBackend;
class QCheckBox;
class QComboBox;

class frmAgenda : public frmRecordForm
{
    Q_OBJECT

public:
    explicit frmAgenda(QWidget* parent = nullptr);
    ~frmAgenda() override;

    void fnInit() override;
    using frmRecordForm::fnInit;
    // The main window closes the diary without keeping the user chosen.
    void fnCallUnload() override;

    AgendaCalendar* calAgenda = nullptr;
    QLabel* lblDay = nullptr;
    QLabel* lblMonth = nullptr;
    QLabel* lblWeekDay = nullptr;
    QComboBox* cmbUtente = nullptr;
    QComboBox* cmbTipoScadenza = nullptr;
    QLineEdit* txtDataAvviso = nullptr;
    QToolButton* imgEXEDataAvviso = nullptr;
    QLineEdit* txtPreavviso = nullptr;
    QToolButton* imgADDPreavviso = nullptr;
    QToolButton* imgSUBPreavviso = nullptr;
    QLineEdit* txtOra = nullptr;
    QToolButton* imgADDOra = nullptr;
    QToolButton* imgSUBOra = nullptr;
    QCheckBox* chkFatto = nullptr;
    QLineEdit* txtDescrizione = nullptr;
    QPlainTextEdit* txtNote = nullptr;
    QTableView* grdScadenze = nullptr;

protected:
    bool checkMember() override;
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    // The diary shows no status picture in any state.
    void showStatus(int) override {}
    void writeFields() override;
    void resync() override;
    void unload() override;
    void printRow(const QSqlRecord& row, PrintRow& print) override;
    RecordPrintJob* printJob() override;

private:
    frmAgenda(TypedBackend<DataSourceBackend> backend, QWidget* parent);
    // A picture button of the card that works while an item is new or edited.
    QToolButton* editButton(const char* name, IconRole role, const LngKey& word, const QString& labelKey,
                            void (frmAgenda::*run)());
    // The day clicked on the calendar: its labels, then the day's items while browsing, or the pending
    // item moved to it.
    void dayClicked(const QDate& day);
    // The user chosen: the day's items again while browsing.
    void userClicked();
    void showDayLabels(const QDate& day);
    // The rows of the user and day shown, from now on.
    void filterDay();
    // New needs the user whose diary it goes into.
    bool userChosen();
    void noticeUp();
    void noticeDown();
    void setNoticeDays(int days);
    void pickWarningDate();
    void timeUp();
    void timeDown();
    void stepTime(bool up);
    static void refreshReminders();

    DataSourceBackend* m_data = nullptr;
    std::unique_ptr<RecordPrintJob> m_printJobOwner;
    QList<QAction*> m_editActions;
    bool m_userFixed = false; // a logged user sees only the own diary
};
