// The municipality table: every Italian municipality and foreign state with its province, region,
// nation code, telephone prefix, postcode range, CAB and cadastral code, which the town look-ups and
// the tax code read. One page: the card, the letter filter and the sort order, the grid.
#pragma once

#include "frmCardListForm.h"

class frmCodiciComuni : public frmCardListForm
{
    Q_OBJECT

public:
    explicit frmCodiciComuni(QWidget* parent = nullptr);

    QLineEdit* txtComune = nullptr;
    QLineEdit* txtProvincia = nullptr;
    QLineEdit* txtRegione = nullptr;
    QLineEdit* txtNazione = nullptr;
    QLineEdit* txtPrefisso = nullptr;
    QLineEdit* txtCap = nullptr;
    QLineEdit* txtCapMax = nullptr;
    QLineEdit* txtCab = nullptr;
    QLineEdit* txtCodiceCatastale = nullptr;

protected:
    bool checkMember() override;
    PrintRows printRows() const override { return PrintRows::Shown; }
    void printRow(const QSqlRecord& row, PrintRow& print) override;
};
