#include "CercaQuery.h"

#include "Schema.h"
#include "SqlLike.h"

namespace {

// Only tables and fields of the archive layout reach the query's text.
bool isArchiveField(const QString& table, const QString& field)
{
    const TableDef* t = archiveTable(table);
    return t && isSqlIdentifier(table) && isSqlIdentifier(field) && t->field(field);
}

} // namespace

std::optional<QVariant> fnCercaValue(QString& text, short valType)
{
    text = text.trimmed();
    if (valType == vtLong) {
        // The number the text begins with: "12abc" searches 12.
        int digits = 0;
        while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
            ++digits;
        bool ok = false;
        const qint64 n = text.left(digits).toLongLong(&ok);
        text = QString::number(ok ? n : 0);
        if (!ok || n == 0 || n > std::numeric_limits<qint32>::max()) return std::nullopt;
        return QVariant(n);
    }
    if (text.isEmpty()) return std::nullopt;
    return QVariant(text);
}

std::optional<qint64> fnCercaFind(const QSqlDatabase& db, const CercaTarget& t, const QVariant& value)
{
    if (!isArchiveField(t.searchTable, t.mainField) || !isArchiveField(t.searchTable, t.searchField))
        return std::nullopt;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(t.mainField, t.searchTable);
    QVariant bound = value;
    if (t.valType == vtString) {
        sql += sqlLikeCondition(t.searchField);
        bound = sqlLikePrefix(value.toString());
    } else {
        sql += t.searchField + QStringLiteral(" = ?");
    }
    sql += QStringLiteral(" ORDER BY %1, %2 LIMIT 1").arg(t.searchField, t.mainField);
    QSqlQuery q = sqlExec(db, sql, {bound});
    if (!q.isActive() || !q.next()) return std::nullopt;
    bool ok = false;
    const qint64 id = q.value(0).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return id;
}
