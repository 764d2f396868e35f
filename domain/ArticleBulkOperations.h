// The bulk operations on a list of articles: a promotion for all of them, a warehouse position for all
// their cards, a price list repriced from a markup. Each runs in one unit of work: all the articles or
// none.
#pragma once

#include "Archive.h"
#include "Decimal.h"

#include <QList>
#include <functional>

// Told after each article: how many are done out of how many.
using BulkProgress = std::function<void(int done, int total)>;

// Every article gets the promotion (0 takes it off).
DbError fnAssociaPromozione(const QSqlDatabase& db, const QList<qint64>& articles, qint64 idPromozione,
                            const BulkProgress& progress = {});
// Every card of the articles gets the position in warehouse 1, 2 or 3 (an empty text empties it).
DbError fnCambiaPosizione(const QSqlDatabase& db, const QList<qint64>& articles, int warehouse,
                          const QString& position, const BulkProgress& progress = {});
// On the first card of each article, list 1, 2 or 3: the markup, the price without VAT as the purchase
// price plus the markup, and the price with VAT as that plus the article's rate (0 without one); both
// to 5 decimals, half to even. Articles without a card are left alone; the other lists are not touched.
DbError fnAggiornaListino(const QSqlDatabase& db, const QList<qint64>& articles, int list, double markup,
                          const BulkProgress& progress = {});
