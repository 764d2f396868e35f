#include "DocRowPrint.h"

#include "ItemKey.h"

namespace {
const Decimal kHundred = Decimal::fromInt(100);

// A percentage of a code table, as the tables keep it: 5 decimals.
Decimal percentOf(const QVariant& stored)
{
    return Decimal::fromDouble(stored.toDouble()).rounded(5);
}
} // namespace

Decimal DocRowPrint::totalWithoutVat() const
{
    return Decimal::mulDiv(row.curTotaleE, kHundred, kHundred + rate);
}

std::vector<DocRowPrint> DocRowPrint::lookUp(const QSqlDatabase& db, const std::vector<DocRow>& rows)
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
        out.push_back(std::move(p));
    }
    return out;
}
