// The party register: customers, suppliers, carriers and every other party, with address, contacts,
// birth data and fiscal codes; the tax code worked out from the card, the towns completed from the
// municipality table. A card page and a list page with the letter filter and the sort order.
#pragma once

#include "frmCardListForm.h"

class PartyCard;

class frmAnagrafiche : public frmCardListForm
{
    Q_OBJECT

public:
    explicit frmAnagrafiche(QWidget* parent = nullptr);

    void fnInit() override;
    using frmCardListForm::fnInit;
    void fnFillControls() override;

    PartyCard* card = nullptr;

protected:
    bool checkMember() override;
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    void showFields() override;
    void writeFields() override;
    PrintRows printRows() const override { return PrintRows::Shown; }
    void printRow(const QSqlRecord& row, PrintRow& print) override;
};
