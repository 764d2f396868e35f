/*
 * Applies the list from referencesTo() in two ways: references that do not cascade are searched
 * for a row that still names the key, cascading ones have their rows deleted.
 */
#include "ArchiveReferences.h"

#include "Schema.h"

bool isReferenced(const QSqlDatabase& db, const QString& table, qint64 key, DbError* error, QString* byTable)
{
    if (error) *error = DbError::None;
    for (const Reference& r : referencesTo(table)) {
        if (r.cascade) continue;
        DbError err = DbError::None;
        const QVariant hit = sqlScalar(
            db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(r.table, r.field), {key}, &err);
        // The false returned here does not mean that the key is free: the caller must look at
        // *error first.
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

DbError deleteDependents(const QSqlDatabase& db, const QString& table, qint64 key)
{
    for (const Reference& r : referencesTo(table)) {
        if (!r.cascade) continue;
        DbError err = DbError::None;
        sqlExec(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(r.table, r.field), {key}, &err);
        // The first failure stops the loop with earlier deletions already made.
        if (err != DbError::None) return err;
    }
    return DbError::None;
}
