// The rate of a VAT key as the VAT table keeps it, and the percentage of a discount key as the discount
// table keeps it.
#pragma once

#include "Archive.h"
#include "Decimal.h"

#include <optional>

// The percentage of key in tblAliquoteIVA (an empty one reads as 0); nullopt for key 0, for a key the
// table does not have and when the read failed (*error says why).
std::optional<Decimal> fnVatRate(const QSqlDatabase& db, qint64 key, DbError* error = nullptr);
// The percentage of key in tblSconti; 0 for key 0, for a key the table does not have and when the read
// failed (*error says why).
Decimal fnDiscountPercent(const QSqlDatabase& db, qint64 key, DbError* error = nullptr);
