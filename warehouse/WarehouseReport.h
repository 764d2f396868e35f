// The warehouse reports of a list of articles: inventory, price list and stock valuation. Writes one row
// per stock card into the print table tblArticoli and the header with the valuation's totals.
#pragma once

#include "Archive.h"
#include "Decimal.h"
#include "StockValuation.h"

#include <QList>
#include <QString>
#include <functional>

enum class WarehouseReportKind { Inventario, Listino, Valorizzazione };

// The report project of a kind; list is 1, 2 or 3 for the price list.
QString fnWarehouseReportProject(WarehouseReportKind kind, int list);

// The text a window's list shows for a key of a code table field of the article (IDClasse, IDGruppo,
// IDUnitaDiMisura, IDAliquota, IDPromozione); empty when the key is not there.
using CodeText = std::function<QString(const QString& field, qint64 id)>;

// Empties the print table and writes, article after article in list order, a row for each stock card
// (for the valuation, only the cards with a quantity above 0), numbered from 0; then the header row, the
// valuation carrying its totals as numbers 1 to 4. Returns the rows written, -1 on a failure of the
// archive or the print database.
int fnWriteWarehouseReport(const QSqlDatabase& db, const QList<qint64>& articles, WarehouseReportKind kind,
                           const CodeText& text, ValuationTotals* totals = nullptr);
