// What a final document shows and prints of its figures: the totals stored with it when it was issued,
// never worked out again, so that its window, a reprint and its till row agree with the issued document
// whatever the rows, the VAT table or the discount table say later. Its printed VAT groups are worked out
// from its rows at the percentages it was issued with, and its discount's percentage is the one it kept,
// or the one its stored totals carry. A draft's totals are worked out from its rows and the tables of today.
#pragma once

#include "Document.h"
#include "DocumentTotals.h"

#include <optional>
#include <vector>

class FinalTotals
{
public:
    // Whether a document as it is stored shows and prints its stored totals: a stored final document.
    static bool apply(const DocumentHeader& stored);
    // The totals stored in the header in place of those of fromRows; the VAT slots stay fromRows'.
    static DocumentTotals stored(const DocumentHeader& stored, const DocumentTotals& fromRows = {});
    // The discount's percentage that the stored totals carry, for a document made final before its own
    // was kept: 100 × Totale Sconto / Totale Netto to 2 decimals; 0 when Totale Netto is 0.
    static Decimal discountCarried(const DocumentHeader& stored);
    // The input a final document prints its summary from: input (its rows as the tables give them now)
    // with the percentages it was issued with (issued, when it kept them) in place of the tables' for the
    // rows it names by their item keys, and its discount's percentage as kept or as its stored totals
    // carry it.
    static TotalsInput issuedInput(TotalsInput input, const std::vector<DocRow>& rows,
                                   const DocumentHeader& stored, const IssuedPercentages* issued);
    // The totals a final document prints: its stored ones, with the VAT groups of *input, which becomes its
    // issuedInput().
    static DocumentTotals printed(TotalsInput* input, const std::vector<DocRow>& rows,
                                  const DocumentHeader& stored, const IssuedPercentages* issued);
};
