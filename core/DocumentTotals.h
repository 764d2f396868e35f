// The totals of a fiscal document from its rows, by VAT rate, with transport, document discount and
// deposit: what the document window shows on its summary page and stores in the document's header.
#pragma once

#include "Decimal.h"

#include <vector>

class DocumentTotals
{
public:
    struct Result
    {
        Decimal curTotRigheE;  // rows without VAT
        Decimal curIVARigheE;  // VAT of the rows
        Decimal curPrzTraspE;  // transport without VAT
        Decimal curIVATraspE;  // VAT of the transport
        Decimal curTotIVAE;    // total VAT
        Decimal curTotNettoE;  // the total with VAT, before the document discount
        Decimal curTotScontoE; // the document discount
        Decimal curAccontoE;   // deposit
        Decimal curImpDovutoE; // amount due
    };

    // One row: its VAT rate in percent (0 for a row whose rate is unknown), its unit price with VAT after
    // the row discount, and its quantity.
    void addRow(Decimal rate, Decimal grossUnitPrice, Decimal quantity);

    // The VAT is taken out of each rate's gross sum, not added to net prices; the sums are rounded half
    // to even to cents only at the end.
    Result compute(Decimal transport, Decimal transportRate, Decimal discountPercent, Decimal deposit) const;

private:
    struct Slot
    {
        Decimal rate;
        Decimal gross;
    };
    std::vector<Slot> m_slots;
};
