// The statements a connection runs while a trace lives, each with its values written in, and the engine's
// plan of each: what a test asserts about the reads of a window or a list (no count of a whole table, every
// read an index seek).
#pragma once

#include <QSqlDatabase>
#include <QStringList>

struct sqlite3;

class StatementTrace
{
public:
    explicit StatementTrace(const QSqlDatabase& db);
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // The statements run since the trace began or was last cleared, in order.
    QStringList statements() const { return m_statements; }
    void clear() { m_statements.clear(); }
    // The steps of the engine's plan for each SELECT run ("SEARCH t USING INDEX i (...)", "SCAN t"),
    // each after its statement: "<statement> => <step>".
    QStringList plans() const;
    // The statements that counted every row of table.
    QStringList wholeCounts(const QString& table) const;

private:
    static int record(unsigned type, void* self, void* statement, void* text);

    QSqlDatabase m_db;
    sqlite3* m_engine = nullptr;
    QStringList m_statements;
};
