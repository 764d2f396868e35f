// How the windows reach the archive: binding and moving their data sources, the new key of a row,
// the four record operations with the write-right check and the retry of a busy archive, and two
// read-only look-ups.
#pragma once

#include "Archive.h"
#include "LanguageKeys.h"
#include "RecordOp.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <functional>
#include <optional>
#include <vector>

class DataSource;
class QWidget;

// The result of the last record operation: 1 done, 0 interrupted, -1 changed or gone, -2 not allowed.
extern int iRecordOpResult;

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

// Runs one record operation on dc with the write-right check and the retry of a busy archive; shows
// the message of a result other than 1, titled with sTitle (the window's caption, the program's title
// when empty), and returns the result. A busy archive opens the lock-retry window, whose cancel is the
// one "interrupted"; any other failure is the standard failure message with its cause (the engine's
// description, or the archive that still uses a row that was to be deleted).
int fnRecordOperation(DataSource& dc, RecordOp op, const QString& sTitle, QWidget* parent = nullptr);
// The same for an operation named by its [AGGIORNA RECORD] text (recordOpFromText); any other text does
// nothing and is no failure.
int fnRecordOperation(DataSource& dc, const QString& sOperation, const QString& sTitle,
                      QWidget* parent = nullptr);

// One attempt of a record operation, for an operation that is more than the data source's own step (a
// rule checked in the same unit of work as the save); the lock-retry window repeats it as a whole.
using RecordAttempt = std::function<DbError()>;
// What the user reads when an attempt was refused by the caller's rule (DbError::RuleRefused), in place
// of the standard failure message: true once it told why (a number already taken), false to leave the
// standard message.
using RefusalReport = std::function<bool()>;
// fnRecordOperation with attempt in place of the data source's own step.
int fnRecordOperation(DataSource& dc, RecordOp op, const RecordAttempt& attempt, const QString& sTitle,
                      QWidget* parent = nullptr, const RefusalReport& refusal = {});

// What a read of the archive that failed (other than on a lock) tells the user, titled sTitle: the
// standard failure message, the engine's description of dc's last read failure and the remedy, the
// check of the maintenance tool.
void fnShowReadError(const DataSource& dc, const QString& sTitle);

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
