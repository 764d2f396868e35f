// The recomputation of every article's sale prices that closes an upgrade, by the chosen starting price.
#pragma once

#include "Archive.h"
#include "Decimal.h"

#include <QVariant>
#include <atomic>
#include <functional>

enum class PriceBase {
    Purchase = 0, // from the purchase price and the list markups
    Gross = 1,    // from the prices with VAT
};

// One price list of a stock card: what it starts from and what the recomputation writes.
struct ListPrice
{
    QVariant gross;   // curPrzIVAInclusanE as read (a Decimal, or null when empty)
    QVariant markup;  // dRicListinon as read (a Decimal, or null when empty)
    Decimal net;      // written
    Decimal newGross; // written (PriceBase::Purchase only)
};

// The prices of one list at the VAT rate (0 when the article has none). From the gross price:
// net = gross ÷ (1 + rate/100) to 5 decimals. From the purchase price: net = the purchase price with
// the markup (5 decimals; an empty markup leaves the purchase price), then gross = net × (1 + rate/100)
// to 2 decimals. Half to even; an empty price counts as 0. False when a price leaves the range of amounts.
bool fnComputeListPrice(PriceBase base, const QVariant& purchase, Decimal rate, ListPrice& price);

// Recomputes the stock cards of every article in one unit of work, each card from its own article's
// rate. progress gets the percentage done; a set cancel stops before the next article and writes
// nothing. DbError::None when done; RuleRefused, with the card's key in *tooLarge, when a card's prices
// cannot be worked out within the range of amounts (nothing is written then either).
DbError fnUpdatePrices(const QSqlDatabase& db, PriceBase base, const std::function<void(int)>& progress = {},
                       const std::atomic_bool* cancel = nullptr, qint64* tooLarge = nullptr);
