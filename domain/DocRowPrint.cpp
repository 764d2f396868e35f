#include "DocRowPrint.h"

#include "ItemKey.h"

namespace {
// A percentage of a code table, as the tables keep it: 5 decimals.
Decimal percentOf(const QVariant& stored)
{
    return Decimal::fromDouble(stored.toDouble()).rounded(5);
}
} // namespace

std::vector<DocRowPrint> DocRowPrint::lookUp(const QSqlDatabase& db, const std::vector<DocRow>& rows,
                                             const IssuedRates* issued)
{
    std::vector<DocRowPrint> out;
    out.reserve(rows.size());
    for (const DocRow& r : rows) {
        DocRowPrint p;
        p.row = r;
        p.rowKey = ItemKey(r.sItemKey).secondId();
        p.rate = percentOf(sqlScalar(
            db, QStringLiteral("SELECT dAliquota FROM tblAliquoteIVA WHERE IDAliquota = ?"), {r.IDAliquota}));
        p.discount = percentOf(
            sqlScalar(db, QStringLiteral("SELECT dSconto FROM tblSconti WHERE IDSconto = ?"), {r.IDSconto}));
        if (issued) {
            if (const auto it = issued->rows.constFind(p.rowKey); it != issued->rows.constEnd()) p.rate = *it;
        }
        out.push_back(std::move(p));
    }
    std::vector<TotalsLine> lines;
    for (const DocRowPrint& p : out)
        lines.push_back({p.rate, p.row.curPrzIVAInclusaE, p.row.iQuantita});
    const std::vector<Decimal> amounts = rowAmountsWithoutVat(lines);
    for (size_t i = 0; i < out.size(); ++i)
        out[i].withoutVat = amounts[i];
    return out;
}
