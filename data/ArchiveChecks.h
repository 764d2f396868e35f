// The checks of an archive before it is used: whether its file is an archive at all, what a failure of
// the engine means in the shop keeper's words, and the tidying of rows an interrupted save left behind.
#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlError;

// What a file that should be the archive is not: empty when it starts as an SQLite file and is as long
// as its header says (a header whose size is not current is not checked, as the engine does). A file that
// an engine connection of this process has open is not read here (empty): the engine reads it.
QString fnArchiveFileProblem(const QString& path);

// The archive format version of this program (tblUpdate.iVersione).
constexpr int kArchiveVersion = 1;

// What the start-up does with an archive, and so what a restore accepts as one.
struct ArchiveKind
{
    enum Kind {
        Current, // the tables of the layout with their key fields, at the program's version: opened
        Older,   // no version table, or an earlier or unreadable version, with the tables every older
                 // archive has: handed to the conversion
        Later,   // a later program's version: refused, never converted down
        Refused, // no archive of the program, or one the engine cannot read
    };
    Kind kind = Refused;
    QString problem;    // why it is not Current, in the shop keeper's words (names the version, the table...)
    QString detail;     // the engine's own text, when the engine failed
    qint64 version = 0; // the version read, for Later
};

// The one check of the start-up and the restore. What the start-up adds by itself (sort indexes, fields
// that later versions of the current layout add) is not required.
ArchiveKind fnArchiveKind(const QSqlDatabase& db, int currentVersion);

// The same check of the file at path, opened to read only: Refused, saying why, for a file that is missing,
// is not a regular file or is no archive the engine can read.
ArchiveKind fnArchiveKindOfFile(const QString& path, int currentVersion);

// The engine's failure in the shop keeper's words, by SQLite's primary result code.
QString fnEngineProblem(const QSqlError& error);

// Deletes the parties and the articles (with their stock cards) left without their required name, or
// with key 0, unless another row still names them. Each table is one unit of work; a failure leaves it
// as it was and is not reported.
void fnTidyArchive(const QSqlDatabase& db);
