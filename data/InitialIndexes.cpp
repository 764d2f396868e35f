#include "InitialIndexes.h"

#include "Archive.h"
#include "NameInitial.h"
#include "Schema.h"
#include "SqlLike.h"

const std::vector<InitialIndex>& initialIndexes()
{
    static const std::vector<InitialIndex> indexes{
        // The article window's letter filter in each of its orders (none is the key's).
        {QStringLiteral("tblArticoli"), QStringLiteral("sDescrizione"), QString()},
        {QStringLiteral("tblArticoli"), QStringLiteral("sDescrizione"), QStringLiteral("sCodInterno")},
        {QStringLiteral("tblArticoli"), QStringLiteral("sDescrizione"), QStringLiteral("sDescrizione")},
        // The parties by initial: the register by key, the address book and the recipient picker by name.
        {QStringLiteral("tblAnagrafiche"), QStringLiteral("sCognomeRS"), QString()},
        {QStringLiteral("tblAnagrafiche"), QStringLiteral("sCognomeRS"), QStringLiteral("sCognomeRS")}};
    return indexes;
}

namespace {
QString keyOf(const InitialIndex& index)
{
    const TableDef* table = archiveTable(index.table);
    return table ? table->keyField : QString();
}

QString statement(const InitialIndex& index, const QString& create)
{
    QStringList columns{sqlNameInitial(index.nameField)};
    if (!index.orderField.isEmpty()) columns << sqlSortTerm(index.table, index.orderField);
    columns << keyOf(index);
    return QStringLiteral("%1 %2 ON %3 (%4)")
        .arg(create, initialIndexName(index), index.table, columns.join(QStringLiteral(", ")));
}
} // namespace

QString initialIndexName(const InitialIndex& index)
{
    return QStringLiteral("Initial_%1_%2")
        .arg(index.table, index.orderField.isEmpty() ? keyOf(index) : index.orderField);
}

QString initialIndexDDL(const InitialIndex& index)
{
    return statement(index, QStringLiteral("CREATE INDEX IF NOT EXISTS"));
}

QStringList initialIndexStatements(const QSqlDatabase& db, const InitialIndex& index)
{
    // The engine keeps the statement that made an index as it was written, but for IF NOT EXISTS.
    const QString stored =
        sqlScalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"),
                  {initialIndexName(index)})
            .toString();
    if (stored == statement(index, QStringLiteral("CREATE INDEX"))) return {};
    QStringList statements;
    if (!stored.isEmpty()) statements << QStringLiteral("DROP INDEX %1").arg(initialIndexName(index));
    return statements << initialIndexDDL(index);
}
