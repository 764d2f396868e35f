// The stock an article has and what it is worth. A stock card's available quantity is its three
// warehouses' available quantities together (an empty one counting as 0); the valuation multiplies it
// by the card's purchase price and its three list prices without VAT, over the cards that have stock.
#pragma once

#include "Decimal.h"

#include <QSqlRecord>
#include <QString>
#include <array>

// The available quantity of the stock card table named (or aliased) table, as an SQL expression, for a
// condition or an ordering the engine works out.
QString fnAvailableStockSql(const QString& table);

// What the valuation reads of a stock card.
struct StockCardValue
{
    Decimal available;             // iQtaDisp1 + iQtaDisp2 + iQtaDisp3
    Decimal purchase;              // curPrzAcquistoE
    std::array<Decimal, 3> list{}; // curPrzIVAEsclusa1E to 3E

    // The figures of a card read with all its fields; empty ones count as 0.
    static StockCardValue fromCard(const QSqlRecord& card);
};

// The valuation's four totals: available quantity times the purchase price and the three prices
// without VAT, over the cards counted.
struct ValuationTotals
{
    Decimal purchase;
    Decimal list1;
    Decimal list2;
    Decimal list3;

    // Adds the card when it has stock (an available quantity above 0) and says whether it did.
    bool add(const StockCardValue& card);
};
