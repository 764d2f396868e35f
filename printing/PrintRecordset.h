// A table (or query) of the print database read for the report engine: its columns with their declared
// types and its rows as typed values, with a current row that moves as a record set's does.
#pragma once

#include "PrintTables.h"

#include <QSqlDatabase>
#include <QVariant>
#include <vector>

class PrintRecordset
{
public:
    struct Column
    {
        QString name;
        PrintType type;
    };

    // Every row of a print table in table order (orderBy: a column of the table to sort on).
    static PrintRecordset open(const QString& table, const QString& orderBy = {});
    // Rows given directly (tests, and callers that publish something other than a print table).
    PrintRecordset(std::vector<Column> columns, std::vector<QVariantList> rows);
    PrintRecordset() = default;

    int columnCount() const { return int(m_columns.size()); }
    const Column& column(int i) const { return m_columns.at(std::size_t(i)); }
    int recordCount() const { return int(m_rows.size()); }
    int indexOf(const QString& column) const; // case-insensitive; -1 when absent

    void moveFirst() { m_current = 0; }
    void moveNext()
    {
        if (m_current < recordCount()) ++m_current;
    }
    bool eof() const { return m_current >= recordCount(); }
    int position() const { return m_current; }
    // The value of a column of the current row: typed by its column (QDate/QDateTime for dates,
    // Decimal for money, bool for yes/no), a null QVariant for Null, an invalid one without a current row.
    QVariant value(int column) const;

private:
    std::vector<Column> m_columns;
    std::vector<QVariantList> m_rows;
    int m_current = 0;
};
