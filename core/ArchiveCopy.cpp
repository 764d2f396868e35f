/*
 * Fills the tables of one archive from another inside a single transaction on the target. Tables
 * and columns are paired by name without regard to case: a paired target table is emptied before
 * its rows arrive, one without a partner keeps what it holds. After the tables, the target's clear
 * passwords are hashed and its version row is rewritten; the commit comes last. A cancel request
 * is looked at before each row, after each table and before the commit, and ends the run with
 * false without setting an error.
 */
#include "ArchiveCopy.h"

#include "Archive.h"
#include "PasswordHash.h"

#include <QSqlRecord>
#include <algorithm>

namespace {
const QString kVersionTable = QStringLiteral("tblUpdate");
const QString kUsersTable = QStringLiteral("tblUtenti");

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The user tables of a file, as the file spells them.
QStringList tableNames(const QSqlDatabase& db, DbError* err)
{
    QStringList names;
    // In LIKE a bare underscore matches any character, so it is escaped: without that a table
    // named "sqlite1" would be left out along with SQLite's own "sqlite_" tables. A failed query
    // gives an empty list, so the caller has to look at err.
    QSqlQuery q = sqlExec(db,
                          QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                         "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                          {}, err);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList columnNames(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}
bool hasTable(const QStringList& tables, const QString& name)
{
    return std::any_of(tables.begin(), tables.end(), [&](const QString& t) { return sameName(t, name); });
}

// Nobody could log in with a clear password once the login compares hashes, and none may stay stored.
DbError hashClearPasswords(const QSqlDatabase& db)
{
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(db, QStringLiteral("SELECT rowid, sPassword FROM tblUtenti"), {}, &err);
    if (err != DbError::None) return err;
    // The rows are gathered and the query is finished before the first update, so no read of
    // tblUtenti is open while its rows change. Values that already are hashes stay out of the
    // list, otherwise a hash would be hashed again.
    QList<std::pair<qint64, QString>> clear;
    while (q.next())
        if (!fnIsPasswordHash(q.value(1).toString()))
            clear.append({q.value(0).toLongLong(), q.value(1).toString()});
    q.finish();
    for (const auto& [row, password] : std::as_const(clear)) {
        sqlExec(db, QStringLiteral("UPDATE tblUtenti SET sPassword = ? WHERE rowid = ?"),
                {fnHashPassword(password.trimmed()), row}, &err);
        if (err != DbError::None) return err;
    }
    // The confirmation is only ever typed; a copy of the password must not stay beside its hash.
    sqlExec(db, QStringLiteral("UPDATE tblUtenti SET sConferma = ?"), {QString()}, &err);
    return err;
}
} // namespace

ArchiveCopy::ArchiveCopy(const QString& sourcePath, const QString& targetPath)
    : m_source(sourcePath), m_target(targetPath)
{
}

bool ArchiveCopy::fail(int number, const QString& description)
{
    // Only the first error of a run is kept. The constant false lets callers report and leave in
    // one return statement.
    if (m_errorNumber == 0) {
        m_errorNumber = number;
        m_errorString = description;
    }
    return false;
}

bool ArchiveCopy::run()
{
    m_errorNumber = 0;
    m_errorString.clear();
    m_copied.clear();
    // Engine text left from earlier work would otherwise be appended to this run's first error by
    // dbFail.
    clearEngineErrorText();
    const auto dbFail = [this](DbError err, const QString& what) {
        const QString engine = engineErrorText();
        return fail(static_cast<int>(err), engine.isEmpty() ? what : what + QStringLiteral(": ") + engine);
    };
    // The work sits in a lambda so that its database handles, queries and transaction are
    // destroyed on every way out before the two archives are closed below.
    bool ok = [&] {
        QSqlDatabase source = Archive::database(m_source);
        if (!source.isValid())
            return dbFail(Archive::lastError(), QStringLiteral("%1 cannot be opened").arg(m_source));
        QSqlDatabase target = Archive::database(m_target);
        if (!target.isValid())
            return dbFail(Archive::lastError(), QStringLiteral("%1 cannot be opened").arg(m_target));

        DbError err = DbError::None;
        const QStringList sourceTables = tableNames(source, &err);
        if (err != DbError::None) return dbFail(err, m_source);
        QStringList targetTables = tableNames(target, &err);
        if (err != DbError::None) return dbFail(err, m_target);
        std::sort(targetTables.begin(), targetTables.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

        Transaction work(target);
        if (!work.ok()) return dbFail(work.error(), m_target);
        for (const QString& table : std::as_const(targetTables)) {
            // The version table is not copied because it gets its own row at the end. Names go
            // into the SQL text unquoted, so only plain identifiers may pass.
            if (sameName(table, kVersionTable) || !isSqlIdentifier(table)) continue;
            const auto from = std::find_if(sourceTables.begin(), sourceTables.end(),
                                           [&](const QString& s) { return sameName(s, table); });
            // A name that is no plain identifier cannot be a table of the layout under another spelling.
            if (from == sourceTables.end() || !isSqlIdentifier(*from)) continue;
            if (onTable) onTable(table);

            QStringList targetColumns, sourceColumns;
            const QStringList fromColumns = columnNames(source, *from);
            // Both lists grow together: entry i of sourceColumns is read into entry i of
            // targetColumns. A target column without a partner is not named in the INSERT and gets
            // its default value.
            for (const QString& column : columnNames(target, table)) {
                const auto match = std::find_if(fromColumns.begin(), fromColumns.end(),
                                                [&](const QString& s) { return sameName(s, column); });
                if (match == fromColumns.end() || !isSqlIdentifier(*match)) continue;
                targetColumns << column;
                sourceColumns << *match;
            }
            // This runs even when the source table has no rows, so the target table ends up empty
            // too.
            sqlExec(work.db(), QStringLiteral("DELETE FROM %1").arg(table), {}, &err);
            if (err != DbError::None) return dbFail(err, table);
            const qint64 rows =
                sqlScalar(source, QStringLiteral("SELECT COUNT(*) FROM %1").arg(*from), {}, &err)
                    .toLongLong();
            if (err != DbError::None) return dbFail(err, *from);
            // The test for rows also keeps the percentage below from dividing by zero.
            if (!targetColumns.isEmpty() && rows > 0) {
                const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(table, targetColumns.join(QStringLiteral(", ")),
                                                QStringList(targetColumns.size(), QStringLiteral("?"))
                                                    .join(QStringLiteral(", ")));
                QSqlQuery read(source);
                // The rows are read once from first to last, so the query need not keep those
                // already passed.
                read.setForwardOnly(true);
                if (!read.exec(QStringLiteral("SELECT %1 FROM %2")
                                   .arg(sourceColumns.join(QStringLiteral(", ")), *from))) {
                    noteEngineError(read.lastError());
                    return dbFail(Archive::classify(read.lastError()), *from);
                }
                qint64 done = 0;
                int shown = -1;
                QVariantList values;
                while (read.next()) {
                    if (m_cancel) return false;
                    values.clear();
                    for (int i = 0; i < targetColumns.size(); ++i)
                        values << read.value(i);
                    if (const DbError e = sqlExecCached(work.db(), insert, values); e != DbError::None)
                        return dbFail(e, table);
                    // With 3 rows this gives 33, 66 and 100. With 1000 rows the first nine all
                    // give 0, and onProgress is called only when the number changes; starting
                    // shown at -1 lets that first 0 through.
                    const int percent = int(++done * 100 / rows);
                    if (percent != shown && onProgress) onProgress(percent);
                    shown = percent;
                }
                // next() returns false at the end and on a read error alike; only lastError()
                // tells a complete table from one cut short.
                if (read.lastError().isValid()) {
                    noteEngineError(read.lastError());
                    return dbFail(Archive::classify(read.lastError()), *from);
                }
            }
            if (m_cancel) return false;
            m_copied << table;
            if (onTableDone) onTableDone(table);
        }

        // This depends on the target having the table, not on its having been copied, so clear
        // passwords already in the target are hashed as well.
        if (hasTable(targetTables, kUsersTable))
            if (const DbError e = hashClearPasswords(work.db()); e != DbError::None)
                return dbFail(e, kUsersTable);
        if (hasTable(targetTables, kVersionTable)) {
            // Whatever the source's version table holds, the target ends with exactly one row,
            // iVersione 1. The insert is tried only when the delete succeeded.
            sqlExec(work.db(), QStringLiteral("DELETE FROM tblUpdate"), {}, &err);
            if (err == DbError::None)
                sqlExec(work.db(), QStringLiteral("INSERT INTO tblUpdate (iVersione) VALUES (?)"), {1}, &err);
            if (err != DbError::None) return dbFail(err, kVersionTable);
        }
        if (m_cancel) return false;
        if (!work.commit()) return dbFail(work.error(), m_target);
        return true;
    }();
    Archive::close(m_source);
    Archive::close(m_target);
    if (m_cancel) ok = false;
    return ok;
}
