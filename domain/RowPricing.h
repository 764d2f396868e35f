// The price of a document row, exact and rounded half to even: the unit price after the discount to 5
// decimals, the price with VAT to 2, the total to 2.
#pragma once

#include "Decimal.h"

class RowPricing
{
public:
    // U = E − E × d / 100, to 5 decimals.
    static Decimal unitPrice(Decimal priceExcl, Decimal discountPercent);
    // P = U + U × r / 100, to 2 decimals.
    static Decimal priceWithVat(Decimal unitPrice, Decimal vatPercent);
    // P × q, to 2 decimals.
    static Decimal total(Decimal priceWithVat, Decimal quantity);
    // The unit price without VAT and before the discount that a price with VAT is made from, so that it
    // multiplies back to the row's amount: P × 100 / (100 + r) × 100 / (100 − d), to 5 decimals in one
    // rounding. 0 for a discount of 100 % or more, which leaves no price to take back.
    static Decimal priceBeforeVatAndDiscount(Decimal priceWithVat, Decimal vatPercent,
                                             Decimal discountPercent);
    // A row is never priced for nothing: a quantity of 0 counts (and shows) as 1.
    static Decimal quantityOrOne(Decimal quantity);
};
