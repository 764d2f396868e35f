// The queries of the card + list record windows: the filter by initial letter, whose letters match
// in any case and with any accent, and the town look-ups in the municipality table.
#pragma once

#include "Archive.h"
#include "SqlLike.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// Folds a text for comparisons that ignore case and accents ("Èrba" and "erba" compare equal).
QString fnFoldText(const QString& text);

// The condition on field that keeps the rows whose initial (fnNameInitial) is letter, a letter or digit
// of the letter lists, or one of a range written "H-K" or "0-9", as SQL with its values. The names whose
// first character folds to no Latin letter or digit are under "0". The condition compares the engine's
// own expression of the initial (sqlNameInitial), which an index on that expression serves.
struct SqlCondition
{
    QString sql;
    QVariantList values;
};
SqlCondition fnInitialCondition(const QString& field, const QString& letter);

// The first municipality (by key) whose town is the typed one (prefix: begins with it), ignoring case
// and accents ("chatillon" finds "Châtillon"); the typed % and _ are plain characters, and an empty
// text finds none. The values are null where the row holds none.
struct TownRow
{
    QVariant sComune;
    QVariant sCap;
    QVariant sProvincia;
    QVariant sRegione;
    QVariant sNazione;
};
std::optional<TownRow> fnLookupTown(const QSqlDatabase& db, const QString& typed, bool prefix,
                                    DbError* error = nullptr);

// Every municipality or foreign state whose name is the typed one, ignoring case and accents, in the
// table's order: a name can stand for several towns (Livo in two provinces, Palau also a state).
struct TownMatch
{
    QVariant sComune;
    QVariant sProvincia;
    QVariant sRegione;
    QVariant sCodiceCatastale;
};
QList<TownMatch> fnFindTowns(const QSqlDatabase& db, const QString& typed, DbError* error = nullptr);
