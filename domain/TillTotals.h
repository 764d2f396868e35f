// The till book's sums over a period of days: debit ("Dare") and credit ("Avere") of its rows and the
// balance, exact over the stored money units.
#pragma once

#include "Archive.h"
#include "Decimal.h"

#include <QDate>
#include <optional>

struct TillTotals
{
    int rows = 0;
    Decimal dare;
    Decimal avere;
    // Debit less credit: a period with more income than expense shows a negative balance.
    Decimal balance() const { return dare - avere; }
};

// The sums of the rows dated from `from` to `to`, both included; nullopt when the archive could not be
// read (*error says why).
std::optional<TillTotals> fnTillTotals(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                       DbError* error = nullptr);
