// The checks of an archive before it is used: whether its file is an archive at all, what a failure of
// the engine means in the shop keeper's words, and the tidying of rows an interrupted save left behind.
#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlError;

// What a file that should be the archive is not: empty when it starts as an SQLite file and is as long
// as its header says (a header whose size is not current is not checked, as the engine does).
QString fnArchiveFileProblem(const QString& path);

// The engine's failure in the shop keeper's words, by SQLite's primary result code.
QString fnEngineProblem(const QSqlError& error);

// Deletes the parties and the articles (with their stock cards) left without their required name, or
// with key 0, unless another row still names them. Each table is one unit of work; a failure leaves it
// as it was and is not reported.
void fnTidyArchive(const QSqlDatabase& db);
