// The documents of an archive of the older layout, carried into the meaning the row fields have now. In
// that layout a row's curPrzIVAInclusaE held its price with VAT before the row discount; now it holds the
// price with VAT after it. Both ways of upgrading such an archive (the conversion of the main program and
// the upgrade tool) run this on the new archive once the old rows are copied in, so that either gives the
// same books.
#pragma once

#include "Archive.h"

#include <functional>

struct OlderArchiveFailure
{
    int number = 0; // a DbError value
    QString description;
};

// In one unit of work on db: every row gets its price without VAT, its price with VAT and its unit price
// after the row discount and its total, worked out from the old price with VAT, the row's rate and its
// discount; every document, final ones too, gets its totals worked out again from those rows, its
// transport, transport rate, discount and deposit, as the document window works them out. A rate or
// discount key that names no row counts as 0. progress gets the percentage of documents done. False, with
// nothing written, when the archive refuses or a document's amounts leave the range the program can work
// out (*failure says which document).
bool fnConvertOlderDocuments(const QSqlDatabase& db, const std::function<void(int)>& progress,
                             OlderArchiveFailure* failure);
