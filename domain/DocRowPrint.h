// One document row as the print shows it, worked out without a window or a print table: the stored
// row's key (the second id of its item key), its VAT rate as the VAT table holds it at print time (a draft
// prints at the rates of today) or as the document was issued with, its discount's percentage as it was
// priced with (never the discount table's of the day), and its amount without VAT.
#pragma once

#include "Archive.h"
#include "DocRow.h"
#include "DocumentTotals.h"

#include <vector>

class DocRowPrint
{
public:
    DocRow row;
    qint64 rowKey = 0; // 0 for a row not saved yet
    Decimal rate;      // the percentage; 0 when the row has no rate or its rate is gone
    Decimal discount;  // the percentage (DocRow::discountPercent()); 0 when none
    // The unit price without VAT that the row's amount is made from: its price with VAT taken back to
    // before its VAT and its discount (RowPricing::priceBeforeVatAndDiscount), so that it times the
    // quantity less the discount gives the amount within a cent; the list price for a row discounted by
    // 100 %.
    Decimal price;
    // The row's amount without VAT in cents: its share of its VAT group's taxable amount, so that the
    // rows of a group add up to the group's printed figure (rowAmountsWithoutVat()).
    Decimal withoutVat;

    // The rows of a document in list order, each with its look-ups; issued, when given, holds the rates a
    // final document was issued with, which take the place of the VAT table's for the rows it names.
    static std::vector<DocRowPrint> lookUp(const QSqlDatabase& db, const std::vector<DocRow>& rows,
                                           const IssuedPercentages* issued = nullptr);
};
