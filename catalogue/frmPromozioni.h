// The promotions window: named promotions with a first and a last day and a discount of the discounts
// table, a card above the list of all promotions. Articles carry a promotion as a label.
#pragma once

#include "frmRecordForm.h"

#include <memory>

class DataSourceBackend;
class DataSourceModel;
class QAction;
class QComboBox;

class frmPromozioni : public frmRecordForm
{
    Q_OBJECT

public:
    explicit frmPromozioni(QWidget* parent = nullptr);
    ~frmPromozioni() override;

    void fnInit() override;
    using frmRecordForm::fnInit;

    QLineEdit* txtDataDal = nullptr;
    QLineEdit* txtDataAl = nullptr;
    QToolButton* imgEXEDataDal = nullptr;
    QToolButton* imgEXEDataAl = nullptr;
    QLineEdit* txtDescrizione = nullptr;
    QComboBox* cmbSconto = nullptr;
    QPlainTextEdit* txtNote = nullptr;

protected:
    bool checkMember() override;
    void showButtons(const ButtonStates& states) override;
    void resync() override;
    void printRow(const QSqlRecord& row, PrintRow& print) override;
    RecordPrintJob* printJob() override;

private:
    frmPromozioni(TypedBackend<DataSourceBackend> backend, QWidget* parent);
    // A date box with its picker button beside it.
    QLineEdit* addDateField(const QString& name, const QString& labelKey, const QString& field,
                            QToolButton** button, QAction** action);
    // The check of one date box: given and a date.
    bool checkDate(QLineEdit* box, const QString& labelKey);

    DataSourceBackend* m_data = nullptr;
    DataSourceModel* m_model = nullptr;
    QAction* m_pickDal = nullptr;
    QAction* m_pickAl = nullptr;
    std::unique_ptr<RecordPrintJob> m_print;
};
