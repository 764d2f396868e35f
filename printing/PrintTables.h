// The tables of the print database, declared once as data: their columns in writing order, the type of
// each column and the conversions the writers apply on the way in.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

enum class PrintType {
    Text,     // TEXT
    Long,     // INTEGER
    Double,   // REAL
    Currency, // INTEGER in units of 1/100000 euro; published as text
    Date,     // TEXT yyyy-MM-dd (yyyy-MM-dd HH:mm:ss with a time)
    Bool,     // INTEGER 0/1
};

// What a column does with a value that is not plainly stored.
enum class PrintPolicy {
    Normal,          // a value that does not convert fails the row
    NullWhenInvalid, // a value that is no valid date leaves the column empty
    AlwaysEmpty,     // never stored, whatever the caller passes
};

struct PrintColumn
{
    QString name;
    PrintType type = PrintType::Text;
    int decimals = -1; // Double and Currency: rounded half to even to this many decimals; -1 as passed
    PrintPolicy policy = PrintPolicy::Normal;
};

struct PrintTable
{
    QString name;
    QString prefix; // the report prefix; empty for the tables no report uses
    std::vector<PrintColumn> columns;
    bool skipUnconvertible = false; // a value that does not convert leaves its column empty

    const PrintColumn* column(const QString& name) const; // case-insensitive
    QString createStatement() const;
    QString insertStatement() const;
};

// Every print table, the header table first.
const std::vector<PrintTable>& printTables();
const PrintTable* printTable(const QString& name); // case-insensitive; nullptr when unknown
