#include "ListPrice.h"

#include "Numbers.h"

ListPrice listPrice(Decimal purchase, Decimal markup, Decimal rate, int grossDecimals)
{
    ListPrice p;
    // Out of range a step keeps the end of the range, as the unchecked arithmetic does, and says so.
    const auto step = [&p](Decimal value, Decimal percent, int decimals) {
        if (const std::optional<Decimal> r = checkedAddPercent(value, percent, decimals)) return *r;
        p.inRange = false;
        return addPercent(value, percent, decimals);
    };
    p.net = step(purchase, markup, Decimal::kScale);
    p.gross = step(p.net, rate, grossDecimals);
    return p;
}

Decimal netOfGross(Decimal gross, Decimal rate, bool* inRange)
{
    const Decimal hundred = Decimal::fromInt(100);
    if (const std::optional<Decimal> net = Decimal::checkedMulDiv(gross, hundred, hundred + rate))
        return *net;
    if (inRange) *inRange = false;
    return Decimal::mulDiv(gross, hundred, hundred + rate);
}
