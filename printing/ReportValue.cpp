/*
 * Turns the raw text of a report value into the text that is shown, according to the chosen
 * format. Numbers, dates and yes/no values are recognised from the content itself, and content
 * that cannot be read as a number or date is shown unchanged instead of being dropped.
 */
#include "ReportValue.h"

#include "Decimal.h"

#include <QDateTime>
#include <cmath>

namespace {
const QDate kSerialOrigin(1899, 12, 30);

std::optional<Decimal> parseNumber(const QString& text)
{
    return Decimal::parse(text.trimmed(), true);
}

QString yesNo(const QString& content)
{
    const QString t = content.trimmed().toLower();
    // Only these words and a number equal to zero mean no; other content, even an unknown word,
    // counts as yes.
    if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("falso"))
        return QStringLiteral("No");
    if (const auto n = parseNumber(t)) return n->isZero() ? QStringLiteral("No") : QStringLiteral("Si");
    return QStringLiteral("Si");
}
} // namespace

double dateSerial(const QDateTime& when)
{
    const qint64 days = kSerialOrigin.daysTo(when.date());
    const double fraction = when.time().isValid() ? when.time().msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return double(days) + fraction;
}

QDate dateFromSerial(double serial)
{
    // floor() rather than a plain cast keeps times before the origin on their own day: -0.25 gives
    // -1, which is 29/12/1899.
    return kSerialOrigin.addDays(qint64(std::floor(serial)));
}

std::optional<QDate> parseReportDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (const char* pattern : {"dd/MM/yyyy", "yyyy-MM-dd"}) {
        // Ten characters cover either pattern, so a time after the date is ignored.
        const QDate d = QDate::fromString(t.left(10), QLatin1String(pattern));
        if (d.isValid()) return d;
    }
    if (const auto n = parseNumber(t)) return dateFromSerial(n->toDouble());
    return std::nullopt;
}

namespace {
// A number with at least `decimals` decimals and up to `maxDecimals`, the zeros beyond `decimals` dropped.
QString numberText(const Decimal& n, int decimals, int maxDecimals)
{
    if (maxDecimals <= decimals) return n.toDisplayString(decimals);
    QString t = n.toDisplayString(maxDecimals);
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma < 0) return t;
    qsizetype end = t.size();
    // With 2 decimals and a maximum of 4, "1,2500" loses two zeros and stops at "1,25".
    while (end > comma + 1 + decimals && t.at(end - 1) == QLatin1Char('0'))
        --end;
    if (end == comma + 1) end = comma; // no decimals left: no comma either
    return t.left(end);
}
} // namespace

QString formatReportValue(const ReportValue& value, ValueFormat format, int decimals, int maxDecimals)
{
    const QString& c = value.content;
    if (c.isEmpty()) return {};
    switch (format) {
    case ValueFormat::Text:
        // A date or boolean shown as plain text still gets its readable form.
        if (value.type == LL_DATE) return formatReportValue(value, ValueFormat::Date);
        if (value.type == LL_BOOLEAN) return yesNo(c);
        return c;
    case ValueFormat::Number:
        if (const auto n = parseNumber(c)) return numberText(*n, decimals, maxDecimals);
        return c;
    case ValueFormat::Euro:
        if (const auto n = parseNumber(c))
            return QStringLiteral("€ ") + numberText(*n, decimals, maxDecimals);
        return c;
    case ValueFormat::Date:
        if (const auto d = parseReportDate(c)) return d->toString(QStringLiteral("dd/MM/yyyy"));
        return c;
    case ValueFormat::YesNo:
        return yesNo(c);
    }
    return c;
}
