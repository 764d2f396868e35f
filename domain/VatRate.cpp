/*
 * Reads one VAT percentage by its key.
 */
#include "VatRate.h"

#include "FieldValue.h"

std::optional<Decimal> fnVatRate(const QSqlDatabase& db, qint64 key, DbError* error)
{
    // No query runs for key 0, so *error keeps the caller's value.
    if (key == 0) return std::nullopt;
    const QVariant v = sqlScalar(
        db, QStringLiteral("SELECT dAliquota FROM tblAliquoteIVA WHERE IDAliquota = ?"), {key}, error);
    if (!v.isValid()) return std::nullopt;
    return fnStoredReal(v);
}
