// The archive as the windows' data sources and look-ups reach it: binding and moving a data source,
// the new key of a row, one step of a record operation, and two read-only look-ups.
#pragma once

#include "Archive.h"
#include "LanguageKeys.h"
#include "RecordOp.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <optional>
#include <vector>

class DataSource;

// Binds dc to sSQL (ordered by sOrderBy when not empty) with its positional values on the archive in
// use; the first row becomes current and Reposition runs. False on any error, without a message.
// A value the user typed goes into params, never into sSQL.
bool fnSetRecordSource(DataSource& dc, const QString& sSQL, const QString& sOrderBy = {},
                       const QVariantList& params = {});
// -2 first, -1 previous, 1 next, 2 last; a move past an end stays on the end row. False on an empty set.
bool fnMoveRecord(DataSource& dc, int iDirection);
// Makes the last row of dc whose field equals value current; false (current row kept) when none.
bool fnFindRecord(DataSource& dc, const QString& sField, const QVariant& value);
// The date value the access layer binds (ISO text); empty for an invalid date.
QString fnSQLDate(const QDate& date);

// The smallest positive key not present in sTable's key field (keys 1, 2, 4 give 3; none gives 1),
// read with one statement on the thread's archive connection, so inside the caller's transaction when
// it has one. 0 with *error set on failure.
qint64 fnGetFreeID(const QString& sTable, const QString& sIndex = QStringLiteral("PrimaryKey"),
                   DbError* error = nullptr);
// The one statement of freeKey(), for names already checked.
QString freeKeySql(const QString& table, const QString& keyField);
// The same on a given connection and key field.
qint64 freeKey(const QSqlDatabase& db, const QString& table, const QString& keyField,
               DbError* error = nullptr);
// The n smallest free keys, in order: the first free key, then the keys after it found in one ordered
// pass over the index, for work that writes many rows of a table in one unit of work. Empty with *error
// set on failure.
std::vector<qint64> freeKeys(const QSqlDatabase& db, const QString& table, const QString& keyField, int n,
                             DbError* error = nullptr);

// One attempt of a record operation on dc, without the right check or messages (the retry window
// repeats it): Nuovo starts a new row, Modifica edits, Salva stores, Elimina deletes.
DbError recordOperationStep(DataSource& dc, RecordOp op);

// The [AGGIORNA RECORD] entry that names an operation on screen.
LngKey recordOpEntry(RecordOp op);
// The operation whose [AGGIORNA RECORD] text is sOperation: the entries are compared in the order
// Elimina, Modifica, Nuovo, Salva and the first equal one decides; none for any other text.
std::optional<RecordOp> recordOpFromText(const QString& sOperation);

// Field = value conditions of the look-ups, joined with AND; a null value matches NULL.
using FieldConditions = QList<QPair<QString, QVariant>>;
// Whether sTable has a row meeting the conditions.
bool fnRecordExists(const QString& sTable, const FieldConditions& conditions, DbError* error = nullptr);
// sField of the first row (by key) of sTable meeting the conditions; a null QVariant when none.
QVariant fnLookupValue(const QString& sTable, const QString& sField, const FieldConditions& conditions,
                       DbError* error = nullptr);
