#include "RowPricing.h"

#include "DocumentTotals.h"

namespace {
const Decimal kHundred = Decimal::fromInt(100);
}

// E − E·d/100 is E·(100 − d)/100: one product and one rounding, so a tie rounds as the rule says.
Decimal RowPricing::unitPrice(Decimal priceExcl, Decimal discountPercent)
{
    return Decimal::mulDiv(priceExcl, kHundred - discountPercent, kHundred, 5);
}

Decimal RowPricing::priceWithVat(Decimal unitPrice, Decimal vatPercent)
{
    return Decimal::mulDiv(unitPrice, kHundred + vatPercent, kHundred, 2);
}

Decimal RowPricing::priceBeforeVatAndDiscount(Decimal priceWithVat, Decimal vatPercent,
                                              Decimal discountPercent)
{
    // P × 100 × 100 / ((100 + r)(100 − d)), rounded once.
    const Decimal beforeVat = kHundred + vatPercent, beforeDiscount = kHundred - discountPercent;
    if (beforeVat <= Decimal() || beforeDiscount <= Decimal()) return {};
    return Decimal::mulDivByProduct(priceWithVat, Decimal::fromInt(10000), beforeVat, beforeDiscount);
}

Decimal RowPricing::discountCarried(Decimal priceExcl, Decimal unitPrice)
{
    if (priceExcl.isZero()) return {};
    return Decimal::mulDiv(priceExcl - unitPrice, kHundred, priceExcl, 2);
}

Decimal RowPricing::total(Decimal priceWithVat, Decimal quantity)
{
    // The document's totals add up the rows' totals: one rule for both.
    return rowTotal(priceWithVat, quantity);
}

Decimal RowPricing::quantityOrOne(Decimal quantity)
{
    return quantity.isZero() ? Decimal::fromInt(1) : quantity;
}
