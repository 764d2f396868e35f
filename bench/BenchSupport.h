// What the benchmarks share: the resident memory, elapsed times and the bulk insert of generated rows.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

// Resident memory of the process, in kB.
inline long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLong() * 4 : 0;
}

inline double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// "INSERT INTO table VALUES (?, ...)" with one value for each of the table's columns.
inline QString insertSql(const QString& table, int columns)
{
    QStringList marks;
    for (int c = 0; c < columns; ++c)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(',')));
}

// "INSERT INTO table (columns) VALUES (?, ...)".
inline QString insertSql(const QString& table, const QStringList& columns)
{
    return insertSql(table + QStringLiteral(" (%1)").arg(columns.join(QLatin1Char(','))),
                     int(columns.size()));
}

// Inserts rows made by row(i) for i in 1..n through one prepared statement.
template <typename RowFn> void fill(QSqlDatabase& db, const QString& sql, int n, RowFn row)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (int i = 1; i <= n; ++i) {
        const QVariantList values = row(i);
        for (int c = 0; c < values.size(); ++c)
            q.bindValue(c, values.at(c));
        q.exec();
    }
}
