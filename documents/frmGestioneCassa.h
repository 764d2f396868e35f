// The till book: the rows of tblMovCassa of a period of days with the period's debit and credit sums and
// the balance; rows added, edited and deleted by hand, and the period printed.
#pragma once

#include "Decimal.h"
#include "frmRecordForm.h"

#include <QDate>

class DataSourceBackend;
class QComboBox;

class frmGestioneCassa : public frmRecordForm
{
    Q_OBJECT

public:
    explicit frmGestioneCassa(QWidget* parent = nullptr);
    ~frmGestioneCassa() override;

    void fnInit() override;
    using frmRecordForm::fnInit;
    // Binds the rows of the period shown in the two period boxes, then the sums.
    void fnLoadData();
    // The period's sums and the balance into their boxes.
    void fnCalculate();

    QDate periodStart() const;
    QDate periodEnd() const;

    QLineEdit* txtData = nullptr;
    QToolButton* imgEXEData = nullptr;
    QComboBox* cmbNominativo = nullptr;
    QLineEdit* txtDescrizione = nullptr;
    QLineEdit* txtImportoDareE = nullptr;
    QLineEdit* txtImportoAvereE = nullptr;
    QPlainTextEdit* txtNote = nullptr;
    QLineEdit* txtMovimentiDal = nullptr;
    QLineEdit* txtMovimentiAl = nullptr;
    QToolButton* imgEXEMovimentiDal = nullptr;
    QToolButton* imgEXEMovimentiAl = nullptr;
    QLineEdit* txtDareE = nullptr;
    QLineEdit* txtAvereE = nullptr;
    QLineEdit* txtSituazioneEuro = nullptr;

protected:
    bool checkMember() override;
    void showButtons(const ButtonStates& states) override;
    void showStatus(int operation) override;
    void showFields() override;
    void printRow(const QSqlRecord& row, PrintRow& print) override;
    RecordPrintJob* printJob() override;

private:
    frmGestioneCassa(TypedBackend<DataSourceBackend> backend, QWidget* parent);
    class TillPrintJob;
    // The period's sums and balance as fnCalculate worked them out.
    struct Sums
    {
        Decimal dare;
        Decimal avere;
        Decimal balance;
    };

    void setPeriodFilter();
    // A picker button beside box, with the tool tip of its label.
    QToolButton* addPicker(QLineEdit* box, const QString& labelText, QAction** action);
    // A amount box's text as its number ("0" when empty); false when it is no number.
    bool normaliseAmount(QLineEdit* box, const QString& labelKey);

    DataSourceBackend* m_data = nullptr;
    QAction* m_pickData = nullptr;
    QAction* m_pickDal = nullptr;
    QAction* m_pickAl = nullptr;
    std::unique_ptr<RecordPrintJob> m_print;
    Sums m_sums;
};
