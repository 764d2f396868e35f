// The search of the find-by-code dialog: what the typed text means, and the row it finds.
#pragma once

#include "Archive.h"

#include <QString>
#include <QVariant>
#include <optional>

enum CercaValType : short { vtLong = 3, vtString = 8 };

// Where the dialog searches; set by the calling window from names in its own code.
struct CercaTarget
{
    QString mainField;   // the key handed back
    QString searchField; // the field compared with the typed value
    QString searchTable;
    short valType = vtLong;
};

// Trims the typed text and reads the value to search for: vtLong the number the text begins with
// (the text becomes that number), vtString the trimmed text. Nothing when the value is missing.
std::optional<QVariant> fnCercaValue(QString& text, short valType);

// The mainField of the first row whose searchField equals the number (vtLong) or begins with the text
// (vtString). Nothing when no row matches, the names are not those of the archive layout, or the
// query fails.
std::optional<qint64> fnCercaFind(const QSqlDatabase& db, const CercaTarget& target, const QVariant& value);
