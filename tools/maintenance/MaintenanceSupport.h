// What the compaction, the backup and the restore share: their failures as MaintenanceError values, the
// files the engine keeps beside a database, the check of a database file and the exclusive hold on an
// archive.
#pragma once

#include "ArchiveMaintenance.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <cerrno>

class ArchiveLock;

namespace MaintenanceSupport {

constexpr int kNoFileError = 2; // what the system says of a missing file
constexpr int kInUse = 3356;    // the number the older engine gave a file opened by another program

// Sets *error (when given) and returns false.
bool fail(MaintenanceError* error, int number, const QString& description);
// The system's description of number after "what: ".
bool failErrno(MaintenanceError* error, const QString& what, int number = errno);
// True, with the error, when the archive is not there.
bool missing(const QString& archive, MaintenanceError* error);

// A file the engine would read together with a database: its write-ahead log, shared memory and journal.
QStringList companions(const QString& file);

int sqlNumber(const QSqlError& e);
QString sqlText(const QSqlError& e);
// Runs a check pragma (integrity_check, quick_check): true when the engine answers "ok", else false
// with "what: " and the first problems it found.
bool checkFile(const QSqlDatabase& db, const QString& pragma, const QString& what, MaintenanceError* error);

// Takes the archive lock exclusively: false with the error (inUse when another program holds it).
bool holdExclusive(ArchiveLock& lock, MaintenanceError* error);

} // namespace MaintenanceSupport
