#include "Decimal.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {
using Wide = __int128;

constexpr qint64 kRawMax = std::numeric_limits<qint64>::max();
constexpr qint64 kRawMin = std::numeric_limits<qint64>::min();

constexpr qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// n / d rounded half to even; d is not zero.
Wide divideHalfEven(Wide n, Wide d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Wide q = n / d;
    const Wide r = n % d;
    const Wide twice = 2 * (r < 0 ? -r : r);
    if (twice > d || (twice == d && q % 2 != 0)) q += n < 0 ? -1 : 1;
    return q;
}

// Keeps results that leave the 64-bit range at its ends instead of wrapping round.
qint64 saturate(Wide v)
{
    if (v > kRawMax) return kRawMax;
    if (v < kRawMin) return kRawMin;
    return static_cast<qint64>(v);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A decimal number given as its digits: the raw units (5 decimals) rounded half to even, or
// nullopt when the whole part does not fit.
std::optional<qint64> rawFromDigits(bool negative, QStringView whole, QStringView fraction)
{
    while (!whole.isEmpty() && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    // 92 233 720 368 547,75807 is the largest value: 14 whole digits at most.
    if (whole.size() > 14) return std::nullopt;
    Wide units = 0;
    for (QChar c : whole)
        units = units * 10 + (c.unicode() - '0');
    for (int i = 0; i < Decimal::kScale; ++i)
        units = units * 10 + (i < fraction.size() ? fraction[i].unicode() - '0' : 0);

    // The digits past the fifth decide the rounding: above half, half, or below half.
    if (fraction.size() > Decimal::kScale) {
        const int first = fraction[Decimal::kScale].unicode() - '0';
        bool restNonZero = false;
        for (QChar c : fraction.mid(Decimal::kScale + 1))
            if (c != QLatin1Char('0')) restNonZero = true;
        if (first > 5 || (first == 5 && (restNonZero || units % 2 != 0))) ++units;
    }
    if (negative) units = -units;
    if (units > kRawMax || units < kRawMin) return std::nullopt;
    return static_cast<qint64>(units);
}

QString digitsWithComma(qint64 raw, int decimals, bool grouping, QChar separator)
{
    const Wide scaled = divideHalfEven(raw, pow10(Decimal::kScale - decimals));
    Wide magnitude = scaled < 0 ? -scaled : scaled;
    const Wide unit = pow10(decimals);
    Wide whole = magnitude / unit;
    const Wide fraction = magnitude % unit;

    QString wholeText;
    do {
        wholeText.prepend(QChar(u'0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    if (grouping)
        for (qsizetype i = wholeText.size() - 3; i > 0; i -= 3)
            wholeText.insert(i, QLatin1Char('.'));

    QString text = scaled < 0 ? QStringLiteral("-") + wholeText : wholeText;
    if (decimals > 0)
        text += separator +
                QStringLiteral("%1").arg(static_cast<qint64>(fraction), decimals, 10, QLatin1Char('0'));
    return text;
}

int clampDecimals(int decimals)
{
    return qBound(0, decimals, Decimal::kScale);
}

// By name for queued signals, and convertible so generic code (sorting, display) can read it.
[[maybe_unused]] const bool kRegistered = [] {
    qRegisterMetaType<Decimal>("Decimal");
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.toString(); });
    return true;
}();
} // namespace

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value)) return {};
    // The shortest text that reads back as the same double: 0.1 is "0.1", not 0.1000000000000000055...
    const QString text = QString::number(value, 'e', QLocale::FloatingPointShortest);
    const qsizetype ePos = text.indexOf(QLatin1Char('e'));
    const int exponent = text.mid(ePos + 1).toInt();
    QString mantissa = text.left(ePos);
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative) mantissa.remove(0, 1);
    mantissa.remove(QLatin1Char('.')); // d.ddd: the point sits after the first digit

    // Place the point: exponent + 1 digits belong to the whole part.
    const int wholeDigits = exponent + 1;
    QString whole, fraction;
    if (wholeDigits <= 0) {
        fraction = QString(-wholeDigits, QLatin1Char('0')) + mantissa;
    } else if (wholeDigits >= mantissa.size()) {
        whole = mantissa + QString(wholeDigits - mantissa.size(), QLatin1Char('0'));
    } else {
        whole = mantissa.left(wholeDigits);
        fraction = mantissa.mid(wholeDigits);
    }
    if (const auto raw = rawFromDigits(negative, whole, fraction)) return fromRaw(*raw);
    return fromRaw(negative ? kRawMin : kRawMax);
}

std::optional<Decimal> Decimal::parse(const QString& text, bool acceptDot)
{
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+'))) {
        negative = s.front() == QLatin1Char('-');
        s = s.mid(1);
    }
    qsizetype point = s.indexOf(QLatin1Char(','));
    if (point < 0 && acceptDot) point = s.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? s : s.left(point);
    const QStringView fraction = point < 0 ? QStringView() : s.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    for (QStringView part : {whole, fraction})
        for (QChar c : part)
            if (!isAsciiDigit(c)) return std::nullopt;
    if (const auto raw = rawFromDigits(negative, whole, fraction)) return fromRaw(*raw);
    return std::nullopt;
}

std::optional<Decimal> Decimal::fromVariant(const QVariant& value)
{
    if (value.isNull()) return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (!ok || v > kRawMax / kOne || v < kRawMin / kOne) return std::nullopt;
        return fromInt(v);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Out of range is refused rather than stored as the end of the range.
        if (!std::isfinite(v) || v > double(kRawMax / kOne) || v < double(kRawMin / kOne))
            return std::nullopt;
        return fromDouble(v);
    }
    case QMetaType::QString:
        return parse(value.toString());
    default:
        if (value.metaType() == QMetaType::fromType<Decimal>()) return value.value<Decimal>();
        return std::nullopt;
    }
}

Decimal Decimal::rounded(int decimals) const
{
    const qint64 step = pow10(kScale - clampDecimals(decimals));
    return fromRaw(saturate(divideHalfEven(m_raw, step) * step));
}

QString Decimal::toString(int decimals) const
{
    return digitsWithComma(m_raw, clampDecimals(decimals), false, QLatin1Char(','));
}

QString Decimal::toShortString() const
{
    QString text = toString(kScale);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(','))) text.chop(1);
    return text;
}

QString Decimal::toPlainString(int decimals) const
{
    return digitsWithComma(m_raw, clampDecimals(decimals), false, QLatin1Char('.'));
}

QString Decimal::toDisplayString(int decimals) const
{
    return digitsWithComma(m_raw, clampDecimals(decimals), true, QLatin1Char(','));
}

Decimal Decimal::operator-() const
{
    return fromRaw(saturate(-static_cast<Wide>(m_raw)));
}

Decimal Decimal::operator+(Decimal o) const
{
    return fromRaw(saturate(static_cast<Wide>(m_raw) + o.m_raw));
}

Decimal Decimal::operator-(Decimal o) const
{
    return fromRaw(saturate(static_cast<Wide>(m_raw) - o.m_raw));
}

Decimal Decimal::operator*(Decimal o) const
{
    return fromRaw(saturate(divideHalfEven(static_cast<Wide>(m_raw) * o.m_raw, kOne)));
}

namespace {
std::optional<Decimal> inRange(Wide units)
{
    if (units > kRawMax || units < kRawMin) return std::nullopt;
    return Decimal::fromRaw(static_cast<qint64>(units));
}
} // namespace

std::optional<Decimal> Decimal::checkedAdd(Decimal a, Decimal b)
{
    return inRange(static_cast<Wide>(a.m_raw) + b.m_raw);
}

std::optional<Decimal> Decimal::checkedSubtract(Decimal a, Decimal b)
{
    return inRange(static_cast<Wide>(a.m_raw) - b.m_raw);
}

std::optional<Decimal> Decimal::checkedMultiply(Decimal a, Decimal b)
{
    return inRange(divideHalfEven(static_cast<Wide>(a.m_raw) * b.m_raw, kOne));
}

namespace {
// a × b / c in units, rounded once to `decimals`; 0 when c is zero. Never past 128 bits: |a × b| and so
// |a × b / c| stay under 2^126.
Wide mulDivUnits(qint64 a, qint64 b, qint64 c, int decimals)
{
    if (c == 0) return 0;
    // a.raw × b.raw / c.raw is already in units; dividing once more by the step rounds only once.
    const qint64 step = pow10(Decimal::kScale - clampDecimals(decimals));
    return divideHalfEven(static_cast<Wide>(a) * b, static_cast<Wide>(c) * step) * step;
}
} // namespace

Decimal Decimal::mulDiv(Decimal a, Decimal b, Decimal c, int decimals)
{
    return fromRaw(saturate(mulDivUnits(a.m_raw, b.m_raw, c.m_raw, decimals)));
}

std::optional<Decimal> Decimal::checkedMulDiv(Decimal a, Decimal b, Decimal c, int decimals)
{
    return inRange(mulDivUnits(a.m_raw, b.m_raw, c.m_raw, decimals));
}

Decimal Decimal::mulDivByProduct(Decimal a, Decimal b, Decimal c, Decimal d)
{
    // In units: a.raw × b.raw × kOne / (c.raw × d.raw), one quotient of 128-bit integers.
    const Wide den = static_cast<Wide>(c.m_raw) * d.m_raw;
    if (den == 0) return {};
    const Wide ab = static_cast<Wide>(a.m_raw) * b.m_raw;
    constexpr Wide limit = (Wide(1) << 126) / kOne;
    if (ab > limit || ab < -limit) return fromRaw((ab < 0) == (den < 0) ? kRawMax : kRawMin);
    return fromRaw(saturate(divideHalfEven(ab * kOne, den)));
}

Decimal Decimal::operator/(Decimal o) const
{
    if (o.m_raw == 0) return {};
    return fromRaw(saturate(divideHalfEven(static_cast<Wide>(m_raw) * kOne, o.m_raw)));
}
