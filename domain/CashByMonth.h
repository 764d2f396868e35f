// The till book's income ("Avere") and expense ("Dare") of one calendar year, month by month, in whole
// euros rounded half to even: what the yearly chart draws.
#pragma once

#include "Archive.h"

#include <array>
#include <optional>

struct CashByMonth
{
    // Index 0 is January.
    std::array<qint64, 12> income{};
    std::array<qint64, 12> expense{};
};

// The sums of the rows dated in year; nullopt when the archive could not be read.
std::optional<CashByMonth> fnCashByMonth(const QSqlDatabase& db, int year, DbError* error = nullptr);
