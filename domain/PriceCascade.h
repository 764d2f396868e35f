// The prices of an article's stock card kept in step while the user types one of them: the purchase
// price, and for each of the three price lists the markup and the prices without and with VAT.
#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>
#include <array>

class PriceCascade
{
public:
    enum class Box { Purchase, Markup, Net, Gross };
    static constexpr int kLists = 3;

    // The texts of the price boxes as they stand; lists are numbered 1 to 3, index 0 is list 1.
    struct Texts
    {
        QString purchase;
        std::array<QString, kLists> markup;
        std::array<QString, kLists> net;
        std::array<QString, kLists> gross;

        QString& at(Box box, int list);
        const QString& at(Box box, int list) const;
    };

    // One box to rewrite: its list (0 for the purchase price) and its new text.
    struct Change
    {
        Box box;
        int list;
        QString text;
        bool operator==(const Change&) const = default;
    };

    // The boxes that follow from typing into box (of list 1 to 3; ignored for the purchase price),
    // with the VAT rate as the text of the VAT list (empty when none is chosen). Every result is
    // rounded once, half to even at 5 decimals, and written in the boxes' form ("10,4").
    static QList<Change> typed(const Texts& texts, const QString& rate, Box box, int list);
    // Applies the changes to texts.
    static void apply(Texts& texts, const QList<Change>& changes);
};
