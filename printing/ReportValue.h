// The values the report engine holds: a content text with the engine's type code, and how an item
// turns one into the text it shows.
#pragma once

#include "ReportLayout.h"

#include <QDate>
#include <QString>
#include <optional>

// Type codes of published values.
inline constexpr int LL_TEXT = 0x10000000;
inline constexpr int LL_NUMERIC = 0x08000000;
inline constexpr int LL_DATE = 0x04000002; // content: day serial counted from 30/12/1899
inline constexpr int LL_BOOLEAN = 0x02000000;

struct ReportValue
{
    QString content;
    int type = LL_TEXT;
};

// The day serial of a date (and time) and back: 0 is 30/12/1899, a fraction is the time of day.
double dateSerial(const QDateTime& when);
QDate dateFromSerial(double serial);
// A day serial or date text ("45000", "45000,5", "31/12/2024", "2024-12-31") read as a date.
std::optional<QDate> parseReportDate(const QString& text);

// The text an item shows for a value in a format (decimals for numbers and amounts; up to maxDecimals
// when the value has more, without trailing zeros, when maxDecimals is greater). An empty content shows
// as an empty text in every format.
QString formatReportValue(const ReportValue& value, ValueFormat format, int decimals = 2,
                          int maxDecimals = 0);
