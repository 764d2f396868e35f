/*
 * Puts the figures a document was issued with over those worked out from its rows. printed() first
 * swaps the issued percentages into the input, then computes the VAT slots from it, and last
 * overwrites the sums with the stored ones.
 */
#include "FinalTotals.h"

#include "ItemKey.h"

bool FinalTotals::apply(const DocumentHeader& stored)
{
    return stored.bDefinitivo && stored.IDDocFiscale != 0;
}

DocumentTotals FinalTotals::stored(const DocumentHeader& stored, const DocumentTotals& fromRows)
{
    DocumentTotals t = fromRows;
    // Columns are matched by name, so each total's column must bear the same name in both field
    // maps.
    for (const auto& f : DocumentTotals::fieldMap().fields())
        FieldMap<DocumentTotals>::setValue(t, f, DocumentHeader::fieldMap().value(stored, f.name));
    return t;
}

Decimal FinalTotals::discountCarried(const DocumentHeader& stored)
{
    // Avoids dividing by zero; otherwise 5.00 off 200.00 gives 2.50.
    if (stored.curTotNettoE.isZero()) return {};
    return Decimal::mulDiv(stored.curTotScontoE, Decimal::fromInt(100), stored.curTotNettoE, 2);
}

TotalsInput FinalTotals::issuedInput(TotalsInput input, const std::vector<DocRow>& rows,
                                     const DocumentHeader& stored, const IssuedPercentages* issued)
{
    input.discount = issued && issued->discount ? *issued->discount : discountCarried(stored);
    if (!issued) return input;
    // Rows and lines pair up by position; a row without an issued rate keeps its line's rate.
    for (size_t i = 0; i < rows.size() && i < input.lines.size(); ++i) {
        const auto it = issued->rows.constFind(ItemKey(rows[i].sItemKey).secondId());
        if (it != issued->rows.constEnd()) input.lines[i].rate = *it;
    }
    input.transportRate = issued->transport;
    return input;
}

DocumentTotals FinalTotals::printed(TotalsInput* input, const std::vector<DocRow>& rows,
                                    const DocumentHeader& stored, const IssuedPercentages* issued)
{
    *input = issuedInput(*input, rows, stored, issued);
    return FinalTotals::stored(stored, computeTotals(*input));
}
