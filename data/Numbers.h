// Numbers read from boxes and fields, the percentage steps of the price computations and the check
// of a time typed as text. Numbers are always read in the Italian form, whatever the system locale.
#pragma once

#include "Decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

// The number a box or field holds: "12,5" and "1.234,5" (decimal comma, optional grouping), numbers
// and Decimal values; 0 when empty, not numeric or not convertible.
double fnNumVal(const QVariant& v);
// True when a text reads as a number in the Italian form ("1.234,5", "-7", "086"); false for an empty
// text and for anything else ("12a45", "IT").
bool fnIsNumeric(const QString& text);
// The same reading as an exact amount for money code (more than 5 decimals round half to even).
Decimal fnNumDec(const QVariant& v);

// value × (100 + percent) / 100, rounded once, half to even, to 0..5 decimals. A result beyond the range
// of amounts is kept at its end; checkedAddPercent gives nullopt instead.
Decimal addPercent(Decimal value, Decimal percent, int decimals);
std::optional<Decimal> checkedAddPercent(Decimal value, Decimal percent, int decimals);

// v increased or decreased by a percentage (addPercent on the numbers they hold). When v is empty or
// not numeric the result is 0; when the percentage is, v unchanged. sValuta "E" (any case) rounds to
// 5 decimals, anything else to a whole number; half to even.
Decimal fnAddIVA(const QVariant& v, const QVariant& vRate, const QString& sValuta);
Decimal fnAddRicarico(const QVariant& v, const QVariant& vMarkup, const QString& sValuta);
Decimal fnAddPercent(const QVariant& v, const QVariant& vPercent, const QString& sValuta);
Decimal fnSubSconto(const QVariant& v, const QVariant& vDiscount, const QString& sValuta);

// True for "hh.mm" or "hh:mm": exactly two digits, the separator, two digits; hours 00-23,
// minutes 00-59.
bool fnIsValidTime(const QVariant& vTime);
