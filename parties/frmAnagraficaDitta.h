// The shop's own data, the one company row whose name, address and fiscal codes head every report:
// it can be edited and saved, never added, deleted or printed here.
#pragma once

#include "frmRecordForm.h"

class DataSourceBackend;

class frmAnagraficaDitta : public frmRecordForm, public CardFields::Address, public CardFields::Contacts
{
    Q_OBJECT

public:
    explicit frmAnagraficaDitta(QWidget* parent = nullptr);

    void fnInit() override;
    using frmRecordForm::fnInit;

    QLineEdit* txtCognomeRS = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtCodFisc = nullptr;
    QLineEdit* txtPartIVA = nullptr;
    QLineEdit* txtCCIAA = nullptr;
    QLineEdit* txtRegistroIVA = nullptr;

protected:
    bool checkMember() override;
    bool recordShown() const override;
    void showButtons(const ButtonStates& states) override;
    void showStatus(int operation) override;
    void printRow(const QSqlRecord&, PrintRow&) override {}

private:
    frmAnagraficaDitta(TypedBackend<DataSourceBackend> backend, QWidget* parent);
};
