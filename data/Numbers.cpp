/*
 * Turns the texts and variants of boxes and fields into numbers through one strict reading,
 * plainNumberText(), which checks sign, digits and grouping and rewrites the text with a decimal
 * dot. fnNumVal() makes a double of it and numDec() an exact Decimal, or nullopt where there is no
 * number. applyPercent() takes two numDec() readings to addPercent(); the public percentage
 * functions on variants differ only in the sign they pass it.
 */
#include "Numbers.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// True for an empty text too, so callers test for emptiness themselves where it matters.
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (!isAsciiDigit(c)) return false;
    return true;
}

// An Italian number text ("-1.234,5", "12,5", "7") rewritten as "-1234.5"; nullopt when it is not
// one. Grouping dots must stand every three digits, so "12.5" is no number (it is not 125 either).
std::optional<QString> plainNumberText(const QString& text)
{
    QStringView s = QStringView(text).trimmed();
    QString sign;
    // Only one sign is taken off, and a blank after it is not: "- 5" fails later as a non-digit.
    if (!s.isEmpty() && (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+'))) {
        if (s.front() == QLatin1Char('-')) sign = QStringLiteral("-");
        s = s.mid(1);
    }
    // The first comma splits the text; a second one stays in the fraction and fails the digit
    // check there.
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    const QStringView whole = comma < 0 ? s : s.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : s.mid(comma + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(fraction)) return std::nullopt;

    const auto groups = whole.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        // A whole part without dots may have any length; with dots, "1234.567" fails because its
        // first group has four digits.
        const bool sizeOk = groups.size() == 1 || (i == 0 ? g.size() >= 1 && g.size() <= 3 : g.size() == 3);
        if (!sizeOk || !allDigits(g)) return std::nullopt;
    }
    QString plain = sign;
    for (QStringView g : groups)
        plain += g;
    // "12," gives "12" and ",5" gives ".5"; only a text without digits on either side was turned
    // away above.
    if (!fraction.isEmpty()) plain += QLatin1Char('.') + fraction.toString();
    return plain;
}

bool isText(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<QString>();
}

std::optional<Decimal> numDec(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    if (!isText(v)) return Decimal::fromVariant(v);
    const auto plain = plainNumberText(v.toString());
    if (!plain) return std::nullopt;
    return Decimal::parse(*plain, true);
}

// The percentage step of the text and field adapters: empty values by the shared rules, "E" for 5 decimals.
Decimal applyPercent(const QVariant& v, const QVariant& vPercent, const QString& sValuta, int sign)
{
    const auto value = numDec(v);
    if (!value) return {};
    const auto percent = numDec(vPercent);
    // Returned unrounded: 10,5 with an empty percentage stays 10.5, while a percentage of 0 goes
    // through the rounding and gives 10 in whole numbers.
    if (!percent) return *value;
    const int decimals = sValuta.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0 ? 5 : 0;
    return addPercent(*value, sign > 0 ? *percent : -*percent, decimals);
}
} // namespace

double fnNumVal(const QVariant& v)
{
    if (v.isNull()) return 0;
    if (isText(v)) {
        const auto plain = plainNumberText(v.toString());
        // The rewritten text has a dot, hence the C locale and not the system's.
        return plain ? QLocale::c().toDouble(*plain) : 0;
    }
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toDouble();
    if (v.metaType() == QMetaType::fromType<bool>()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

Decimal fnNumDec(const QVariant& v)
{
    return numDec(v).value_or(Decimal());
}

Decimal addPercent(Decimal value, Decimal percent, int decimals)
{
    const Decimal hundred = Decimal::fromInt(100);
    // Multiplies before it divides, so that only the final result is rounded: 200 at 22 percent is
    // 200 × 122 / 100 = 244.
    return Decimal::mulDiv(value, hundred + percent, hundred, decimals);
}

std::optional<Decimal> checkedAddPercent(Decimal value, Decimal percent, int decimals)
{
    const Decimal hundred = Decimal::fromInt(100);
    return Decimal::checkedMulDiv(value, hundred + percent, hundred, decimals);
}

Decimal fnAddIVA(const QVariant& v, const QVariant& vRate, const QString& sValuta)
{
    return applyPercent(v, vRate, sValuta, +1);
}

Decimal fnAddRicarico(const QVariant& v, const QVariant& vMarkup, const QString& sValuta)
{
    return applyPercent(v, vMarkup, sValuta, +1);
}

Decimal fnAddPercent(const QVariant& v, const QVariant& vPercent, const QString& sValuta)
{
    return applyPercent(v, vPercent, sValuta, +1);
}

Decimal fnSubSconto(const QVariant& v, const QVariant& vDiscount, const QString& sValuta)
{
    return applyPercent(v, vDiscount, sValuta, -1);
}

bool fnIsValidTime(const QVariant& vTime)
{
    const QString s = vTime.toString();
    // The length is tested first, so that s[2] and both pairs of digits exist.
    if (s.size() != 5 || (s[2] != QLatin1Char('.') && s[2] != QLatin1Char(':'))) return false;
    if (!allDigits(QStringView(s).left(2)) || !allDigits(QStringView(s).right(2))) return false;
    return QStringView(s).left(2).toInt() <= 23 && QStringView(s).right(2).toInt() <= 59;
}

bool fnIsNumeric(const QString& text)
{
    return plainNumberText(text).has_value();
}
