// The queries of the card + list record windows: the filter by initial letter, whose letters match
// in any case and with any accent, and the town look-ups in the municipality table.
#pragma once

#include "Archive.h"
#include "SqlLike.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <optional>

// Folds a text for comparisons that ignore case and accents ("Èrba" and "erba" compare equal).
QString fnFoldText(const QString& text);

// The condition on field that keeps the rows whose text begins with letter (a letter or a digit of
// the letter list), or with any character of a range written "H-K" or "0-9", as SQL with its values.
// Letters match in either case and with any accent.
struct SqlCondition
{
    QString sql;
    QVariantList values;
    // The ranges of field's case-blind sort order in which every row the condition keeps lies, so that
    // an index finds those rows (the condition itself compares each one).
    QString rangeField;
    QList<TextRange> ranges;
};
SqlCondition fnInitialCondition(const QString& field, const QString& letter);
// The ranges of the case-blind sort order that hold every text beginning with letter (or with a letter of
// a range "H-K") as fnInitialCondition compares it, in ascending order.
QList<TextRange> fnInitialRanges(const QString& letter);
// The blocks of code points, first and last, that fnInitialRanges looks through.
const QList<QPair<char32_t, char32_t>>& fnFoldingBlocks();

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
