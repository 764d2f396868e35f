// The rate of a VAT key as the VAT table keeps it.
#pragma once

#include "Archive.h"
#include "Decimal.h"

#include <optional>

// The percentage of key in tblAliquoteIVA (an empty one reads as 0); nullopt for key 0, for a key the
// table does not have and when the read failed (*error says why).
std::optional<Decimal> fnVatRate(const QSqlDatabase& db, qint64 key, DbError* error = nullptr);
