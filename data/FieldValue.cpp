/*
 * Converts field values between the form a table column stores and the form the program works
 * with, choosing the conversion by field type. Amounts are stored as raw integer units, quantities
 * and percentages as doubles rounded through Decimal, dates as ISO text. Reading turns a number or
 * date it can't interpret into null. Writing keeps two outcomes apart: an optional holding a null
 * QVariant stores null, while nullopt means the value was refused.
 */
#include "FieldValue.h"

#include "Decimal.h"
#include "Scrambler.h"

#include <QDate>
#include <QDateTime>

namespace {
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

bool isEmptyValue(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Rounds in Decimal, on the double's shortest text, so binary noise goes: 0.30000000000000004
// comes back as 0.3. Text that isn't a number gives null, not 0.
QVariant roundedReal(const QVariant& stored, int decimals)
{
    bool ok = false;
    const double d = stored.toDouble(&ok);
    if (!ok) return {};
    return Decimal::fromDouble(d).rounded(decimals).toDouble();
}
} // namespace

QVariant fieldFromStorage(FieldType type, const QVariant& stored)
{
    if (stored.isNull()) return {};
    switch (type) {
    case FieldType::Key:
    case FieldType::Ref:
    case FieldType::Long:
        return stored.toLongLong();
    case FieldType::Text:
    case FieldType::Memo:
        return stored.typeId() == QMetaType::QByteArray ? fnStoredText(stored.toByteArray())
                                                        : stored.toString();
    case FieldType::Quantity:
        return roundedReal(stored, 3);
    case FieldType::Percent:
        return roundedReal(stored, 5);
    case FieldType::Currency:
        return QVariant::fromValue(fnStoredAmount(stored));
    case FieldType::Date: {
        // The first ten characters are the date, so a stored "2024-03-05 10:20:00" still reads as
        // 2024-03-05.
        const QDate d = QDate::fromString(stored.toString().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        const QString text = stored.toString();
        QDateTime dt = QDateTime::fromString(text, kDateTimeFormat);
        // Text that doesn't match the full format falls back to midnight of its leading date.
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Bool:
        return stored.toLongLong() != 0;
    }
    return stored;
}

std::optional<QVariant> fieldToStorage(FieldType type, const QVariant& value)
{
    // Handled before the empty check so that blank text is kept as it is; for the other types
    // blank means null.
    if (type == FieldType::Text || type == FieldType::Memo)
        return value.isNull() ? QVariant() : QVariant(value.toString());
    if (isEmptyValue(value)) return QVariant();
    bool ok = false;
    switch (type) {
    case FieldType::Key:
    case FieldType::Ref:
    case FieldType::Long: {
        const qint64 n = value.toLongLong(&ok);
        if (!ok) return std::nullopt;
        return QVariant(n);
    }
    case FieldType::Quantity:
    case FieldType::Percent: {
        // Text is parsed with a decimal comma: "12,3465" as a quantity is a tie at 3 decimals and
        // goes to the even 12.346.
        const std::optional<Decimal> d = Decimal::fromVariant(value);
        if (!d) return std::nullopt;
        return QVariant(d->rounded(type == FieldType::Quantity ? 3 : 5).toDouble());
    }
    case FieldType::Currency: {
        const std::optional<Decimal> d = Decimal::fromVariant(value);
        if (!d) return std::nullopt;
        // Raw units of 1/100000: 1234,56 is stored as 123456000.
        return QVariant(d->raw());
    }
    case FieldType::Date: {
        const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (!d.isValid()) return std::nullopt;
        return QVariant(d.toString(Qt::ISODate));
    }
    case FieldType::DateTime: {
        QDateTime dt = value.toDateTime();
        if (!dt.isValid() && value.typeId() == QMetaType::QDate) dt = QDateTime(value.toDate(), QTime(0, 0));
        if (!dt.isValid()) return std::nullopt;
        return QVariant(dt.toString(kDateTimeFormat));
    }
    case FieldType::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return value;
}

Decimal fnStoredQuantity(Decimal quantity)
{
    return quantity.rounded(3);
}

Decimal fnStoredAmount(const QVariant& stored)
{
    return stored.isNull() ? Decimal() : Decimal::fromRaw(stored.toLongLong());
}

// Null and unreadable text both give 0 here, where roundedReal gives null for the latter.
Decimal fnStoredReal(const QVariant& stored, int decimals)
{
    return stored.isNull() ? Decimal() : Decimal::fromDouble(stored.toDouble()).rounded(decimals);
}
