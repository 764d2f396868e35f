// The references between rows of the archive, as the program keeps them: a row that other rows still
// name is not deleted, the rows that belong to a row go with it, and the references that are cleared
// on delete are set to 0.
#pragma once

#include "Archive.h"

// True when a row of another table names key of table through a reference that blocks its delete;
// *byTable (when given) receives that table.
bool isReferenced(const QSqlDatabase& db, const QString& table, qint64 key, DbError* error = nullptr,
                  QString* byTable = nullptr);
// Deletes the rows that belong to key of table (the cascading references) and sets to 0 the references
// that are cleared on delete; call inside the transaction that deletes the row itself. A failure leaves
// the engine's description in *errorText.
DbError deleteDependents(const QSqlDatabase& db, const QString& table, qint64 key,
                         QString* errorText = nullptr);
