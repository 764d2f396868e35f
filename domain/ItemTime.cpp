/*
 * Reads, writes and shifts a time of day held as hour and minute. read() is the one parser:
 * readOrMidnight() and step() both go through it and differ in what they put in place of
 * unreadable text.
 */
#include "ItemTime.h"

#include <QRegularExpression>

std::optional<ItemTime> ItemTime::read(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[.:](\\d{2})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    // The pattern limits only the digits, so 24.00 or 10.75 is refused here.
    if (hour > 23 || minute > 59) return std::nullopt;
    return ItemTime(hour, minute);
}

ItemTime ItemTime::readOrMidnight(const QString& text)
{
    return read(text).value_or(ItemTime());
}

QString ItemTime::text() const
{
    return QStringLiteral("%1.%2")
        .arg(m_hour, 2, 10, QLatin1Char('0'))
        .arg(m_minute, 2, 10, QLatin1Char('0'));
}

ItemTime ItemTime::thirtyMinutesLater() const
{
    int hour = m_hour;
    int minute = m_minute + 30;
    // 22.45 becomes 23.15, while 23.40 stays 23.40.
    if (minute >= 60) {
        // The day of the item does not change: at the last hour the half hour is given back.
        if (hour == 23) {
            minute -= 30;
        } else {
            ++hour;
            minute -= 60;
        }
    }
    return {hour, minute};
}

ItemTime::Step ItemTime::step(const QString& text, int caret, bool up, const QTime& now)
{
    const std::optional<ItemTime> time = read(text);
    if (!time) {
        const QString current = fromTime(now).text();
        // The caret goes to the end with nothing selected.
        return {current, int(current.size()), 0};
    }
    int hour = time->hour();
    int minute = time->minute();
    const bool onHour = caret <= 2;
    if (onHour)
        hour = up ? (hour == 23 ? 0 : hour + 1) : (hour == 0 ? 23 : hour - 1);
    else
        minute = up ? (minute == 59 ? 0 : minute + 1) : (minute == 0 ? 59 : minute - 1);
    // Both parts are padded to two digits, so the minutes start at position 3; 10.59 stepped up
    // there becomes 10.00, the hour unchanged.
    return {ItemTime(hour, minute).text(), onHour ? 0 : 3, 2};
}
