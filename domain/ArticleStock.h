// An article's figures as the row dialog shows and prices them, read from its stock card: the bar code,
// the available, committed and ordered quantities of each warehouse, each list's price without VAT and
// the purchase price. An article without a card has zeros everywhere.
#pragma once

#include "Archive.h"
#include "Decimal.h"

#include <array>
#include <optional>

class ArticleStock
{
public:
    QString barCode;
    std::array<Decimal, 3> disp{}, imp{}, ord{}; // by warehouse 1 to 3
    std::array<Decimal, 3> listPrice{};          // by price list 1 to 3
    Decimal purchasePrice;

    // Available − committed + ordered in warehouse n (1 to 3).
    Decimal situation(int n) const;

    // The figures of the article's first card; nullopt when the card could not be read (*error and
    // *errorText say why).
    static std::optional<ArticleStock> read(const QSqlDatabase& db, qint64 article, DbError* error = nullptr,
                                            QString* errorText = nullptr);
};
