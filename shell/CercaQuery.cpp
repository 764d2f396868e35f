/*
 * Turns the text typed in a find-by-code dialog into a search value and looks up the key of the
 * first matching row. fnCercaValue comes first: it rewrites the text in place and gives the value
 * that fnCercaFind then takes. Table and field names are written into the SQL text, since SQL
 * cannot bind them, so they are checked against the archive layout before any query is built; the
 * searched value itself is always bound.
 */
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
        // isDigit also accepts the decimal digits of other scripts, so the bound of 128 keeps the
        // scan to 0-9. A sign stops it at once: "-5" has no leading digits and becomes "0" with no
        // value.
        while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
            ++digits;
        bool ok = false;
        const qint64 n = text.left(digits).toLongLong(&ok);
        text = QString::number(ok ? n : 0);
        // The text has already been rewritten when the value is refused: "3000000000" stays as
        // typed but exceeds the 32-bit limit, and "abc" becomes "0".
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
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(t.mainField, t.searchTable);
    const auto first = [&](const QString& condition, const QVariantList& values) -> std::optional<qint64> {
        QSqlQuery q = sqlExec(db, select + condition, values);
        if (!q.isActive() || !q.next()) return std::nullopt;
        bool ok = false;
        const qint64 id = q.value(0).toLongLong(&ok);
        if (!ok) return std::nullopt;
        return id;
    };
    if (t.valType != vtString)
        return first(t.searchField + QStringLiteral(" = ? ORDER BY %1 LIMIT 1").arg(t.mainField), {value});
    // The first match in the field's case-blind order, then by the table's key: each seek of the field's
    // index in turn, the first one holding a match decides.
    const QString text = value.toString();
    // Not null here: isArchiveField has already found this table in the layout.
    const TableDef* table = archiveTable(t.searchTable);
    const QString order =
        sqlOrderBy(t.searchTable, t.searchField + QStringLiteral(", ") +
                                      (table->keyField.isEmpty() ? t.mainField : table->keyField));
    for (const TextSeek& seek : sqlPrefixSeeks(t.searchTable, t.searchField, text)) {
        // Values are bound by position, so the seek's own come first and the text for
        // sqlBeginsWith last, as in the condition below.
        QVariantList values = seek.values;
        values << text;
        const QString condition =
            (seek.condition.isEmpty() ? QString() : seek.condition + QStringLiteral(" AND ")) +
            sqlBeginsWith(t.searchField) + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT 1");
        if (const std::optional<qint64> id = first(condition, values)) return id;
    }
    return std::nullopt;
}
