// The stand-alone stock posting of the row dialog: one article's available quantity in one warehouse
// loaded or unloaded, logged as "Carico Manuale" or "Scarico Manuale" with today's date, and with it,
// on request, the article's prices. All in one unit of work; an article without a card posts nothing.
#pragma once

#include "Archive.h"
#include "Decimal.h"
#include "DocumentTypes.h"

struct ManualPostingRequest
{
    qint64 IDArticolo = 0;
    int iMagazzino = 1; // 1 to 3
    int iListino = 1;   // 1 to 3, the list whose prices a Scarico updates
    RowOperation operation = RowOperation::Scarico;
    Decimal quantity;
    bool updatePrices = false;
    Decimal priceExcl;    // E, the price without VAT before the discount (Scarico: the list's price)
    Decimal unitPrice;    // U, after the discount (Carico: the purchase price)
    Decimal priceWithVat; // P, 2 decimals (Scarico: the list's price with VAT)
};

class ManualPosting
{
public:
    enum Outcome { Done, NoCard, Failed };

    // Posts the request; Failed leaves *error with the cause. Nothing is written unless Done.
    static Outcome post(const ManualPostingRequest& request, DbError* error = nullptr);
};
