/*
 * Prepares the rows for printing in two passes: the first settles rate, discount and unit price
 * row by row, the second shares out the amounts without VAT, which needs the whole document at
 * once.
 */
#include "DocRowPrint.h"

#include "ItemKey.h"
#include "RowPricing.h"
#include "VatRate.h"

std::vector<DocRowPrint> DocRowPrint::lookUp(const QSqlDatabase& db, const std::vector<DocRow>& rows,
                                             const IssuedPercentages* issued)
{
    std::vector<DocRowPrint> out;
    out.reserve(rows.size());
    for (const DocRow& r : rows) {
        DocRowPrint p;
        p.row = r;
        p.rowKey = ItemKey(r.sItemKey).secondId();
        p.rate = fnVatRate(db, r.IDAliquota).value_or(Decimal());
        p.discount = r.discountPercent();
        // An issued rate must replace the table's before the price below is worked out from it; a
        // row that issued does not name keeps the table's.
        if (issued)
            if (const auto it = issued->rows.constFind(p.rowKey); it != issued->rows.constEnd()) p.rate = *it;
        p.price = p.discount >= Decimal::fromInt(100)
                      ? r.curPrzIVAEsclusaE
                      : RowPricing::priceBeforeVatAndDiscount(r.curPrzIVAInclusaE, p.rate, p.discount);
        out.push_back(std::move(p));
    }
    std::vector<TotalsLine> lines;
    for (const DocRowPrint& p : out)
        lines.push_back({p.rate, p.row.curPrzIVAInclusaE, p.row.iQuantita});
    // The amounts follow the order of lines, so index i means the same row in both.
    const std::vector<Decimal> amounts = rowAmountsWithoutVat(lines);
    for (size_t i = 0; i < out.size(); ++i)
        out[i].withoutVat = amounts[i];
    return out;
}
