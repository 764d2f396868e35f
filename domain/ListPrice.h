// The prices of one price list of a stock card: the purchase price plus the list's markup is the price
// without VAT, that price plus VAT the price with VAT; and the way back from a price with VAT.
#pragma once

#include "Decimal.h"

struct ListPrice
{
    Decimal net;         // without VAT, 5 decimals
    Decimal gross;       // with VAT, at the decimals the caller chose
    bool inRange = true; // false when a price left the range of amounts (it is then kept at its end)
};

// The list's prices from the purchase price, the markup and the VAT rate (both percentages; 0 for none).
// The price without VAT is rounded to 5 decimals and the price with VAT, worked out from that rounded
// price, to grossDecimals; each half to even. The article editor and the bulk repricing keep 5 decimals,
// the upgrade tool rounds the price with VAT to the cent: each caller states its own.
ListPrice listPrice(Decimal purchase, Decimal markup, Decimal rate, int grossDecimals);

// The price without VAT inside a price with VAT at the rate: gross × 100 / (100 + rate) to 5 decimals,
// half to even. *inRange (when given) turns false when the result left the range of amounts.
Decimal netOfGross(Decimal gross, Decimal rate, bool* inRange = nullptr);
