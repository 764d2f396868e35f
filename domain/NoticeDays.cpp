/*
 * Turns the box's text into a day count and steps it by one, a step past either limit giving
 * nullopt.
 */
#include "NoticeDays.h"

int NoticeDays::read(const QString& text)
{
    bool ok = false;
    const int days = text.trimmed().toInt(&ok);
    return ok ? days : 0;
}

std::optional<int> NoticeDays::up(int days)
{
    if (days >= kMostByButton) return std::nullopt;
    return days + 1;
}

std::optional<int> NoticeDays::down(int days)
{
    if (days < 1) return std::nullopt;
    return days - 1;
}
