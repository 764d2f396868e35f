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
    // A row is never priced for nothing: a quantity of 0 counts (and shows) as 1.
    static Decimal quantityOrOne(Decimal quantity);
};
