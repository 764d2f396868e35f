// An archive as an earlier program left it: without the fields and indexes that the layout gained later,
// with an index of name and key that no sort order uses; the start-up's layout changes make it current.
#pragma once

#include "Archive.h"
#include "InitialIndexes.h"
#include "Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

// The statements that take the archive back; run them in order (empty: all did).
inline QString makeEarlierLayout(const QSqlDatabase& db)
{
    QStringList statements;
    for (const AddedField& a : addedFields())
        statements << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(a.table, a.field);
    for (const SortIndex& index : sortIndexes())
        statements << QStringLiteral("DROP INDEX %1").arg(sortIndexName(index));
    for (const InitialIndex& index : initialIndexes())
        statements << QStringLiteral("DROP INDEX %1").arg(initialIndexName(index));
    statements << QStringLiteral(
        "CREATE INDEX tblArticoli_sDescrizione ON tblArticoli (sDescrizione, IDArticolo)");
    for (const QString& sql : std::as_const(statements)) {
        QSqlQuery q = sqlExec(db, sql);
        if (q.lastError().type() != QSqlError::NoError)
            return sql + QStringLiteral(": ") + q.lastError().text();
    }
    return {};
}

// The number of layout changes the archive at db still lacks, as a start-up would find them.
inline int missingLayoutChanges(const QSqlDatabase& db)
{
    return int(missingAddedFields(db).size() + missingSortIndexes(db).size());
}

// Every change of an archive of the earlier layout: the fields, the index that goes, the indexes.
inline int earlierLayoutChanges()
{
    return int(addedFields().size() + 1 + sortIndexes().size() + initialIndexes().size());
}
