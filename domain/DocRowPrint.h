// One document row as the print shows it, worked out without a window or a print table: the stored
// row's key (the second id of its item key), its VAT rate and discount as the tables hold them at print
// time, so that a rate changed since the save prints as it is now, and its total without VAT.
#pragma once

#include "Archive.h"
#include "DocRow.h"

#include <vector>

class DocRowPrint
{
public:
    DocRow row;
    qint64 rowKey = 0; // 0 for a row not saved yet
    Decimal rate;      // the percentage; 0 when the row has no rate or its rate is gone
    Decimal discount;  // the percentage; 0 when none

    // The row total with VAT less its VAT, unrounded: the print writer rounds it.
    Decimal totalWithoutVat() const;

    // The rows of a document in list order, each with its look-ups.
    static std::vector<DocRowPrint> lookUp(const QSqlDatabase& db, const std::vector<DocRow>& rows);
};
