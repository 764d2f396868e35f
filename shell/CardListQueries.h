// The queries of the card + list record windows: the filter by initial letter, whose letters match
// in any case and with any accent, and the town look-up in the municipality table.
#pragma once

#include "Archive.h"

#include <QString>
#include <QVariantList>
#include <optional>

// Folds a text for comparisons that ignore case and accents ("Èrba" and "erba" compare equal).
QString fnFoldText(const QString& text);

// The condition on field that keeps the rows whose text begins with letter (a letter or a digit of
// the letter list), as SQL with its values. Letters match in either case and with any accent.
struct SqlCondition
{
    QString sql;
    QVariantList values;
};
SqlCondition fnInitialCondition(const QString& field, const QString& letter);

// The first municipality (by key) whose town is the typed one (prefix: begins with it), ignoring case
// in full Unicode; the typed % and _ are plain characters.
// The values are null where the row holds none.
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
