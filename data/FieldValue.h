// Conversion of field values between their stored form in the archive and the types the program
// works with, by the field's type in the archive layout.
#pragma once

#include "Decimal.h"
#include "Schema.h"

#include <QVariant>
#include <optional>

// The program's value of a stored one: Currency -> Decimal, Date -> QDate, DateTime -> QDateTime,
// Bool -> bool, Integer and Double -> double rounded to 3 and 5 decimals, keys and Long -> qint64,
// texts -> QString (a text's stored bytes, as a data source keeps those of a text that is not valid UTF-8,
// through fnStoredText() of Scrambler.h). NULL stays a null QVariant.
QVariant fieldFromStorage(FieldType type, const QVariant& stored);
// The stored form of a program value (the reverse of fieldFromStorage); nullopt when the value cannot
// be converted. NULL, and an empty text for a non-text type, are stored as NULL.
std::optional<QVariant> fieldToStorage(FieldType type, const QVariant& value);
// A quantity as a quantity field stores it: rounded half to even to 3 decimals. Whatever works with a
// quantity that a row or a stock card keeps works with this value, so that it agrees with what is stored.
Decimal fnStoredQuantity(Decimal quantity);
// A stored amount (a Currency field, in units of 1/100000) as a Decimal; NULL reads as 0.
Decimal fnStoredAmount(const QVariant& stored);
// A stored REAL (a quantity or a percentage) as a Decimal: the nearest value with `decimals` decimals,
// half to even on the shortest text of the double (5 keeps it as read, 3 as a quantity field keeps it);
// NULL reads as 0.
Decimal fnStoredReal(const QVariant& stored, int decimals = Decimal::kScale);
