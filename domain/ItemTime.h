// The time of day of a diary item, stored as "hh.mm": reading it (older rows may hold "hh:mm"), the
// step buttons of the diary, thirty minutes later for the reminders, and the due test.
#pragma once

#include <QString>
#include <QTime>
#include <optional>

class ItemTime
{
public:
    ItemTime() = default;
    ItemTime(int hour, int minute) : m_hour(hour), m_minute(minute) {}

    // "hh.mm" or "hh:mm" (the hour may have one digit), hour up to 23, minute up to 59.
    static std::optional<ItemTime> read(const QString& text);
    // A stored time as the reminders use it: one that does not read counts as midnight, so that an
    // item whose time was written by other means is shown at once rather than never.
    static ItemTime readOrMidnight(const QString& text);
    static ItemTime fromTime(const QTime& time) { return {time.hour(), time.minute()}; }

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int minutesOfDay() const { return m_hour * 60 + m_minute; }

    // "hh.mm", the one stored form.
    QString text() const;

    // Thirty minutes later without passing midnight: from 23.30 on the time stays as it is.
    ItemTime thirtyMinutesLater() const;
    // Due once its time of day has come on the clock's day.
    bool isDueAt(const QTime& now) const { return minutesOfDay() <= now.hour() * 60 + now.minute(); }

    bool operator==(const ItemTime&) const = default;

    // One press of the diary's time buttons on the text of the box, the caret choosing the part
    // (0 to 2 the hour, 3 to 5 the minute); each part wraps on its own. A text that is no time becomes
    // the time now. The part changed is selected, so that further presses work on it.
    struct Step
    {
        QString text;
        int selectionStart = 0;
        int selectionLength = 0;
    };
    static Step step(const QString& text, int caret, bool up, const QTime& now);

private:
    int m_hour = 0;
    int m_minute = 0;
};
