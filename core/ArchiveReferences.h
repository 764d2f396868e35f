// The references between rows of the archive, as the program keeps them: a row that other rows still
// name is not deleted, and the rows that belong to a row go with it.
#pragma once

#include "Archive.h"

// True when a row of another table names key of table through a reference that does not cascade;
// *byTable (when given) receives that table.
bool isReferenced(const QSqlDatabase& db, const QString& table, qint64 key, DbError* error = nullptr,
                  QString* byTable = nullptr);
// Deletes the rows that belong to key of table (the cascading references); call inside the
// transaction that deletes the row itself.
DbError deleteDependents(const QSqlDatabase& db, const QString& table, qint64 key);
