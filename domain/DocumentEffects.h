// What a document does to the rest of the archive at the save that makes it final: the stock card and
// stock log of each row, through the stock service, and the till row. Run inside the saving unit of work.
#pragma once

#include "Archive.h"
#include "DocRow.h"

#include <QDate>
#include <vector>

enum class SaveRefusal;

// The stock effects of every row of a final document of that type, first to last. A row whose warehouse
// is not 1, 2 or 3 refuses the whole save (RuleRefused, *refusal Warehouse) before anything is written.
DbError applyDocumentEffects(const QSqlDatabase& db, int type, const QString& typeName, qint64 number,
                             const std::vector<DocRow>& rows, SaveRefusal* refusal);

// The till row of a final document: the amount due goes into "Avere" when it is 0 or more, and into
// "Dare" as a positive expense when it is below 0.
DbError writeTillRow(const QSqlDatabase& db, qint64 document, const QDate& date, qint64 party,
                     const QString& description, Decimal amountDue);
