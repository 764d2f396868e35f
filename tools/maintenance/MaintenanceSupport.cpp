/*
 * Turns failures of system calls, Qt's SQL layer and the archive lock into one kind of error
 * value. Failures go through fail(), except a busy lock, which fills the value itself. A null
 * error pointer is accepted throughout, and the caller still gets the result.
 */
#include "MaintenanceSupport.h"

#include "ArchiveLock.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <cstring>
#include <sqlite3.h>

namespace MaintenanceSupport {

bool fail(MaintenanceError* error, int number, const QString& description)
{
    if (error) *error = {number, description, false};
    return false;
}

bool failErrno(MaintenanceError* error, const QString& what, int number)
{
    return fail(error, number, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(number)));
}

bool missing(const QString& archive, MaintenanceError* error)
{
    // A folder of that name counts as missing too. True means failure here, the reverse of the
    // other checks.
    if (QFileInfo(archive).isFile()) return false;
    fail(error, kNoFileError,
         QStringLiteral("Il file %1 non è stato trovato.").arg(QDir::toNativeSeparators(archive)));
    return true;
}

QStringList companions(const QString& file)
{
    return {file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")};
}

int sqlNumber(const QSqlError& e)
{
    bool ok = false;
    const int n = e.nativeErrorCode().toInt(&ok);
    // A code that is empty, not a number or 0 becomes 1, so a failure never carries 0.
    return ok && n != 0 ? n : 1;
}

QString sqlText(const QSqlError& e)
{
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

bool checkFile(const QSqlDatabase& db, const QString& pragma, const QString& what, MaintenanceError* error)
{
    QSqlQuery q(db);
    if (!q.exec(pragma))
        return fail(error, sqlNumber(q.lastError()), what + QStringLiteral(": ") + sqlText(q.lastError()));
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    // Exactly one row saying ok passes; no rows, or ok beside another row, fails. Of seven
    // problems the first five are reported.
    if (problems == QStringList{QStringLiteral("ok")}) return true;
    return fail(error, SQLITE_CORRUPT,
                what + QStringLiteral(": ") + problems.mid(0, 5).join(QStringLiteral("; ")));
}

bool holdExclusive(ArchiveLock& lock, MaintenanceError* error)
{
    switch (lock.lockExclusive()) {
    case ArchiveLock::Result::Ok:
        return true;
    case ArchiveLock::Result::Busy:
        // Written directly because fail() would set the in-use flag to false.
        if (error)
            *error = {
                kInUse,
                QStringLiteral("L'archivio %1 è in uso.").arg(QDir::toNativeSeparators(lock.archivePath())),
                true};
        return false;
    case ArchiveLock::Result::Error:
        break;
    }
    return fail(error, EACCES, lock.errorString());
}

} // namespace MaintenanceSupport
