/*
 * Runs a query and turns its rows into list items, building each text from the named fields and
 * taking the value from the key field. The filter is applied here, row by row, after the database
 * has answered, so the SQL text needs no change for it. Errors can come from starting the query or
 * from stepping through it, and both are returned.
 */
#include "ListItems.h"

#include <QLocale>
#include <QSqlRecord>

namespace {
// A field value as the lists show it: numbers in the Italian form, nothing for a missing value.
QString fieldText(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) {
        QLocale italian(QLocale::Italian);
        italian.setNumberOptions(QLocale::OmitGroupSeparator);
        // Five decimals, then the trailing zeros go: 12.5 becomes "12,50000" and then "12,5". The
        // decimal sign stops the loop, so 100 ends as "100," and then "100".
        QString s = italian.toString(v.toDouble(), 'f', 5);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(italian.decimalPoint())) s.chop(italian.decimalPoint().size());
        return s;
    }
    return v.toString();
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // A null matches nothing, not even another null, as in SQL.
    if (a.isNull() || b.isNull()) return false;
    // Comparing as text lets a numeric 5 match the string "5".
    return a == b || a.toString() == b.toString();
}
} // namespace

DbError fnReadListItems(QList<ListItem>* items, const QSqlDatabase& db, const QString& sql,
                        const QVariantList& values, const QString& sIDField, const QString& sFields,
                        const QString& sFilterField, const QVariant& vFilterValue)
{
    DbError error = DbError::None;
    QSqlQuery q = sqlExec(db, sql, values, &error);
    if (error != DbError::None) return error;
    const QStringList fields = sFields.split(QLatin1Char('&'));
    while (q.next()) {
        const QSqlRecord row = q.record();
        if (!sFilterField.isEmpty() && !sameValue(row.value(sFilterField), vFilterValue)) continue;
        QString text = fieldText(row.value(fields.first()));
        for (int f = 1; f < fields.size(); ++f) {
            // A skipped name still counts as a position: "a&&c" gives "first [third]", with no
            // blank-joined second part.
            if (fields[f].isEmpty()) continue;
            const QString value = fieldText(row.value(fields[f]));
            text += f == 1 ? QLatin1Char(' ') + value : QStringLiteral(" [") + value + QLatin1Char(']');
        }
        items->append({text, row.value(sIDField).toLongLong()});
    }
    // next() returns false both at the end of the rows and on a failure; only the error tells them
    // apart.
    if (q.lastError().isValid()) return Archive::classify(q.lastError());
    return DbError::None;
}
