/*
 * Hooks a callback into the SQLite engine behind a Qt connection and keeps the text of each
 * statement it reports; the queries on that list run later, when a test asks. The callback holds a
 * plain pointer to the trace object, so the destructor takes it off again.
 */
#include "StatementTrace.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <sqlite3.h>

StatementTrace::StatementTrace(const QSqlDatabase& db) : m_db(db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is checked before the cast; with another driver m_engine stays null and
    // nothing is recorded.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_engine = *static_cast<sqlite3* const*>(handle.constData());
    if (m_engine)
        sqlite3_trace_v2(
            m_engine, SQLITE_TRACE_STMT,
            [](unsigned type, void* self, void* statement, void* text) {
                return record(type, self, statement, text);
            },
            this);
}

StatementTrace::~StatementTrace()
{
    if (m_engine) sqlite3_trace_v2(m_engine, 0, nullptr, nullptr);
}

int StatementTrace::record(unsigned type, void* self, void* statement, void* text)
{
    auto* trace = static_cast<StatementTrace*>(self);
    if (type != SQLITE_TRACE_STMT) return 0;
    // A trigger's statements come as comments; the statement that fired them is recorded already.
    const char* raw = static_cast<const char*>(text);
    if (raw && raw[0] == '-' && raw[1] == '-') return 0;
    // The expanded text belongs to the caller, hence sqlite3_free(), which accepts null. When the
    // engine cannot expand, the raw text with its placeholders is kept.
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    trace->m_statements << QString::fromUtf8(expanded ? expanded : raw);
    sqlite3_free(expanded);
    return 0;
}

QStringList StatementTrace::plans() const
{
    QStringList out;
    for (const QString& sql : m_statements) {
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) continue;
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) continue;
        // The last column of a plan row holds the readable step.
        while (q.next())
            out << sql + QStringLiteral(" => ") + q.value(q.record().count() - 1).toString();
    }
    return out;
}

QStringList StatementTrace::wholeCounts(const QString& table) const
{
    // Anchored at both ends: "SELECT COUNT(*) FROM t INDEXED BY i" matches, the same count with a
    // WHERE does not.
    const QRegularExpression whole(
        QStringLiteral("^\\s*SELECT\\s+COUNT\\(\\*\\)\\s+FROM\\s+%1(?:\\s+INDEXED\\s+BY\\s+\\w+)?\\s*$")
            .arg(table),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& sql : m_statements)
        if (whole.match(sql).hasMatch()) out << sql;
    return out;
}
