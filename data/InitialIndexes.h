// The indexes on the initial of a name: the letter filter of a large list in one sort order reads one
// range of such an index, in the order's sequence, rather than every row of the order's own index.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// The initial of the name field, as the engine computes it (sqlNameInitial), then the order's field with
// its comparison (none: the key's order), then the key. A letter filter's condition compares the same
// expression, so that the engine finds the index.
struct InitialIndex
{
    QString table;
    QString nameField;
    QString orderField;
};
// Every initial index of the archive layout.
const std::vector<InitialIndex>& initialIndexes();
// Its name ("Initial_" + table + "_" + the order's field or the key) and the statement that makes it when
// missing.
QString initialIndexName(const InitialIndex& index);
QString initialIndexDDL(const InitialIndex& index);
// The statements that make the initial index when the archive at db lacks it: after the one that drops an
// index of its name made on another expression of the initial (by an earlier program); none when the
// archive has it as it is.
QStringList initialIndexStatements(const QSqlDatabase& db, const InitialIndex& index);
