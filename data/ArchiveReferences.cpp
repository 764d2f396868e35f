/*
 * Applies the delete rules that referencesTo() lists for a table: one function looks for rows that
 * block a delete, the other removes or clears the rows that do not.
 */
#include "ArchiveReferences.h"

#include "Schema.h"

bool isReferenced(const QSqlDatabase& db, const QString& table, qint64 key, DbError* error, QString* byTable)
{
    // Reset first, because false has two meanings: with None nothing blocks the delete, with
    // another value the search broke off undecided.
    if (error) *error = DbError::None;
    for (const Reference& r : referencesTo(table)) {
        if (r.onDelete != RefKind::Blocks) continue;
        DbError err = DbError::None;
        const QVariant hit = sqlScalar(
            db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(r.table, r.field), {key}, &err);
        if (err != DbError::None) {
            if (error) *error = err;
            return false;
        }
        if (hit.isValid()) {
            if (byTable) *byTable = r.table;
            return true;
        }
    }
    return false;
}

DbError deleteDependents(const QSqlDatabase& db, const QString& table, qint64 key, QString* errorText)
{
    // Follows direct references only. For key 7 a clearing reference runs "SET field = 0 WHERE
    // field = 7"; the first failure stops the loop with earlier changes already made.
    for (const Reference& r : referencesTo(table)) {
        QString sql;
        if (r.onDelete == RefKind::Cascades)
            sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(r.table, r.field);
        else if (r.onDelete == RefKind::Clears)
            sql = QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 = ?").arg(r.table, r.field);
        else
            continue;
        DbError err = DbError::None;
        const QSqlQuery q = sqlExec(db, sql, {key}, &err);
        if (err != DbError::None) {
            if (errorText) *errorText = q.lastError().databaseText();
            return err;
        }
    }
    return DbError::None;
}
