// The notice days of a diary item and its warning date, the item's day less the notice days: the
// reading of the box and the steps of its two buttons.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

class NoticeDays
{
public:
    // The buttons reach 301 days at most, though only two digits can be typed.
    static constexpr int kMostByButton = 301;

    // The number in the box; an empty or non-numeric text counts as 0.
    static int read(const QString& text);
    // One day more; nothing (nullopt) once past 300.
    static std::optional<int> up(int days);
    // One day less; nothing (nullopt) below 1.
    static std::optional<int> down(int days);
    static QDate warningDate(const QDate& day, int days) { return day.addDays(-days); }
    // The days from the warning date to the item's day; negative when the warning comes after it.
    static int between(const QDate& warning, const QDate& day) { return int(warning.daysTo(day)); }
};
