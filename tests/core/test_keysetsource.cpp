// The data source read by keyset, and read by key list: on rows with ties that differ only in case,
// NULLs, accents and both directions, every way of moving gives the rows, places and count that the plain
// ordered query gives, and the source's own writes keep them so.
#include "ArchiveFixture.h"
#include "DataSourceModel.h"
#include "KeysetQuery.h"
#include "mdlDatabase.h"

#include <QHeaderView>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTableView>

namespace {

const QStringList kNames{"ago", "Ago",    "AGO",  "Èrba", "èrba", "erba",
                         "",    "9 viti", "zeta", "Zeta", "[x",   "ı"};

// 120 rows whose descriptions repeat in every case, some NULL, with values that repeat and are NULL.
void makeRows()
{
    makeItemsTable();
    QSqlDatabase db = Archive::archive();
    for (const char* sql :
         {"CREATE INDEX Sort_tblVoci_sDescrizione ON tblVoci (sDescrizione COLLATE NOCASE, IDVoce)",
          "CREATE INDEX Sort_tblVoci_dValore ON tblVoci (dValore, IDVoce)",
          "CREATE INDEX Sort_tblVoci_sDescrizione_dValore ON tblVoci (sDescrizione COLLATE NOCASE, "
          "dValore, IDVoce)"})
        QCOMPARE(sqlExec(db, QString::fromLatin1(sql)).lastError().type(), QSqlError::NoError);
    QRandomGenerator rng(7);
    Transaction tx(db);
    for (int k = 1; k <= 120; ++k) {
        const int pick = rng.bounded(int(kNames.size()) + 1);
        const QVariant name = pick == kNames.size() ? QVariant() : QVariant(kNames.at(pick));
        const QVariant value = rng.bounded(5) == 0 ? QVariant() : QVariant(double(rng.bounded(4)));
        sqlExec(db, "INSERT INTO tblVoci (IDVoce, sDescrizione, dValore, IDGruppo) VALUES (?, ?, ?, ?)",
                {k * 3, name, value, k % 3});
    }
    QVERIFY(tx.commit());
}

// The keys of the plain query, ordered as the source orders them: the order, then the key.
QList<qint64> expectedKeys(const QString& where, const QVariantList& values, const QString& order)
{
    const bool desc = order.endsWith(QLatin1String("DESC"));
    QString sql = QStringLiteral("SELECT IDVoce FROM tblVoci");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + sqlOrderBy(QStringLiteral("tblVoci"), order);
    if (!order.startsWith(QLatin1String("IDVoce")))
        sql += desc ? QStringLiteral(", IDVoce DESC") : QStringLiteral(", IDVoce");
    QList<qint64> keys;
    QSqlQuery q = sqlExec(Archive::archive(), sql, values);
    while (q.next())
        keys << q.value(0).toLongLong();
    return keys;
}

// The two ways a set is read: by keyset on an index, or by the keys read whole when it is bound.
enum class Reader { Keyset, KeyList };
const std::pair<Reader, const char*> kReaders[] = {{Reader::Keyset, "keyset"}, {Reader::KeyList, "key list"}};

// Sets of every table read the way given from the next binding on.
void readBy(Reader reader)
{
    DataSource::setKeysetThreshold(reader == Reader::Keyset ? 0 : 1000000000);
}

void bind(DataSource& ds, const QString& where, const QVariantList& values, const QString& order,
          Reader reader = Reader::Keyset)
{
    readBy(reader);
    ds.setTable(QStringLiteral("tblVoci"), QStringLiteral("IDVoce"));
    QString sql = QStringLiteral("SELECT * FROM tblVoci");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    QVERIFY(fnSetRecordSource(ds, sql, order, values));
    QCOMPARE(ds.isKeyset(), reader == Reader::Keyset);
}

// Each case of a table once per reader.
void addReaderColumn()
{
    QTest::addColumn<Reader>("reader");
}

// A test once per reader.
void readers()
{
    addReaderColumn();
    for (const auto& [reader, by] : kReaders)
        QTest::newRow(by) << reader;
}

// The rows of makeRows() by description in a shown grid of their keys.
struct ShownGrid
{
    explicit ShownGrid(Reader reader = Reader::Keyset)
    {
        makeRows();
        bind(ds, {}, {}, "sDescrizione", reader);
        model.attach(&view);
        view.show();
    }
    TestProgramFolder home; // first: the archive lives in it
    DataSource ds;
    DataSourceModel model{&ds, {{"IDVoce", "Codice"}}};
    QTableView view;
};

// The keys a grid of ShownGrid's model shows, top to bottom.
QList<qint64> gridKeys(const DataSourceModel& model)
{
    QList<qint64> keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys << model.data(model.index(row, 0)).toLongLong();
    return keys;
}

// What another user does to the row shown.
enum class Change { Deleted, RenamedLast, RenamedFirst };
// What the user does next: a button, a find of the row's key, a print.
enum class Action { Next, Previous, Find, Print };

} // namespace

class TestKeysetSource : public QObject
{
    Q_OBJECT

private slots:
    void init() { readBy(Reader::Keyset); }

    void sameRowsAsTheOrderedQuery_data()
    {
        addReaderColumn();
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("narrowE");
        QTest::addColumn<int>("moreE"); // rows added, two in three of them under E
        for (const auto& [reader, by] : kReaders) {
            for (const char* order :
                 {"sDescrizione", "sDescrizione DESC", "IDVoce", "IDVoce DESC", "dValore", "dValore DESC",
                  "sDescrizione, dValore", "sDescrizione DESC, dValore DESC"}) {
                QTest::addRow("%s: %s", by, order)
                    << reader << order << QString() << QVariantList() << false << 0;
                QTest::addRow("%s: %s, one group", by, order)
                    << reader << order << "abs(IDGruppo) = ?" << QVariantList{1} << false << 0;
            }
            // The letter E: the condition compares, the ranges only find.
            const QString e = "casefold(sDescrizione) LIKE 'e%' OR casefold(sDescrizione) LIKE 'è%'";
            QTest::addRow("%s: E by description", by)
                << reader << "sDescrizione" << e << QVariantList() << true << 0;
            QTest::addRow("%s: E by description, back", by)
                << reader << "sDescrizione DESC" << e << QVariantList() << true << 0;
            QTest::addRow("%s: E by key", by) << reader << "IDVoce" << e << QVariantList() << true << 0;
            // Many rows under E: read along the key's index, not through the ranges.
            QTest::addRow("%s: many E by key", by)
                << reader << "IDVoce" << e << QVariantList() << true << 3050;
            QTest::addRow("%s: many E by key, back", by)
                << reader << "IDVoce DESC" << e << QVariantList() << true << 3050;
        }
    }

    void sameRowsAsTheOrderedQuery()
    {
        QFETCH(Reader, reader);
        QFETCH(QString, order);
        QFETCH(QString, where);
        QFETCH(QVariantList, values);
        QFETCH(bool, narrowE);
        QFETCH(int, moreE);
        TestProgramFolder home;
        makeRows();
        if (moreE > 0)
            sqlExec(Archive::archive(),
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO tblVoci (IDVoce, sDescrizione, IDGruppo) SELECT 1000 + i, CASE i % 3 WHEN 0 "
                    "THEN "
                    "'Eva ' || i WHEN 1 THEN 'èrba ' || i ELSE 'zeta ' || i END, 1 FROM n",
                    {moreE});
        const QList<qint64> expected = expectedKeys(where, values, order);
        QVERIFY(expected.size() > 3);
        DataSource ds;
        if (narrowE) ds.setNarrowing("sDescrizione", {{"e", "f"}, {"È", "É"}, {"è", "é"}});
        bind(ds, where, values, order, reader);

        // Forward, then back.
        QList<qint64> forward;
        QVERIFY(ds.moveFirst());
        for (; ds.hasCurrent(); ds.moveNext()) {
            QVERIFY(ds.isPlaceKnown());
            QCOMPARE(ds.currentIndex(), forward.size());
            forward << ds.currentKey();
        }
        QVERIFY(ds.isEOF());
        QCOMPARE(forward, expected);
        QList<qint64> backward;
        QVERIFY(ds.moveLast());
        for (; ds.hasCurrent(); ds.movePrevious())
            backward.prepend(ds.currentKey());
        QVERIFY(ds.isBOF());
        QCOMPARE(backward, expected);
        QCOMPARE(ds.count(), expected.size());
        // Counted past the memory map, the connection maps the file again afterwards.
        QCOMPARE(sqlScalar(Archive::archive(), "PRAGMA mmap_size").toLongLong(), 268435456LL);

        // Jumps: a row by place, a row by key and its place counted, the grid's reads out of order.
        QRandomGenerator rng(3);
        for (int i = 0; i < 20; ++i) {
            const int row = rng.bounded(int(expected.size()));
            QCOMPARE(ds.valueAt(row, "IDVoce").toLongLong(), expected.at(row));
        }
        for (int i = 0; i < 10; ++i) {
            const int row = rng.bounded(int(expected.size()));
            QVERIFY(ds.findLast("IDVoce", expected.at(row)));
            QCOMPARE(ds.currentIndex(), row);
            QCOMPARE(ds.indexOfKey(expected.at(row)), row);
            QVERIFY(ds.moveTo(row / 2));
            QCOMPARE(ds.currentKey(), expected.at(row / 2));
            QVERIFY(ds.moveNext());
            QCOMPARE(ds.currentKey(), expected.at(row / 2 + 1));
        }
        QVERIFY(!ds.findLast("IDVoce", 1)); // no such row: the current one stays
        QCOMPARE(ds.indexOfKey(1), -1);
    }

    void movesStopAtTheEnds_data() { readers(); }

    // The moves at the ends, as the windows' buttons make them.
    void movesStopAtTheEnds()
    {
        QFETCH(Reader, reader);
        TestProgramFolder home;
        makeRows();
        DataSource ds;
        bind(ds, {}, {}, "sDescrizione", reader);
        const QList<qint64> expected = expectedKeys({}, {}, "sDescrizione");
        QVERIFY(fnMoveRecord(ds, 2));
        QCOMPARE(ds.currentKey(), expected.last());
        QVERIFY(fnMoveRecord(ds, 1));
        QCOMPARE(ds.currentKey(), expected.last());
        QCOMPARE(ds.currentIndex(), expected.size() - 1);
        QVERIFY(fnMoveRecord(ds, -2));
        QVERIFY(fnMoveRecord(ds, -1));
        QCOMPARE(ds.currentKey(), expected.first());
        QVERIFY(ds.moveTo(-1));
        QVERIFY(ds.isBOF() && !ds.hasCurrent());
        QVERIFY(ds.moveNext());
        QCOMPARE(ds.currentKey(), expected.first());
        QVERIFY(ds.moveTo(ds.count()));
        QVERIFY(ds.isEOF());
        QVERIFY(ds.movePrevious());
        QCOMPARE(ds.currentKey(), expected.last());

        DataSource empty;
        bind(empty, "abs(IDVoce) < 0", {}, "sDescrizione", reader);
        QVERIFY(empty.isBOF() && empty.isEOF() && !empty.hasCurrent());
        QCOMPARE(empty.count(), 0);
        QCOMPARE(empty.currentIndex(), -1);
        QVERIFY(!fnMoveRecord(empty, 1));
    }

    // The source's own writes: a new row current in its place, an edit that moves the row, deletes that
    // leave the next row (or the last) current, and the count kept.
    void ownWritesKeepPlacesAndCount()
    {
        TestProgramFolder home;
        startAsWriter();
        makeRows();
        DataSource ds;
        bind(ds, {}, {}, "sDescrizione");
        const int rows = ds.count();
        QSignalSpy resets(&ds, &DataSource::rowsReset);

        QCOMPARE(ds.addNew(), DbError::None);
        ds.setValue("sDescrizione", "Bullone");
        QCOMPARE(ds.update(), DbError::None);
        const qint64 added = ds.currentKey();
        QCOMPARE(ds.count(), rows + 1);
        QCOMPARE(ds.currentIndex(), expectedKeys({}, {}, "sDescrizione").indexOf(added));
        QCOMPARE(resets.count(), 1);

        QCOMPARE(ds.edit(), DbError::None);
        ds.setValue("sDescrizione", "zzz");
        QCOMPARE(ds.update(), DbError::None);
        QCOMPARE(ds.currentKey(), added);
        const QList<qint64> before = expectedKeys({}, {}, "sDescrizione");
        QCOMPARE(ds.currentIndex(), before.indexOf(added));
        QCOMPARE(ds.value("sDescrizione").toString(), QStringLiteral("zzz"));

        // The last row deleted: the one before it is current; a middle row: the next one takes its place.
        QVERIFY(ds.moveLast());
        QCOMPARE(ds.deleteCurrent(), DbError::None);
        QCOMPARE(ds.count(), rows);
        QCOMPARE(ds.currentIndex(), rows - 1);
        QCOMPARE(ds.currentKey(), before.at(rows - 1));
        QVERIFY(ds.moveTo(10));
        QCOMPARE(ds.deleteCurrent(), DbError::None);
        QCOMPARE(ds.currentIndex(), 10);
        QCOMPARE(ds.currentKey(), before.at(11));
        QCOMPARE(ds.count(), rows - 1);
    }

    void anotherUsersChanges_data() { readers(); }

    // Another user: a row deleted while shown can be left by moving on, and is gone to an edit; bound
    // again, the source keeps the row shown while it is still there.
    void anotherUsersChanges()
    {
        QFETCH(Reader, reader);
        TestProgramFolder home;
        startAsWriter();
        makeRows();
        DataSource ds;
        bind(ds, {}, {}, "sDescrizione", reader);
        const QList<qint64> expected = expectedKeys({}, {}, "sDescrizione");
        QVERIFY(ds.moveTo(5));
        OtherUser other;
        QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce = ?", {expected.at(5)}));
        QCOMPARE(ds.edit(), DbError::ChangedByOther);
        QVERIFY(ds.moveNext());
        QCOMPARE(ds.currentKey(), expected.at(6));
        QVERIFY(ds.requery());
        QCOMPARE(ds.currentKey(), expected.at(6));
        QCOMPARE(ds.count(), expected.size() - 1);
        QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce = ?", {expected.at(6)}));
        QVERIFY(ds.requery());
        QCOMPARE(ds.currentIndex(), 0);
    }

    // A grid counts where the current row lies only while it shows: a row found by key in a hidden grid
    // is placed once the grid appears.
    void hiddenGridDoesNotCount()
    {
        TestProgramFolder home;
        makeRows();
        DataSource ds;
        bind(ds, {}, {}, "sDescrizione");
        DataSourceModel model(&ds, {{"sDescrizione", "Descrizione"}});
        QTableView view;
        model.attach(&view);
        const QList<qint64> expected = expectedKeys({}, {}, "sDescrizione");
        QVERIFY(ds.findLast("IDVoce", expected.at(100)));
        QVERIFY(!ds.isPlaceKnown());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.currentIndex().row(), 100);
        QCOMPARE(model.data(model.index(101, 0)).toString(),
                 sqlScalar(Archive::archive(), "SELECT sDescrizione FROM tblVoci WHERE IDVoce = ?",
                           {expected.at(101)})
                     .toString());
    }

    // Plain selects of one table in an indexed order are read by keyset; joins, mixed directions and
    // orders no index serves are read the other way, with the same rows.
    void whatIsReadByKeyset_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("keyset");
        QTest::newRow("indexed") << "SELECT * FROM tblVoci WHERE IDGruppo = 1"
                                 << "sDescrizione" << true;
        QTest::newRow("table.*") << "SELECT tblVoci.* FROM tblVoci"
                                 << "tblVoci.dValore" << true;
        QTest::newRow("no index") << "SELECT * FROM tblVoci"
                                  << "IDGruppo" << false;
        QTest::newRow("mixed directions") << "SELECT * FROM tblVoci"
                                          << "sDescrizione, dValore DESC" << false;
        QTest::newRow("join") << "SELECT tblVoci.*, tblGruppi.sDescrizione AS sGruppo FROM tblVoci LEFT JOIN "
                                 "tblGruppi ON tblGruppi.IDGruppo = tblVoci.IDGruppo"
                              << "IDVoce" << false;
        QTest::newRow("no order") << "SELECT * FROM tblVoci"
                                  << "" << false;
    }
    void whatIsReadByKeyset()
    {
        QFETCH(QString, sql);
        QFETCH(QString, order);
        QFETCH(bool, keyset);
        TestProgramFolder home;
        makeRows();
        DataSource ds;
        ds.setTable("tblVoci", "IDVoce");
        QVERIFY(fnSetRecordSource(ds, sql, order));
        QCOMPARE(ds.isKeyset(), keyset);
        QVERIFY(ds.count() > 0);

        // A plain select told by its parts is read the same way, with the same rows.
        static const QRegularExpression plain("^SELECT \\* FROM tblVoci(?: WHERE (.+))?$");
        const QRegularExpressionMatch parts = plain.match(sql);
        if (!parts.hasMatch()) return;
        DataSource byParts;
        byParts.setTable("tblVoci", "IDVoce");
        QVERIFY(byParts.bindRows(parts.captured(1), {}, order));
        QCOMPARE(byParts.isKeyset(), keyset);
        QCOMPARE(byParts.count(), ds.count());
        QVERIFY(byParts.moveLast());
        QVERIFY(ds.moveLast());
        QCOMPARE(byParts.currentKey(), ds.currentKey());
    }

    // The free key is one statement on the key's index: the table's rows are never read.
    void freeKeyReadsTheIndexOnly()
    {
        TestProgramFolder home;
        makeRows();
        QSqlQuery plan = sqlExec(Archive::archive(),
                                 QStringLiteral("EXPLAIN QUERY PLAN ") + freeKeySql("tblVoci", "IDVoce"));
        int steps = 0;
        while (plan.next()) {
            const QString step = plan.value(plan.record().count() - 1).toString();
            if (step.startsWith(QLatin1String("SCAN tblVoci")) ||
                step.startsWith(QLatin1String("SEARCH tblVoci")))
                QVERIFY2(step.contains(QLatin1String("COVERING INDEX PrimaryKey_tblVoci")), qPrintable(step));
            ++steps;
        }
        QVERIFY(steps > 0);
        QCOMPARE(freeKey(Archive::archive(), "tblVoci", "IDVoce"), 1);
    }
    // Another user adds rows that sort first and deletes the last ones: after any move the source has
    // the set's count, places and rows, and the grid as many rows as the set, none blank, none missing.
    void othersWritesSeenAtTheNextMove_data()
    {
        QTest::addColumn<int>("move"); // as the buttons move: -2 first, -1 previous, 1 next, 2 last
        QTest::newRow("next") << 1;
        QTest::newRow("previous") << -1;
        QTest::newRow("first") << -2;
        QTest::newRow("last") << 2;
    }

    void othersWritesSeenAtTheNextMove()
    {
        QFETCH(int, move);
        ShownGrid grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        const QList<qint64> before = expectedKeys({}, {}, "sDescrizione");
        QVERIFY(grid.ds.moveTo(60));
        const qint64 shown = grid.ds.currentKey();
        QCOMPARE(grid.view.verticalHeader()->count(), before.size());

        OtherUser other;
        for (int k = 1001; k <= 1005; ++k) // no description: first in the order
            QVERIFY(other.exec("INSERT INTO tblVoci (IDVoce) VALUES (?)", {k}));
        for (qint64 k : before.mid(90))
            QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce = ?", {k}));
        const QList<qint64> now = expectedKeys({}, {}, "sDescrizione");

        QVERIFY(fnMoveRecord(grid.ds, move));
        const qint64 expectedKey = move == -2  ? now.first()
                                   : move == 2 ? now.last()
                                               : now.at(now.indexOf(shown) + move);
        QCOMPARE(grid.ds.currentKey(), expectedKey);
        QCOMPARE(grid.ds.count(), now.size());
        QCOMPARE(grid.ds.currentIndex(), now.indexOf(expectedKey));
        QCOMPARE(grid.view.verticalHeader()->count(), now.size());
        QCOMPARE(grid.view.currentIndex().row(), now.indexOf(expectedKey));
        for (int row = 0; row < grid.model.rowCount(); ++row)
            QCOMPARE(grid.model.data(grid.model.index(row, 0)).toString(), QString::number(now.at(row)));
        QCoreApplication::processEvents();
        QCOMPARE(grid.view.verticalHeader()->count(), now.size());
    }

    void gridPageAfterOthersWrites_data() { readers(); }

    // A grid page painted after another user's writes, with no move, rows already read on it included:
    // the grid is shown again with the set's rows once the view is done painting.
    void gridPageAfterOthersWrites()
    {
        QFETCH(Reader, reader);
        ShownGrid grid(reader);
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        const QList<qint64> before = expectedKeys({}, {}, "sDescrizione");
        QCOMPARE(gridKeys(grid.model), before);
        OtherUser other;
        for (qint64 k : before.mid(100) + before.mid(1, 2))
            QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce = ?", {k}));
        const QList<qint64> now = expectedKeys({}, {}, "sDescrizione");
        QSignalSpy resets(&grid.model, &QAbstractItemModel::modelReset);
        grid.view.viewport()->update(); // the top page, read before, painted again
        QTRY_VERIFY(resets.count() > 0);
        grid.view.scrollToBottom();
        QTRY_COMPARE(grid.view.verticalHeader()->count(), now.size());
        QCOMPARE(gridKeys(grid.model), now);
    }

    void rowShownLeavesOrMoves_data()
    {
        addReaderColumn();
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("place"); // of the row shown; -1: the last
        QTest::addColumn<bool>("grid"); // the list scrolled through before the action
        QTest::addColumn<Action>("action");
        const std::pair<Change, const char*> changes[] = {{Change::Deleted, "deleted"},
                                                          {Change::RenamedLast, "renamed last"},
                                                          {Change::RenamedFirst, "renamed first"}};
        const std::pair<Action, const char*> actions[] = {{Action::Next, "next"},
                                                          {Action::Previous, "previous"},
                                                          {Action::Find, "find"},
                                                          {Action::Print, "print"}};
        for (const auto& [reader, by] : kReaders)
            for (const auto& [change, what] : changes)
                for (int place : {0, 60, -1})
                    for (bool grid : {false, true})
                        for (const auto& [action, does] : actions)
                            QTest::addRow("%s, %s at %d%s: %s", by, what, place, grid ? ", grid" : "", does)
                                << reader << change << place << grid << action;
    }

    // Another user deletes the row shown, or renames it so that it sorts last or first: the grid shows
    // each row once and highlights the current row; Successivo and Precedente show the rows that
    // followed and preceded the row shown in the order the user saw; a find of its key, gone, shows
    // the row that followed it; a print holds each row once.
    void rowShownLeavesOrMoves()
    {
        QFETCH(Reader, reader);
        QFETCH(Change, change);
        QFETCH(int, place);
        QFETCH(bool, grid);
        QFETCH(Action, action);
        TestProgramFolder home;
        makeRows();
        DataSource ds;
        bind(ds, {}, {}, "sDescrizione", reader);
        DataSourceModel model(&ds, {{"IDVoce", "Codice"}});
        QTableView view;
        if (grid) {
            model.attach(&view);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
        const QList<qint64> seen = expectedKeys({}, {}, "sDescrizione");
        const int at = place < 0 ? int(seen.size()) - 1 : place;
        const qint64 shown = seen.at(at);
        QVERIFY(ds.moveTo(at));
        QCOMPARE(ds.currentKey(), shown);

        OtherUser other;
        if (change == Change::Deleted)
            QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce = ?", {shown}));
        else
            QVERIFY(other.exec("UPDATE tblVoci SET sDescrizione = ? WHERE IDVoce = ?",
                               {change == Change::RenamedLast ? QVariant("\u4e00") : QVariant(), shown}));
        // The set as each reader holds it: read by keyset, as it is now; by key list, as it was read,
        // less the row deleted.
        QList<qint64> seenNow = seen;
        if (change == Change::Deleted) seenNow.removeAll(shown);
        const QList<qint64> set = reader == Reader::Keyset ? expectedKeys({}, {}, "sDescrizione") : seenNow;

        if (grid) {
            // Scrolled down and back up, each row painted: each row once, the current one highlighted.
            gridKeys(model);
            view.scrollToBottom();
            QTest::qWait(20);
            view.scrollToTop();
            QTest::qWait(20);
            QCOMPARE(gridKeys(model), set);
            QCOMPARE(view.currentIndex().row(), ds.currentIndex());
            QCOMPARE(model.data(model.index(ds.currentIndex(), 0)).toLongLong(), ds.currentKey());
        }
        // The row on the card: the row shown, or the row that took its place once the grid read it gone.
        const qint64 onCard = ds.currentKey();
        QVERIFY(onCard == shown || (grid && change == Change::Deleted));
        const QList<qint64> order = onCard == shown ? seen : seenNow;
        const int i = int(order.indexOf(onCard));
        QVERIFY(i >= 0);

        switch (action) {
        case Action::Next:
            QVERIFY(fnMoveRecord(ds, 1));
            QCOMPARE(ds.currentKey(), i + 1 < order.size() ? order.at(i + 1) : set.last());
            break;
        case Action::Previous:
            QVERIFY(fnMoveRecord(ds, -1));
            QCOMPARE(ds.currentKey(), i > 0 ? order.at(i - 1) : set.first());
            break;
        case Action::Find:
            fnFindRecord(ds, "IDVoce", shown);
            QCOMPARE(ds.currentKey(), change != Change::Deleted ? shown
                                      : at + 1 < seen.size()    ? seen.at(at + 1)
                                                                : seen.at(at - 1));
            QVERIFY(ds.hasCurrent());
            break;
        case Action::Print: {
            QList<qint64> printed;
            QVERIFY(ds.forEachRow([&](const QSqlRecord& r) { printed << r.value("IDVoce").toLongLong(); }));
            QCOMPARE(printed, set);
            printed.clear();
            QVERIFY(
                ds.forEachRow([&](const QSqlRecord& r) { printed << r.value("IDVoce").toLongLong(); }, true));
            QCOMPARE(QSet<qint64>(printed.cbegin(), printed.cend()).size(), printed.size());
            QVERIFY(!printed.isEmpty());
            QCOMPARE(printed.first(), ds.currentKey());
            break;
        }
        }
        if (grid) {
            QCoreApplication::processEvents();
            QCOMPARE(gridKeys(model),
                     reader == Reader::Keyset ? expectedKeys({}, {}, "sDescrizione") : seenNow);
            QCOMPARE(view.currentIndex().row(), ds.currentIndex());
        }
    }

    // A print reads the set as it is when printing, whatever the source and its grid read before.
    void printReadsTheSetAsItIsNow()
    {
        ShownGrid grid;
        DataSource& ds = grid.ds;
        const QList<qint64> before = expectedKeys({}, {}, "sDescrizione");
        QCOMPARE(ds.count(), before.size());
        QVERIFY(ds.moveLast());
        OtherUser other;
        for (qint64 k : {before.at(0), before.at(70), before.last()})
            QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce = ?", {k}));
        QVERIFY(other.exec("INSERT INTO tblVoci (IDVoce, sDescrizione) VALUES (2001, 'Zucca'), "
                           "(2002, 'erbe'), (2003, NULL)"));
        const QList<qint64> now = expectedKeys({}, {}, "sDescrizione");
        QList<qint64> printed;
        QVERIFY(ds.forEachRow([&](const QSqlRecord& r) { printed << r.value("IDVoce").toLongLong(); }));
        QCOMPARE(printed, now);
        QCOMPARE(ds.count(), now.size());

        // From the row shown, whose place was counted before another user deleted rows ahead of it.
        QVERIFY(ds.findLast("IDVoce", now.at(80)));
        QCOMPARE(ds.currentIndex(), 80);
        for (qint64 k : {now.at(10), now.at(20)})
            QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce = ?", {k}));
        printed.clear();
        QVERIFY(ds.forEachRow([&](const QSqlRecord& r) { printed << r.value("IDVoce").toLongLong(); }, true));
        QCOMPARE(printed, now.mid(80));
    }

    void textsThatAreNotUtf8_data() { readers(); }

    // Texts another program stored in Latin-1, which are not valid UTF-8, and blobs written from the
    // sqlite3 shell, among valid texts: every row comes once both ways, with the count and places; such
    // a row is edited, stored and deleted as any other, and another user's change to it still refused.
    void textsThatAreNotUtf8()
    {
        QFETCH(Reader, reader);
        TestProgramFolder home;
        makeItemsTable();
        const QList<QByteArray> texts{"citt\xe0", "citt\xe0 alta", "CITT\xc0", "citt\xc3\xa0",
                                      "citta",    "cittz",         "Citt\xe8", "\xe0mbito"};
        const QList<QByteArray> blobs{QByteArray("\x00\xff", 2), "\x01", "zz"};
        QSqlDatabase db = Archive::archive();
        QVERIFY(sqlExec(db, "CREATE INDEX Sort_tblVoci_sDescrizione ON tblVoci (sDescrizione COLLATE "
                            "NOCASE, IDVoce)")
                    .lastError()
                    .type() == QSqlError::NoError);
        {
            Transaction tx(db);
            for (int k = 1; k <= 300; ++k) {
                if (k % 25 == 0)
                    sqlExec(db, "INSERT INTO tblVoci (IDVoce, sDescrizione, dValore) VALUES (?, ?, 1)",
                            {k, blobs.at(k / 25 % blobs.size())});
                else
                    sqlExec(
                        db,
                        "INSERT INTO tblVoci (IDVoce, sDescrizione, dValore) VALUES (?, CAST(? AS TEXT), 1)",
                        {k, texts.at(k % texts.size())});
            }
            QVERIFY(tx.commit());
        }
        QCOMPARE(sqlScalar(db, "SELECT COUNT(*) FROM tblVoci WHERE typeof(sDescrizione) = 'blob'").toInt(),
                 12);
        const QList<qint64> expected = expectedKeys({}, {}, "sDescrizione");
        QCOMPARE(expected.size(), 300);
        DataSource ds;
        bind(ds, {}, {}, "sDescrizione", reader);
        QCOMPARE(ds.count(), 300);

        QList<qint64> forward;
        QVERIFY(ds.moveFirst());
        for (; ds.hasCurrent() && forward.size() <= 300; ds.moveNext())
            forward << ds.currentKey();
        QCOMPARE(forward, expected);
        QList<qint64> backward;
        QVERIFY(ds.moveLast());
        for (; ds.hasCurrent() && backward.size() <= 300; ds.movePrevious())
            backward.prepend(ds.currentKey());
        QCOMPARE(backward, expected);
        // From a row found by key every move seeks: a Latin-1 text, a row next to the blobs, a blob.
        for (int row : {37, 150, 263, 288, 295}) {
            QVERIFY(ds.findLast("IDVoce", expected.at(row)));
            QCOMPARE(ds.currentIndex(), row);
            QVERIFY(ds.moveNext());
            QCOMPARE(ds.currentKey(), expected.at(row + 1));
            QVERIFY(ds.findLast("IDVoce", expected.at(row)));
            QVERIFY(ds.movePrevious());
            QCOMPARE(ds.currentKey(), expected.at(row - 1));
            QVERIFY(ds.moveTo(row));
            QCOMPARE(ds.currentKey(), expected.at(row));
        }

        // Shown as meant: a text that is not UTF-8 read as Windows-1252.
        const QStringList meant{"citt\u00e0", "citt\u00e0 alta", "CITT\u00c0", "citt\u00e0",
                                "citta",      "cittz",           "Citt\u00e8", "\u00e0mbito"};
        for (qint64 key = 1; key <= 8; ++key) {
            QVERIFY(ds.findLast("IDVoce", key));
            QCOMPARE(ds.value("sDescrizione").toString(), meant.at(key % meant.size()));
        }
        const auto stored = [&](qint64 key) {
            return sqlScalar(db, "SELECT CAST(sDescrizione AS BLOB) FROM tblVoci WHERE IDVoce = ?", {key})
                .toByteArray();
        };
        const auto valueOf = [&](qint64 key) {
            return sqlScalar(db, "SELECT dValore FROM tblVoci WHERE IDVoce = ?", {key}).toInt();
        };
        // Another field changed: the Latin-1 text (or the blob) is compared as stored and kept.
        for (qint64 key : {1, 25}) {
            const QByteArray before = stored(key);
            QVERIFY(ds.findLast("IDVoce", key));
            QCOMPARE(ds.edit(), DbError::None);
            QVERIFY(ds.setValue("dValore", 7));
            QCOMPARE(ds.update(), DbError::None);
            QCOMPARE(valueOf(key), 7);
            QCOMPARE(stored(key), before);
        }
        // The text retyped is stored as UTF-8.
        QVERIFY(ds.findLast("IDVoce", 2));
        QCOMPARE(ds.edit(), DbError::None);
        QVERIFY(ds.setValue("sDescrizione", QStringLiteral("città alta")));
        QCOMPARE(ds.update(), DbError::None);
        QCOMPARE(stored(2), QStringLiteral("città alta").toUtf8());
        // Another user writes other bytes that read as the same text: the edit begun before is refused.
        QVERIFY(ds.findLast("IDVoce", 9));
        QCOMPARE(stored(9), QByteArray("citt\xe0 alta"));
        QCOMPARE(ds.edit(), DbError::None);
        QVERIFY(ds.setValue("dValore", 8));
        OtherUser other;
        QVERIFY(other.exec("UPDATE tblVoci SET sDescrizione = CAST(? AS TEXT) WHERE IDVoce = 9",
                           {QByteArray("citt\xe8 alta")}));
        QCOMPARE(ds.update(), DbError::ChangedByOther);
        ds.cancelUpdate();
        QCOMPARE(valueOf(9), 1);
        // Deleted: a Latin-1 text, a blob.
        for (qint64 key : {1, 50}) {
            QVERIFY(ds.findLast("IDVoce", key));
            QCOMPARE(ds.deleteCurrent(), DbError::None);
            QVERIFY(!sqlScalar(db, "SELECT 1 FROM tblVoci WHERE IDVoce = ?", {key}).isValid());
        }
    }
};

QTEST_MAIN(TestKeysetSource)
#include "test_keysetsource.moc"
