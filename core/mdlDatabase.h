// The four record operations of the windows, with the write-right check, the retry of a busy archive
// and the message of a failure (the access itself is the data layer's RecordAccess).
#pragma once

#include "RecordAccess.h"

#include <functional>

class QWidget;

// The result of the last record operation: 1 done, 0 interrupted, -1 changed or gone, -2 not allowed.
extern int iRecordOpResult;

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
