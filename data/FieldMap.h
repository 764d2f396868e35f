// The fields of a struct as one table of the archive holds them, declared once: each field's name and the
// member that holds it, with the field's storage type taken from the archive layout. Reading a row,
// filling a data source's buffer and writing a statement's values all walk the same list.
#pragma once

#include "Decimal.h"
#include "FieldValue.h"
#include "Schema.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace fieldmap {
// A member's value as the program works with it (what a data source holds): an invalid date is null.
inline QVariant toProgram(qint64 v)
{
    return QVariant(v);
}
inline QVariant toProgram(int v)
{
    return QVariant(v);
}
inline QVariant toProgram(const QString& v)
{
    return QVariant(v);
}
inline QVariant toProgram(const QDate& v)
{
    return v.isValid() ? QVariant(v) : QVariant();
}
inline QVariant toProgram(Decimal v)
{
    return QVariant::fromValue(v);
}
inline QVariant toProgram(bool v)
{
    return QVariant(v);
}
inline QVariant toProgram(const std::optional<Decimal>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

// A member from a program value; null reads as 0, empty, invalid or false.
inline void fromProgram(const QVariant& v, qint64& to)
{
    to = v.toLongLong();
}
inline void fromProgram(const QVariant& v, int& to)
{
    to = int(v.toLongLong());
}
inline void fromProgram(const QVariant& v, QString& to)
{
    to = v.toString();
}
inline void fromProgram(const QVariant& v, QDate& to)
{
    to = v.toDate();
}
inline void fromProgram(const QVariant& v, Decimal& to)
{
    // Amounts come as Decimal; quantities and percentages as the double their REAL column reads as.
    if (v.metaType() == QMetaType::fromType<double>())
        to = Decimal::fromDouble(v.toDouble());
    else
        to = v.isNull() ? Decimal() : v.value<Decimal>();
}
inline void fromProgram(const QVariant& v, bool& to)
{
    to = v.toBool();
}
// An optional percentage: null reads as none.
inline void fromProgram(const QVariant& v, std::optional<Decimal>& to)
{
    if (v.isNull()) {
        to.reset();
        return;
    }
    Decimal d;
    fromProgram(v, d);
    to = d;
}
} // namespace fieldmap

template <class S> class FieldMap
{
public:
    using Member = std::variant<qint64 S::*, int S::*, QString S::*, QDate S::*, Decimal S::*, bool S::*,
                                std::optional<Decimal> S::*>;

    struct Field
    {
        QString name;
        Member member;
        FieldType type; // as the layout has it; Text for a name the table lacks (each map's test catches it)
        bool added = false; // one of addedFields(): an archive made before it lacks it until its next start
    };

    FieldMap(const QString& table, std::initializer_list<std::pair<const char*, Member>> fields)
        : m_table(table)
    {
        const TableDef* def = archiveTable(table);
        for (const auto& [name, member] : fields) {
            const QString n = QString::fromLatin1(name);
            const FieldDef* f = def ? def->field(n) : nullptr;
            bool added = false;
            for (const AddedField& a : addedFields())
                added = added || (a.table.compare(table, Qt::CaseInsensitive) == 0 &&
                                  a.field.compare(n, Qt::CaseInsensitive) == 0);
            m_fields.push_back({n, member, f ? f->type : FieldType::Text, added});
        }
    }

    // The map without the added fields that a table of the archive lacks (columns: its record), for the
    // statements that write the table and the readings of its rows.
    template <class Record> FieldMap present(const Record& columns) const
    {
        FieldMap map = *this;
        std::erase_if(map.m_fields,
                      [&columns](const Field& f) { return f.added && !columns.contains(f.name); });
        return map;
    }

    const QString& table() const { return m_table; }
    const std::vector<Field>& fields() const { return m_fields; }

    static QVariant value(const S& s, const Field& f)
    {
        return std::visit([&s](auto member) { return fieldmap::toProgram(s.*member); }, f.member);
    }
    static void setValue(S& s, const Field& f, const QVariant& v)
    {
        std::visit([&s, &v](auto member) { fieldmap::fromProgram(v, s.*member); }, f.member);
    }
    // The program value of the field of that name (case-insensitive); null when the map lacks it.
    QVariant value(const S& s, const QString& name) const
    {
        for (const Field& f : m_fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) return value(s, f);
        return {};
    }

    // Every field from a source of program values (a data source's value(name)).
    template <class Source> void read(S& s, const Source& source) const
    {
        for (const Field& f : m_fields)
            setValue(s, f, source.value(f.name));
    }
    // Every field but the key into a sink of program values (a data source's buffer).
    template <class Sink> void write(const S& s, Sink& sink) const
    {
        for (const Field& f : m_fields)
            if (f.type != FieldType::Key) sink.setValue(f.name, value(s, f));
    }
    // Every field from a row in its stored form (a query's value(name)); a map for a table that may lack
    // an added field is the present() one of the row's record.
    template <class Row> void readStored(S& s, const Row& row) const
    {
        for (const Field& f : m_fields)
            setValue(s, f, fieldFromStorage(f.type, row.value(f.name)));
    }
    // The stored values in the map's order, for the "?" of columns() or assignments().
    QVariantList storedValues(const S& s) const
    {
        QVariantList values;
        values.reserve(qsizetype(m_fields.size()));
        for (const Field& f : m_fields)
            values.append(fieldToStorage(f.type, value(s, f)).value_or(QVariant()));
        return values;
    }

    // The fields' names in the map's order (the columns of fnInsertSql()).
    QStringList names() const
    {
        QStringList n;
        for (const Field& f : m_fields)
            n.append(f.name);
        return n;
    }
    // "a, b, c": the columns of an INSERT, and as many "?, ?, ?" for its values.
    QString columns() const { return names().join(QStringLiteral(", ")); }
    QString placeholders() const
    {
        return QStringList(qsizetype(m_fields.size()), QStringLiteral("?")).join(QStringLiteral(", "));
    }
    // "a = ?, b = ?": the SET list of an UPDATE.
    QString assignments() const { return names().join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?"); }

private:
    QString m_table;
    std::vector<Field> m_fields;
};
