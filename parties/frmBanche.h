// The banks that documents name for their payments: name, address with the town look-up, contacts,
// the ABI and CAB codes; a card page and a list page with the letter filter and the sort order.
#pragma once

#include "frmCardListForm.h"

class QPlainTextEdit;

class frmBanche : public frmCardListForm, public CardFields::Address, public CardFields::Contacts
{
    Q_OBJECT

public:
    explicit frmBanche(QWidget* parent = nullptr);

    QLineEdit* txtCodInterno = nullptr;
    QLineEdit* txtDenominazione = nullptr;
    QLineEdit* txtABI = nullptr;
    QLineEdit* txtCAB = nullptr;
    QPlainTextEdit* txtNote = nullptr;

protected:
    bool checkMember() override;
    PrintRows printRows() const override { return PrintRows::Shown; }
    void printRow(const QSqlRecord& row, PrintRow& print) override;
};
