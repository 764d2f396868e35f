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
    // The discount's percentage that a row's prices carry, for a row stored without the one it was priced
    // with: 100 × (E − U) / E to 2 decimals; 0 when E is 0. It gives back the percentage the row was priced
    // with for a list price typed with 2 decimals from 0,10 up and a percentage of at most 2 decimals (from
    // 0,09 for 10 % or 33,33 %); below, a percentage may come back a hundredth or two off (0,01 at 33,33 %
    // gives 33,30).
    static Decimal discountCarried(Decimal priceExcl, Decimal unitPrice);
    // A row is never priced for nothing: a quantity of 0 counts (and shows) as 1.
    static Decimal quantityOrOne(Decimal quantity);
};
