// The banks that documents name for their payments: name, address with the town look-up, contacts,
// the ABI and CAB codes; a card page and a list page with the letter filter and the sort order.
#pragma once

#include "frmCardListForm.h"

class QPlainTextEdit;

class frmBanche : public frmCardListForm
{
    Q_OBJECT

public:
    explicit frmBanche(QWidget* parent = nullptr);

    QLineEdit* txtCodInterno = nullptr;
    QLineEdit* txtDenominazione = nullptr;
    QLineEdit* txtIndirizzo = nullptr;
    QLineEdit* txtCitta = nullptr;
    QLineEdit* txtCap = nullptr;
    QLineEdit* txtProvincia = nullptr;
    QLineEdit* txtRegione = nullptr;
    QLineEdit* txtNazione = nullptr;
    QLineEdit* txtTelefono = nullptr;
    QLineEdit* txtTelefax = nullptr;
    QLineEdit* txtABI = nullptr;
    QLineEdit* txtCAB = nullptr;
    QLineEdit* txtEMail = nullptr;
    QLineEdit* txtSitoWeb = nullptr;
    QPlainTextEdit* txtNote = nullptr;
    QToolButton* imgEXEEMail = nullptr;
    QToolButton* imgEXESitoWeb = nullptr;

protected:
    bool checkMember() override;
    PrintRows printRows() const override { return PrintRows::Shown; }
    void printRow(const QSqlRecord& row, PrintRow& print) override;
};
