// One row of a print table filled by column name, so that a value never lands in a column by its
// place in a list. A name the table does not have is a fault of the caller: it is reported at once and
// the writer refuses the whole row.
#pragma once

#include "PrintTables.h"

#include <QVariant>
#include <QVariantList>

class PrintRow
{
public:
    explicit PrintRow(const QString& table); // a print table's name, any case

    // Sets a column's value; a column left unset stays empty. Chains: row.set("ID", id).set(...).
    PrintRow& set(const QString& column, const QVariant& value);

    // False when the table is unknown or a name set was no column of it.
    bool isValid() const { return m_error.isEmpty(); }
    // What was wrong, naming the table and the column; empty when valid.
    const QString& error() const { return m_error; }
    const PrintTable* table() const { return m_table; }
    // The values in the table's column order, as its writer takes them.
    const QVariantList& values() const { return m_values; }

private:
    void refuse(const QString& why);

    const PrintTable* m_table;
    QVariantList m_values;
    QString m_error;
};
