// The recomputation of every article's sale prices that closes an upgrade, by the chosen starting price.
#pragma once

#include "Archive.h"
#include "Decimal.h"

#include <atomic>
#include <functional>

enum class PriceBase {
    Purchase = 0, // from the purchase price and the list markups
    Gross = 1,    // from the prices with VAT
};

// Recomputes the stock cards of every article in one unit of work, each card from its own article's
// rate. progress gets the percentage done; a set cancel stops before the next article and writes
// nothing. DbError::None when done; RuleRefused, with the card's key in *tooLarge, when a card's prices
// cannot be worked out within the range of amounts (nothing is written then either).
DbError fnUpdatePrices(const QSqlDatabase& db, PriceBase base, const std::function<void(int)>& progress = {},
                       const std::atomic_bool* cancel = nullptr, qint64* tooLarge = nullptr);
