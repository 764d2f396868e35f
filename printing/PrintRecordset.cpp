/*
 * Reads a print table into memory and steps through it by a row index. open() finds the table in
 * the declared list, runs one SELECT and passes each stored value through typed() before keeping
 * it. The declared columns fix the order of the SELECT, so an index means the same column in
 * m_columns and in the rows read.
 */
#include "PrintRecordset.h"

#include "Archive.h"
#include "Decimal.h"
#include "FieldValue.h"
#include "PrintDatabase.h"

#include <QDateTime>
#include <QSqlRecord>

namespace {
QVariant typed(PrintType type, const QVariant& raw)
{
    // Without this a Null would come out of the conversions below as 0, false or an empty text.
    if (raw.isNull()) return QVariant(raw.metaType());
    switch (type) {
    case PrintType::Long:
        return QVariant(raw.toLongLong());
    case PrintType::Double:
        return QVariant(raw.toDouble());
    case PrintType::Currency:
        return QVariant::fromValue(fnStoredAmount(raw));
    case PrintType::Bool:
        return QVariant(raw.toLongLong() != 0);
    case PrintType::Date: {
        const QString t = raw.toString();
        // The length tells the two stored forms apart: "2024-03-05" has 10 characters, "2024-03-05
        // 14:30:00" has 19. Text that does not parse gives an invalid date.
        if (t.size() > 10) return QVariant(QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return QVariant(QDate::fromString(t, Qt::ISODate));
    }
    case PrintType::Text:
        return QVariant(raw.toString());
    }
    return raw;
}

} // namespace

PrintRecordset::PrintRecordset(std::vector<Column> columns, std::vector<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

// A failure gives a set without rows, not an error. An unknown table, a closed database or a wrong
// sort column also leaves the columns empty; a failed query leaves them filled.
PrintRecordset PrintRecordset::open(const QString& tableName, const QString& orderBy)
{
    PrintRecordset rs;
    const PrintTable* table = printTable(tableName);
    QSqlDatabase db = fnOpenPrintDatabase();
    if (!table || !db.isOpen()) return rs;
    if (!orderBy.isEmpty() && !table->column(orderBy)) return rs; // only a column of the table
    QStringList names;
    for (const PrintColumn& c : table->columns) {
        names.append(c.name);
        rs.m_columns.push_back({c.name, c.type});
    }
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(db,
                          QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                              .arg(names.join(QStringLiteral(", ")), table->name,
                                   orderBy.isEmpty() ? QStringLiteral("rowid") : orderBy),
                          {}, &err);
    if (err != DbError::None) return rs;
    while (q.next()) {
        QVariantList row;
        for (std::size_t i = 0; i < rs.m_columns.size(); ++i)
            row.append(typed(rs.m_columns[i].type, q.value(int(i))));
        rs.m_rows.push_back(std::move(row));
    }
    return rs;
}

QVariant PrintRecordset::value(int column) const
{
    if (eof() || column < 0 || column >= columnCount()) return QVariant();
    // QVariantList::value gives an invalid QVariant when a row handed to the constructor is
    // shorter than the columns.
    return m_rows[std::size_t(m_current)].value(column);
}

int PrintRecordset::indexOf(const QString& name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}
