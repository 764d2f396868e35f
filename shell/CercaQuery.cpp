#include "CercaQuery.h"

#include "SqlLike.h"

#include <QRegularExpression>

namespace {

bool isPlainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

std::optional<QVariant> fnCercaValue(QString& text, short valType)
{
    text = text.trimmed();
    if (valType == vtLong) {
        // The number the text begins with: "12abc" searches 12.
        int digits = 0;
        while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128) ++digits;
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
    if (!isPlainName(t.mainField) || !isPlainName(t.searchField) || !isPlainName(t.searchTable))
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
