// The under-stock check, read only: the catalogue's articles whose available stock, summed over the
// three warehouses, is below their minimum, and a document's rows whose article would fall below its
// minimum once the row's quantity is taken out. An empty quantity or threshold counts as 0.
#pragma once

#include "Archive.h"
#include "Decimal.h"
#include "DocRow.h"

#include <QString>
#include <vector>

struct UnderStockRow
{
    QString sItemKey; // the document row's own key; empty for the catalogue list
    qint64 IDArticolo = 0;
    QString sCodice; // the catalogue list's internal code; the article key for a document row
    QString sDescrizione;
    Decimal situation;  // the available stock (less the row's quantity) less the alarm threshold
    bool alarm = false; // also below the alarm threshold
};

class UnderStock
{
public:
    // Every card under its minimum with its article, in card order; a card whose article is missing
    // gives no row. False on a failed read (*error says why), the rows read so far kept.
    static bool catalogue(std::vector<UnderStockRow>& rows, DbError* error = nullptr);
    // Each row by itself against the whole stock of its article (two rows of one article do not add
    // up), its quantity rounded to a whole number, half to even. Stops at a failed read, keeping the
    // rows found so far.
    static bool documentRows(const std::vector<DocRow>& riga, std::vector<UnderStockRow>& rows,
                             DbError* error = nullptr);
};
