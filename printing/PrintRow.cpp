/*
 * Gathers the values of one row by column name and places them in the table's column order. Misuse
 * does not interrupt the caller: it is logged, and the first fault is kept for isValid() and
 * error().
 */
#include "PrintRow.h"

#include <QDebug>

PrintRow::PrintRow(const QString& table) : m_table(printTable(table))
{
    // One null for each column up front, so that set() can write by index.
    if (m_table)
        m_values = QVariantList(qsizetype(m_table->columns.size()));
    else
        refuse(QStringLiteral("no print table %1").arg(table));
}

PrintRow& PrintRow::set(const QString& column, const QVariant& value)
{
    // The constructor has already recorded the unknown table, so a chain of set() calls simply
    // runs through.
    if (!m_table) return *this;
    for (std::size_t i = 0; i < m_table->columns.size(); ++i) {
        if (m_table->columns[i].name.compare(column, Qt::CaseInsensitive) == 0) {
            m_values[qsizetype(i)] = value;
            return *this;
        }
    }
    refuse(QStringLiteral("print table %1 has no column %2").arg(m_table->name, column));
    return *this;
}

void PrintRow::refuse(const QString& why)
{
    // Logged where it happens: a report that merely came out short would hide it.
    qCritical().noquote() << "PrintRow:" << why;
    if (m_error.isEmpty()) m_error = why;
}
