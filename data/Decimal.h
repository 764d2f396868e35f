// Exact money and quantities: a 64-bit fixed-point number with 5 decimals, 128-bit intermediates,
// and rounding half to even. Never a double for an amount.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

class Decimal
{
public:
    static constexpr int kScale = 5;
    static constexpr qint64 kOne = 100000;

    constexpr Decimal() = default;
    // From units of 1/100000 (the archive's storage of cur...E fields).
    static constexpr Decimal fromRaw(qint64 units)
    {
        Decimal d;
        d.m_raw = units;
        return d;
    }
    static constexpr Decimal fromInt(qint64 value) { return fromRaw(value * kOne); }
    // The nearest value with 5 decimals, half to even on the shortest decimal text of the double
    // (for REAL quantities and percentages read from the archive).
    static Decimal fromDouble(double value);
    // Parses "1234,56", "-0,5", "12" (Italian form: decimal comma, no grouping); with acceptDot a "."
    // is also taken as the decimal separator when no comma is present. More than 5 decimals are
    // rounded half to even. nullopt for anything else.
    static std::optional<Decimal> parse(const QString& text, bool acceptDot = false);
    // From a QVariant: a Decimal, an integer, a double, or a text in the Italian form; nullopt otherwise.
    static std::optional<Decimal> fromVariant(const QVariant& value);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / kOne; }
    bool isZero() const { return m_raw == 0; }

    // Rounded half to even to 0..5 decimals.
    Decimal rounded(int decimals) const;
    // The text with exactly `decimals` decimals (rounded half to even), decimal comma, no grouping.
    QString toString(int decimals = kScale) const;
    // The shortest text of the value: decimal comma, no grouping, no trailing zeros ("10,4", "0", "-3").
    QString toShortString() const;
    // The text with "." as decimal separator (for files and peers that want it).
    QString toPlainString(int decimals = kScale) const;
    // Italian display form with grouping: "1.234,56".
    QString toDisplayString(int decimals = 2) const;

    // The operators keep a result that leaves the range at its end instead of wrapping round; code that
    // must refuse such a result uses the checked forms below.
    Decimal operator-() const;
    Decimal operator+(Decimal o) const;
    Decimal operator-(Decimal o) const;
    // Products and quotients are rounded half to even to 5 decimals.
    Decimal operator*(Decimal o) const;
    Decimal operator/(Decimal o) const; // division by zero gives 0
    Decimal& operator+=(Decimal o) { return *this = *this + o; }
    Decimal& operator-=(Decimal o) { return *this = *this - o; }
    // The sum, difference and product (rounded as operator*), or nullopt when it leaves the range.
    static std::optional<Decimal> checkedAdd(Decimal a, Decimal b);
    static std::optional<Decimal> checkedSubtract(Decimal a, Decimal b);
    static std::optional<Decimal> checkedMultiply(Decimal a, Decimal b);
    // a × b / c with a single rounding, half to even, to 0..5 decimals (percentages, pro rata);
    // c zero gives 0.
    static Decimal mulDiv(Decimal a, Decimal b, Decimal c, int decimals = kScale);
    // The same, or nullopt when the result leaves the range.
    static std::optional<Decimal> checkedMulDiv(Decimal a, Decimal b, Decimal c, int decimals = kScale);
    // a × b / (c × d) with a single rounding, half to even, to 5 decimals (an amount taken back through
    // two percentages at once); c × d zero gives 0, a result out of the range its end.
    static Decimal mulDivByProduct(Decimal a, Decimal b, Decimal c, Decimal d);
    constexpr auto operator<=>(const Decimal&) const = default;

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Decimal)
