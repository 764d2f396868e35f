// The window of one code table (VAT rates, units, discounts, groups, classes, aspects, payment terms,
// titles): a card of code, description, the table's third value and notes above the list of rows.
#pragma once

#include "CodeTableDescriptor.h"
#include "frmRecordForm.h"

#include <memory>

class DataSourceBackend;
class DataSourceModel;
class RecordPrintJob;

class frmCodeTable : public frmRecordForm
{
    Q_OBJECT

public:
    explicit frmCodeTable(const CodeTableDescriptor& descriptor, QWidget* parent = nullptr);
    ~frmCodeTable() override;

    const CodeTableDescriptor& descriptor() const { return m_d; }

    QLineEdit* txtDescrizione = nullptr;
    QLineEdit* txtThird = nullptr; // txtAliquota, txtAbbreviazione, txtSconto; nullptr in the other five
    QPlainTextEdit* txtNote = nullptr;

protected:
    bool checkMember() override;
    bool newAllowed() const override;
    void printRow(const QSqlRecord& row, PrintRow& print) override;
    RecordPrintJob* printJob() override;

private:
    frmCodeTable(const CodeTableDescriptor& descriptor, TypedBackend<DataSourceBackend> backend,
                 QWidget* parent);

    const CodeTableDescriptor& m_d;
    DataSourceBackend* m_data = nullptr;
    DataSourceModel* m_model = nullptr;
    std::unique_ptr<RecordPrintJob> m_print;
};
