#include "RowPricing.h"

#include "DocumentTotals.h"

#include <limits>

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
    // In stored units P·10^4/((100 + r)(100 − d)) is P.raw · 10^14 / ((10^7 + r.raw)(10^7 − d.raw)): one
    // quotient of 128-bit integers, rounded half to even once.
    using Wide = __int128;
    const Wide den = Wide(kHundred.raw() + vatPercent.raw()) * (kHundred.raw() - discountPercent.raw());
    if (den <= 0) return {};
    const Wide num = Wide(priceWithVat.raw()) * Wide(100'000'000'000'000LL);
    Wide q = num / den;
    const Wide rest = num % den;
    const Wide twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > den || (twice == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    return Decimal::fromRaw(q > most ? most : q < -most ? -most : qint64(q));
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
