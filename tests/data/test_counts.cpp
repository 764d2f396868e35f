// The count of a set counts along the narrowest index that serves its condition: a letter's count along
// the index of the initial and the key, not one of the initial and a description; and it still answers,
// with the plain count, when the archive lacks that index or another user drops it after it was planned.
#include "BareShop.h"
#include "InitialIndexes.h"
#include "KeysetQuery.h"
#include "NameInitial.h"
#include "OtherUser.h"
#include "SqlLike.h"

#include <QSqlRecord>

namespace {

const QString kTable = QStringLiteral("tblArticoli");

// The steps of the engine's plan for a count.
QString planOf(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = sqlExec(Archive::archive(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    QStringList steps;
    while (q.next())
        steps << q.value(q.record().count() - 1).toString();
    return steps.join(QStringLiteral("; "));
}

// The rows of the letter M in the order of descriptions, as the article window reads them.
KeysetQuery letterM()
{
    const std::optional<KeysetQuery> query =
        KeysetQuery::planRows(Archive::archive(), kTable, QStringLiteral("IDArticolo"),
                              sqlNameInitial(QStringLiteral("sDescrizione")) + QStringLiteral(" = ?"),
                              QStringLiteral("sDescrizione"), {QStringLiteral("M")});
    return query.value_or(KeysetQuery(kTable, QStringLiteral("IDArticolo"), {}, false));
}

qint64 counted(const KeysetQuery& query)
{
    DbError error = DbError::Other;
    const qint64 n = query.count(Archive::archive(), &error);
    return error == DbError::None ? n : -1;
}

} // namespace

class TestCounts : public QObject
{
    Q_OBJECT

    std::unique_ptr<BareShop> m_shop;

private slots:
    void init()
    {
        m_shop = std::make_unique<BareShop>();
        const QStringList names{"Mela", "mora", "'Mandorla", "Noce", "Øster", "Mango"};
        for (int k = 1; k <= 600; ++k)
            BareShop::run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione) VALUES (?, ?, ?)",
                          {k, QStringLiteral("C%1").arg(k), names.at(k % names.size())});
    }
    void cleanup() { m_shop.reset(); }

    // A letter's count in every order names the index of the initial and the key; the whole table's the
    // engine's own narrow choice, never an index of a text.
    void aCountWalksTheNarrowestIndex()
    {
        const QString letter = QStringLiteral(" WHERE ") + sqlNameInitial(QStringLiteral("sDescrizione")) +
                               QStringLiteral(" = ?");
        const QString sql = sqlCountStatement(Archive::archive(), kTable, letter, {QStringLiteral("M")});
        QVERIFY2(planOf(sql, {QStringLiteral("M")}).contains("INDEX Initial_tblArticoli_IDArticolo "),
                 qPrintable(sql));
        QCOMPARE(counted(letterM()), 400);
        const QString whole = sqlCountStatement(Archive::archive(), kTable, QString());
        const QString step = planOf(whole, {});
        QVERIFY2(step.contains(QLatin1String("COVERING INDEX")), qPrintable(step));
        for (const char* wide : {"sDescrizione", "sCodInterno", "sNote"})
            QVERIFY2(!step.contains(QLatin1String(wide)), qPrintable(step));
        QCOMPARE(sqlScalar(Archive::archive(), whole).toInt(), 600);
    }

    // The start-up may go on without the indexes of the initial: the count answers all the same, and
    // answers when another user drops the index after the count was planned with it.
    void aMissingIndexLeavesThePlainCount()
    {
        const KeysetQuery query = letterM();
        QCOMPARE(counted(query), 400); // planned with the index of the initial and the key
        OtherUser other;
        QVERIFY2(other.exec(QStringLiteral("DROP INDEX Initial_tblArticoli_IDArticolo")),
                 qPrintable(other.lastError()));
        QCOMPARE(counted(query), 400);
        for (const InitialIndex& index : initialIndexes())
            sqlExec(Archive::archive(), QStringLiteral("DROP INDEX IF EXISTS ") + initialIndexName(index));
        QCOMPARE(counted(query), 400);
        QVERIFY(!sqlCountStatement(Archive::archive(), kTable, QStringLiteral(" WHERE sDescrizione = ?"),
                                   {QStringLiteral("Mela")})
                     .contains(QLatin1String("Initial_")));
    }

    // A count reads through a small page cache and without the map, and leaves the connection as it was:
    // the settings it had, the same count again, and a write that still commits.
    void aCountLeavesTheConnectionsSettings()
    {
        const QSqlDatabase db = Archive::archive();
        const QVariant cache = sqlScalar(db, QStringLiteral("PRAGMA cache_size"));
        const QVariant map = sqlScalar(db, QStringLiteral("PRAGMA mmap_size"));
        QVERIFY(cache.toLongLong() != -2000); // the connection's own, larger than the count's
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(counted(letterM()), 400);
            QCOMPARE(sqlScalar(db, QStringLiteral("PRAGMA cache_size")), cache);
            QCOMPARE(sqlScalar(db, QStringLiteral("PRAGMA mmap_size")), map);
        }
        BareShop::run("UPDATE tblArticoli SET sDescrizione = ? WHERE IDArticolo = ?",
                      {QStringLiteral("Noce"), 1});
        QCOMPARE(counted(letterM()), 399);
    }
};

QTEST_GUILESS_MAIN(TestCounts)
#include "test_counts.moc"
