/*
 * Tests the DataSource, which reads an ordered set of keys when it is bound, fetches rows by
 * position, edits one row in a buffer and writes it back, and the model that shows it in a grid.
 * The tests bind it to a small items table, in which key k has the description Voce k padded to
 * three digits, the value k * 1.5 and the group k % 3, so expected values can be worked out from
 * the key. A second connection plays another user who changes or deletes rows after the binding.
 * Writing needs addNew() or edit() first, then setValue(), then update() or cancelUpdate().
 */
#include "ArchiveFixture.h"
#include "DataSource.h"
#include "DataSourceModel.h"
#include "RecordAccess.h"
#include "TestSupport.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

namespace {
// The keys from first to last, both included; the list is empty when first is greater than last.
QList<qint64> range(qint64 first, qint64 last)
{
    QList<qint64> keys;
    for (qint64 k = first; k <= last; ++k)
        keys << k;
    return keys;
}

// The default order is descending by description. As the numbers in the texts have three digits,
// this is also the descending order of the keys.
void bindItems(DataSource& ds, const QString& sql = QStringLiteral("SELECT * FROM tblVoci"),
               const QString& order = QStringLiteral("sDescrizione DESC"), const QVariantList& params = {})
{
    // The table and key are named before the query is set, so that the source knows which table
    // its edits go to even when the query joins another one.
    ds.setTable(QStringLiteral("tblVoci"), QStringLiteral("IDVoce"));
    QVERIFY(fnSetRecordSource(ds, sql, order, params));
}
} // namespace

class TestDataSource : public QObject
{
    Q_OBJECT

private slots:
    // Binding places the source on the first row and signals this once. In descending order row n
    // holds key 300 - n, so row 0 is key 300, row 250 is key 50 and row 299 is key 1.
    void bindReadsKeysInOrderAndRowsBeyondFirstPage()
    {
        TestProgramFolder home;
        makeItemsTable();
        insertItems(range(1, 300));
        DataSource ds;
        QSignalSpy repositions(&ds, &DataSource::Reposition);
        bindItems(ds);
        QCOMPARE(ds.count(), 300);
        QCOMPARE(repositions.count(), 1);
        QCOMPARE(ds.currentIndex(), 0);
        QCOMPARE(ds.currentKey(), 300);
        QCOMPARE(ds.value("sDescrizione").toString(), QStringLiteral("Voce 300"));
        // Rows far from the first page, in both directions.
        QCOMPARE(ds.valueAt(250, "IDVoce").toLongLong(), 50);
        QCOMPARE(ds.valueAt(5, "dValore").toDouble(), 295 * 1.5);
        // The field name is written in lower case here: names are matched without regard to case.
        QCOMPARE(ds.valueAt(299, "sdescrizione").toString(), QStringLiteral("Voce 001"));
        // Rows count from 0, so 300 is one past the last; it gives an invalid value instead of a
        // row.
        QVERIFY(!ds.valueAt(300, "IDVoce").isValid());
        // An unknown field also gives an invalid value, but it leaves an error that tells it from
        // an empty field.
        QVERIFY(!ds.value("sNonEsiste").isValid());
        QCOMPARE(ds.lastError(), DbError::FieldNotFound);
    }

    void valuesAreBoundNotPasted()
    {
        TestProgramFolder home;
        makeItemsTable();
        insertItems({1, 2});
        sqlExec(Archive::archive(), "UPDATE tblVoci SET sDescrizione = ? WHERE IDVoce = 2",
                {"D'Annunzio' OR 1=1 --"});
        DataSource ds;
        // The value contains a quote and a piece of SQL. Bound as a parameter it is compared as
        // plain text and matches row 2 alone; pasted into the query it would change the condition.
        bindItems(ds, "SELECT * FROM tblVoci WHERE sDescrizione = ?", {}, {"D'Annunzio' OR 1=1 --"});
        QCOMPARE(ds.count(), 1);
        QCOMPARE(ds.currentKey(), 2);
    }

    void joinedColumnsAreReadButNotWritten()
    {
        TestProgramFolder home;
        makeItemsTable();
        insertItems({1, 2, 3});
        sqlExec(Archive::archive(), "INSERT INTO tblGruppi VALUES (1, 'Uno'), (2, 'Due')");
        DataSource ds;
        // Items 2 and 3 pass the condition. Item 2 is in group 2, Due; item 3 has group 0, which
        // has no row, so the left join leaves its group name NULL.
        bindItems(ds,
                  "SELECT tblVoci.*, tblGruppi.sDescrizione AS sGruppo FROM tblVoci "
                  "LEFT JOIN tblGruppi ON tblGruppi.IDGruppo = tblVoci.IDGruppo WHERE tblVoci.IDVoce >= ?",
                  "IDVoce", {2});
        QCOMPARE(ds.count(), 2);
        QCOMPARE(ds.value("sGruppo").toString(), QStringLiteral("Due"));
        QVERIFY(ds.valueAt(1, "sGruppo").isNull()); // group 0: none
        QCOMPARE(ds.edit(), DbError::None);
        // The column comes from the joined table, so setValue refuses it and returns false, while
        // the fields of the item itself can still be set in the same edit.
        QVERIFY(!ds.setValue("sGruppo", "x"));
        QVERIFY(ds.setValue("sDescrizione", "Nuova"));
        QCOMPARE(ds.update(), DbError::None);
        QCOMPARE(
            sqlScalar(Archive::archive(), "SELECT sDescrizione FROM tblVoci WHERE IDVoce = 2").toString(),
            QStringLiteral("Nuova"));
        QCOMPARE(ds.value("sDescrizione").toString(), QStringLiteral("Nuova"));
    }

    // Another user renaming the group a row shows has not changed the row itself.
    void editIsNotRefusedForAChangedJoinedRow()
    {
        TestProgramFolder home;
        makeItemsTable();
        insertItems({1, 2});
        sqlExec(Archive::archive(), "INSERT INTO tblGruppi VALUES (2, 'Due')");
        DataSource ds;
        bindItems(ds,
                  "SELECT tblVoci.*, tblGruppi.sDescrizione AS sGruppo FROM tblVoci "
                  "LEFT JOIN tblGruppi ON tblGruppi.IDGruppo = tblVoci.IDGruppo",
                  "IDVoce DESC");
        QCOMPARE(ds.value("sGruppo").toString(), QStringLiteral("Due"));
        // The change is made through a second connection after the source has read its row, so the
        // source holds the old group name at this point.
        OtherUser other;
        QVERIFY(other.exec("UPDATE tblGruppi SET sDescrizione = 'Secondo' WHERE IDGruppo = 2"));
        QCOMPARE(ds.edit(), DbError::None);
        // edit() has read the row again, so the new group name shows without a new binding.
        QCOMPARE(ds.value("sGruppo").toString(), QStringLiteral("Secondo"));
        QVERIFY(ds.setValue("sDescrizione", "Mia"));
        QCOMPARE(ds.update(), DbError::None);
        QCOMPARE(
            sqlScalar(Archive::archive(), "SELECT sDescrizione FROM tblVoci WHERE IDVoce = 2").toString(),
            QStringLiteral("Mia"));

        // A change of the row's own fields is still caught.
        QVERIFY(other.exec("UPDATE tblVoci SET dValore = 99 WHERE IDVoce = 2"));
        // The stored value was 3 and is now 99. This is a field of the item itself, so edit()
        // reports the change by another user instead of opening the buffer on old values.
        QCOMPARE(ds.edit(), DbError::ChangedByOther);
    }

    // A failed binding leaves an empty set with no current row, whether the table or the order
    // field is the one that does not exist.
    void badQueryFailsAndLeavesNoRows()
    {
        TestProgramFolder home;
        makeItemsTable();
        insertItems({1});
        DataSource ds;
        ds.setTable("tblVoci", "IDVoce");
        QVERIFY(!fnSetRecordSource(ds, "SELECT * FROM tblNessuna", {}));
        QCOMPARE(ds.lastError(), DbError::TableNotFound);
        QCOMPARE(ds.count(), 0);
        QVERIFY(!ds.hasCurrent());
        QVERIFY(!fnSetRecordSource(ds, "SELECT * FROM tblVoci", "sNessuno"));
        QCOMPARE(ds.count(), 0);
    }

    // The result says whether there is a current row after the move, not whether the position
    // changed: a move past either end stays put and still returns true. Only an empty set returns
    // false, with -1 as its position.
    void moveRecord_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("expected");
        QTest::newRow("next on last stays") << 3 << 2 << 1 << true << 2;
        QTest::newRow("previous on first stays") << 3 << 0 << -1 << true << 0;
        QTest::newRow("next") << 3 << 0 << 1 << true << 1;
        QTest::newRow("previous") << 3 << 2 << -1 << true << 1;
        QTest::newRow("first") << 3 << 2 << -2 << true << 0;
        QTest::newRow("last") << 3 << 0 << 2 << true << 2;
        // A direction that is none of -2, -1, 1 and 2 is accepted and leaves the position as it
        // was.
        QTest::newRow("other value moves nothing") << 3 << 1 << 5 << true << 1;
        QTest::newRow("single row, next") << 1 << 0 << 1 << true << 0;
        QTest::newRow("empty set") << 0 << -1 << 1 << false << -1;
        QTest::newRow("empty set, first") << 0 << -1 << -2 << false << -1;
    }

    void moveRecord()
    {
        QFETCH(int, rows);
        QFETCH(int, start);
        QFETCH(int, direction);
        QFETCH(bool, result);
        QFETCH(int, expected);
        TestProgramFolder home;
        makeItemsTable();
        if (rows > 0) insertItems(range(1, rows));
        DataSource ds;
        bindItems(ds, "SELECT * FROM tblVoci", "IDVoce");
        // A start of -1 marks the empty set, where there is no row to move to.
        if (start >= 0) ds.moveTo(start);
        QCOMPARE(fnMoveRecord(ds, direction), result);
        QCOMPARE(ds.currentIndex(), expected);
        QCOMPARE(ds.hasCurrent(), rows > 0);
    }

    // The search takes the last row that matches in the order of the set; without a match it
    // returns false and the current row stays.
    void findRecordTakesLastMatchOrKeepsCurrent()
    {
        BoundItems items(range(1, 9));
        DataSource& ds = items.ds;
        QVERIFY(fnFindRecord(ds, "IDVoce", 7));
        QCOMPARE(ds.currentKey(), 7);
        QVERIFY(!fnFindRecord(ds, "IDVoce", 42));
        QCOMPARE(ds.currentKey(), 7);
        // Groups: key % 3; the last row of group 1 in key order is 7.
        ds.moveFirst();
        QVERIFY(fnFindRecord(ds, "IDGruppo", 1));
        QCOMPARE(ds.currentKey(), 7);
        // The field name is not a column, so the search finds nothing; the count that follows
        // shows that the text was not run as SQL either.
        QVERIFY(!fnFindRecord(ds, "IDGruppo; DROP TABLE tblVoci", 1));
        QCOMPARE(sqlScalar(Archive::archive(), "SELECT COUNT(*) FROM tblVoci").toInt(), 9);
    }

    // A requery finds the current row again by its key, not by its position, and picks up rows
    // added since the binding.
    void requeryKeepsCurrentRowAndSeesNewRows()
    {
        BoundItems items({1, 2, 3});
        DataSource& ds = items.ds;
        ds.moveTo(1);
        // Adds a row with key 10 behind the source's back; the set still has three rows until the
        // requery.
        insertItems({0 + 10});
        QVERIFY(ds.requery());
        QCOMPARE(ds.count(), 4);
        QCOMPARE(ds.currentKey(), 2);
    }

    // The key set on a new row is only a proposal: it is checked again when the row is written,
    // because someone may have taken it in the meantime.
    void newRowKeepsProposedKeyWhileFreeElseTakesNext()
    {
        BoundItems items({1, 2, 4});
        DataSource& ds = items.ds;
        QCOMPARE(ds.addNew(), DbError::None);
        QCOMPARE(ds.editMode(), DataSource::EditMode::New);
        // With 1, 2 and 4 in the table, 3 is free and is kept as proposed.
        QVERIFY(ds.setValue("IDVoce", 3));
        QVERIFY(ds.setValue("sDescrizione", "Tre"));
        QCOMPARE(ds.update(), DbError::None);
        QCOMPARE(ds.editMode(), DataSource::EditMode::None);
        // After the write the new row is the current one and the set has grown to include it.
        QCOMPARE(ds.currentKey(), 3);
        QCOMPARE(ds.count(), 4);
        // Key 3 is now taken: a second row proposed with it receives the next free key.
        ds.addNew();
        ds.setValue("IDVoce", 3);
        ds.setValue("sDescrizione", "Altra");
        QCOMPARE(ds.update(), DbError::None);
        // Keys 1 to 4 are now in use, so the row gets 5. The last check shows that the earlier row
        // with key 3 was not overwritten.
        QCOMPARE(ds.currentKey(), 5);
        QCOMPARE(
            sqlScalar(Archive::archive(), "SELECT sDescrizione FROM tblVoci WHERE IDVoce = 5").toString(),
            QStringLiteral("Altra"));
        QCOMPARE(
            sqlScalar(Archive::archive(), "SELECT sDescrizione FROM tblVoci WHERE IDVoce = 3").toString(),
            QStringLiteral("Tre"));
    }

    // The companion's writes share the row's unit of work: when they fail, the row is not written
    // either and the buffer stays for another attempt, which then writes both.
    void companionFailureUndoesTheRow_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new row") << true;
        QTest::newRow("edited row") << false;
    }
    // Makes the companion fail once through a trigger, then removes the trigger and repeats
    // update() on the same buffer, for a new row and for an edited one.
    void companionFailureUndoesTheRow()
    {
        QFETCH(bool, adding);
        BoundItems items({1, 2});
        DataSource& ds = items.ds;
        DbError err = DbError::None;
        sqlExec(Archive::archive(),
                "CREATE TRIGGER noGroup BEFORE INSERT ON tblGruppi BEGIN SELECT RAISE(ABORT, 'gruppo "
                "rifiutato'); "
                "END",
                {}, &err);
        QCOMPARE(err, DbError::None);
        QList<qint64> companionKeys;
        // update() calls this function with its own connection and the key of the row. Writing
        // through that connection puts both writes in one transaction, and any result but None
        // undoes the two together.
        ds.setCompanion([&](const QSqlDatabase& db, qint64 key, QString* errorText) {
            companionKeys << key;
            DbError err = DbError::None;
            QSqlQuery q =
                sqlExec(db, "INSERT INTO tblGruppi (IDGruppo, sDescrizione) VALUES (?, 'x')", {key}, &err);
            // The text is handed over through the pointer, which is how the trigger's message gets
            // into lastErrorText().
            if (err != DbError::None) *errorText = q.lastError().text();
            return err;
        });
        QCOMPARE(adding ? ds.addNew() : ds.edit(), DbError::None);
        QVERIFY(ds.setValue("sDescrizione", "Nuova"));

        QVERIFY(ds.update() != DbError::None);
        QVERIFY2(ds.lastErrorText().contains("gruppo rifiutato"), qPrintable(ds.lastErrorText()));
        // The source stays in the mode it was in, so the typed values are not lost and update()
        // can simply be called again.
        QCOMPARE(ds.editMode(), adding ? DataSource::EditMode::New : DataSource::EditMode::Editing);
        QCOMPARE(sqlScalar(Archive::archive(), "SELECT COUNT(*) FROM tblVoci WHERE sDescrizione = 'Nuova'")
                     .toInt(),
                 0);
        // Still the two original rows: a new row was not added, an edited one not removed.
        QCOMPARE(sqlScalar(Archive::archive(), "SELECT COUNT(*) FROM tblVoci").toInt(), 2);

        sqlExec(Archive::archive(), "DROP TRIGGER noGroup", {}, &err);
        QCOMPARE(err, DbError::None);
        QCOMPARE(ds.update(), DbError::None);
        // A successful update clears the text of the earlier failure.
        QVERIFY(ds.lastErrorText().isEmpty());
        // A new row after 1 and 2 gets key 3; the edited row is the first one, key 1.
        const qint64 key = adding ? 3 : 1;
        // The companion ran once in each attempt and got the same key both times, so the first
        // failure did not use up a key.
        QCOMPARE(companionKeys, (QList<qint64>{key, key}));
        QCOMPARE(sqlScalar(Archive::archive(), "SELECT sDescrizione FROM tblVoci WHERE IDVoce = ?", {key})
                     .toString(),
                 QStringLiteral("Nuova"));
        QCOMPARE(
            sqlScalar(Archive::archive(), "SELECT COUNT(*) FROM tblGruppi WHERE IDGruppo = ?", {key}).toInt(),
            1);
    }

    // A row stored inside another unit of work goes or stays with it, and the source keeps its buffer.
    void storeFollowsTheCallersUnit()
    {
        // store() writes the row but leaves the commit to the caller and does not end the edit,
        // whereas update() does both by itself.
        BoundItems items({1});
        DataSource& ds = items.ds;
        QCOMPARE(ds.addNew(), DbError::None);
        ds.setValue("sDescrizione", "Dentro");
        {
            Transaction outer(Archive::archive());
            qint64 key = 0;
            // No key was proposed, so the row takes the next free one, and the caller gets it
            // through the pointer.
            QCOMPARE(ds.store(&key), DbError::None);
            QCOMPARE(key, 2);
            // Read through the connection of the open transaction, the row is already there.
            QCOMPARE(sqlScalar(outer.db(), "SELECT COUNT(*) FROM tblVoci").toInt(), 2);
            outer.rollback();
        }
        QCOMPARE(sqlScalar(Archive::archive(), "SELECT COUNT(*) FROM tblVoci").toInt(), 1);
        // After the rollback the source is still adding with its buffer filled and its set
        // unchanged, so the row can be stored again. Had store() ended the edit, the typed values
        // would be lost with the transaction.
        QCOMPARE(ds.editMode(), DataSource::EditMode::New);
        QCOMPARE(ds.count(), 1);
    }

    void cancelUpdateDropsTheBuffer()
    {
        BoundItems items({1});
        DataSource& ds = items.ds;
        QVERIFY(!ds.setValue("sDescrizione", "x")); // not editing
        QCOMPARE(ds.edit(), DbError::None);
        ds.setValue("sDescrizione", "Cambiata");
        // While editing, value() reads from the buffer, so a window shows what has been typed
        // before it is stored.
        QCOMPARE(ds.value("sDescrizione").toString(), QStringLiteral("Cambiata"));
        ds.cancelUpdate();
        QCOMPARE(ds.value("sDescrizione").toString(), QStringLiteral("Voce 001"));
        QCOMPARE(sqlScalar(Archive::archive(), "SELECT sDescrizione FROM tblVoci").toString(),
                 QStringLiteral("Voce 001"));
    }

    // Saving compares the row with what was read before the edit. In SQL NULL = NULL is not true,
    // so with a plain = an untouched row with an empty field would look changed by another user
    // and could not be saved.
    void nullValuesTakePartInTheComparison()
    {
        TestProgramFolder home;
        makeItemsTable();
        insertItems({1});
        sqlExec(Archive::archive(), "UPDATE tblVoci SET dValore = NULL");
        DataSource ds;
        bindItems(ds, "SELECT * FROM tblVoci", "IDVoce");
        QCOMPARE(ds.edit(), DbError::None);
        ds.setValue("sDescrizione", "Con NULL");
        QCOMPARE(ds.update(), DbError::None);
        QCOMPARE(sqlScalar(Archive::archive(), "SELECT sDescrizione FROM tblVoci").toString(),
                 QStringLiteral("Con NULL"));
    }

    // The model reads its cells from the source, and the current row is kept the same on both
    // sides: moving the source selects the row in the grid, and selecting a row moves the source.
    void modelShowsColumnsAndFollowsCurrentRow()
    {
        BoundItems items(range(1, 200));
        DataSource& ds = items.ds;
        // A column gives the field, the caption and the width, and may add an alignment and a
        // function that makes the text. The last column uses that function to show key 3 as #3.
        DataSourceModel model(&ds, {{"sDescrizione", "Descrizione", 200},
                                    {"dValore", "Valore", 80, Qt::AlignRight | Qt::AlignVCenter},
                                    {"IDVoce", "Codice", 0, Qt::AlignCenter, [](const QVariant& v) {
                                         return QStringLiteral("#%1").arg(v.toLongLong());
                                     }}});
        QCOMPARE(model.rowCount(), 200);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valore"));
        QCOMPARE(model.data(model.index(150, 0)).toString(), QStringLiteral("Voce 151"));
        // Row 2 holds key 3, whose value is 3 * 1.5 = 4.5, shown with a decimal comma.
        QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("4,5"));
        QCOMPARE(model.data(model.index(2, 2)).toString(), QStringLiteral("#3"));
        QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);

        QTableView view;
        model.attach(&view);
        QCOMPARE(view.columnWidth(0), 200);
        QCOMPARE(view.currentIndex().row(), 0);
        // First direction: the source moves and the grid follows. The next lines go the other way,
        // from the grid to the source, where row 42 holds key 43.
        ds.moveTo(120);
        QCOMPARE(view.currentIndex().row(), 120);
        view.setCurrentIndex(model.index(42, 0));
        QCOMPARE(ds.currentIndex(), 42);
        QCOMPARE(ds.currentKey(), 43);

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // A new query on the same source resets the attached model once, and the grid goes back to
        // the first row; row 42 no longer exists among the ten left.
        QVERIFY(fnSetRecordSource(ds, "SELECT * FROM tblVoci WHERE IDVoce <= ?", "IDVoce", {10}));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 10);
        QCOMPARE(view.currentIndex().row(), 0);
    }

    // A grid of one column of set width (the description lists) shows its caption like any other.
    void oneColumnGridShowsItsCaption()
    {
        BoundItems items(range(1, 3));
        DataSourceModel model(&items.ds, {{"sDescrizione", "Descrizione", 320}});
        QTableView view;
        model.attach(&view);
        view.show();
        // The header gets its real height only when the view is laid out, so the view must be on
        // screen before it is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.columnWidth(0), 320);
        // A header lower than one line of text would hide the caption.
        QVERIFY(view.horizontalHeader()->height() >= view.fontMetrics().height());
    }

    void displayTextOfTheStandardTypes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // A null value shows as an empty cell.
        QTest::newRow("null") << QVariant() << QString();
        QTest::newRow("date") << QVariant(QDate(2004, 3, 5)) << QStringLiteral("05/03/2004");
        QTest::newRow("yes") << QVariant(true) << QStringLiteral("Sì");
        QTest::newRow("decimal comma, no grouping") << QVariant(1234.5) << QStringLiteral("1234,5");
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << QStringLiteral("abc");
    }

    // These are the texts used for a column without a function of its own.
    void displayTextOfTheStandardTypes()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(DataSourceModel::displayText(value), text);
    }
    // Rows another user deleted, on a set whose keys were read at binding: a move passes over them in
    // its own direction and drops their keys, so that the row shown is always a row.
    void movesPassOverRowsOthersDeleted_data()
    {
        QTest::addColumn<QList<qint64>>("deleted");
        QTest::addColumn<int>("from"); // the row current before
        QTest::addColumn<int>("move"); // as the buttons move: -2 first, -1 previous, 1 next, 2 last
        QTest::addColumn<qint64>("landsOn");
        // The start is a row position and the landing is a key: with keys 1 to 10, row 2 holds key
        // 3. The next two keys are gone, so the move lands on 6.
        QTest::newRow("next over two") << QList<qint64>{4, 5} << 2 << 1 << qint64(6);
        QTest::newRow("previous over two") << QList<qint64>{4, 5} << 5 << -1 << qint64(3);
        // The row shown is itself deleted, and the move still counts from its old place: next
        // gives 4, and previous, in the row below, gives 2.
        QTest::newRow("next from the row shown, gone") << QList<qint64>{3} << 2 << 1 << qint64(4);
        QTest::newRow("previous from the row shown, gone") << QList<qint64>{3} << 2 << -1 << qint64(2);
        QTest::newRow("first and second gone") << QList<qint64>{1, 2} << 5 << -2 << qint64(3);
        QTest::newRow("last two gone") << QList<qint64>{9, 10} << 0 << 2 << qint64(8);
        // Nothing is left after key 9, so the move ends on 9 itself, as a move to the next on the
        // last row does.
        QTest::newRow("next onto the gone last") << QList<qint64>{10} << 8 << 1 << qint64(9);
    }

    void movesPassOverRowsOthersDeleted()
    {
        QFETCH(QList<qint64>, deleted);
        QFETCH(int, from);
        QFETCH(int, move);
        QFETCH(qint64, landsOn);
        BoundItems items(range(1, 10));
        DataSource& ds = items.ds;
        // The case applies only to a set whose keys were read at binding, so this is checked
        // before going on.
        QVERIFY(!ds.isKeyset());
        for (int row = 0; row < ds.count(); ++row)
            QVERIFY(ds.valueAt(row, "sDescrizione").isValid()); // every row read, as a grid shows them
        QVERIFY(ds.moveTo(from));
        OtherUser other;
        for (qint64 k : deleted)
            QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce = ?", {k}));
        QVERIFY(fnMoveRecord(ds, move));
        QCOMPARE(ds.currentKey(), landsOn);
        QCOMPARE(ds.value("sDescrizione").toString(),
                 QStringLiteral("Voce %1").arg(landsOn, 3, 10, QChar('0')));
        // The keys of the deleted rows have left the set, so the count agrees with the rows that
        // are left.
        QCOMPARE(ds.count(), 10 - int(deleted.size()));
        // Dropping keys before the current row shifts its position, and the position and the key
        // must still point to the same row.
        QCOMPARE(ds.currentIndex(), ds.indexOfKey(landsOn));
        for (int row = 0; row < ds.count(); ++row)
            QVERIFY(!deleted.contains(ds.valueAt(row, "IDVoce").toLongLong()));
        // Found by key, a gone row is not found and the row shown stays.
        QVERIFY(!fnFindRecord(ds, "IDVoce", deleted.first()));
        QCOMPARE(ds.currentKey(), landsOn);
    }

    // The grid of a set read at binding, after another user deleted rows, some of them read already:
    // once the user moves and scrolls, it shows as many rows as are left, none blank, none deleted.
    void gridShowsNoBlankRowAfterOthersDelete()
    {
        BoundItems items(range(1, 200));
        DataSource& ds = items.ds;
        DataSourceModel model(&ds, {{"sDescrizione", "Descrizione"}});
        QTableView view;
        model.attach(&view);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        OtherUser other;
        QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce IN (3, 120, 199)"));
        // Moves from key 1 to key 2, just before the deleted 3, so this move alone does not run
        // into a gap.
        QVERIFY(fnMoveRecord(ds, 1));
        QCOMPARE(ds.currentKey(), 2);
        QStringList expected;
        for (qint64 k : range(1, 200))
            if (k != 3 && k != 120 && k != 199)
                expected << QStringLiteral("Voce %1").arg(k, 3, 10, QChar('0'));
        // Reads the column through the model row by row. The row count is asked again at each
        // step, because reading a deleted row can make the set shorter during the loop.
        const auto shown = [&] {
            QStringList rows;
            for (int row = 0; row < model.rowCount(); ++row)
                rows << model.data(model.index(row, 0)).toString();
            return rows;
        };
        // Scrolling brings the far rows into view, where deleted keys that were not read before
        // come to light.
        view.scrollToBottom();
        QCoreApplication::processEvents();
        QCOMPARE(shown(), expected);
        // Lets the view take in what the reading above may have changed before its own row count
        // is checked: 200 - 3 = 197.
        QCoreApplication::processEvents();
        QCOMPARE(view.verticalHeader()->count(), 197);
        // Key 2 is still the selected row, at position 1, since only rows after it were dropped.
        QCOMPARE(view.currentIndex().row(), 1);
    }

    // A print walk over a set read at binding: every row still there, with its values as stored now,
    // and none that another user deleted, whether read before or not.
    void printWalkLeavesOutRowsOthersDeleted()
    {
        BoundItems items(range(1, 200));
        DataSource& ds = items.ds;
        // Reads the first 50 rows in advance, so that deleted key 5 and changed key 7 were read
        // before the other user acted. The walk must not hand out those earlier values.
        for (int row = 0; row < 50; ++row)
            ds.valueAt(row, "sDescrizione");
        // Row 10 holds key 11, which must still be current when the walk is over.
        QVERIFY(ds.moveTo(10));
        OtherUser other;
        QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce IN (5, 150)"));
        QVERIFY(other.exec("UPDATE tblVoci SET sDescrizione = 'Cambiata' WHERE IDVoce = 7"));
        QSignalSpy resets(&ds, &DataSource::rowsReset);
        QStringList walked;
        // The function gets the rows in the order of the set; key and description are joined, so
        // one comparison checks the order, the values and the missing rows.
        QVERIFY(ds.forEachRow([&](const QSqlRecord& r) {
            walked << r.value("IDVoce").toString() + QLatin1Char(':') + r.value("sDescrizione").toString();
        }));
        QStringList expected;
        for (qint64 k : range(1, 200)) {
            if (k == 5 || k == 150) continue;
            expected << QStringLiteral("%1:%2").arg(k).arg(
                k == 7 ? QStringLiteral("Cambiata") : QStringLiteral("Voce %1").arg(k, 3, 10, QChar('0')));
        }
        QCOMPARE(walked, expected);
        QCOMPARE(ds.count(), 198);
        // Two rows were dropped, but the reset is signalled once for the whole walk, not once for
        // each row.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(ds.currentKey(), 11); // the row shown keeps its place among the rows left
        // Key 5 was before the current row, so its position goes from 10 to 9; key 150 came after
        // and does not count.
        QCOMPARE(ds.currentIndex(), 9);

        // From the row shown, itself deleted meanwhile: the rows after it.
        QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce IN (2, 11, 13)"));
        walked.clear();
        // The last argument makes the walk start at the current row instead of the first. Key 11
        // is gone, so it starts at 12.
        QVERIFY(ds.forEachRow([&](const QSqlRecord& r) { walked << r.value("IDVoce").toString(); }, true));
        QCOMPARE(walked.first(), QStringLiteral("12"));
        // From 12 to 200 there are 189 keys; without 13 and 150, 187 are left. Key 2 lies before
        // the start and does not matter.
        QCOMPARE(walked.size(), 187); // keys 12 to 200 but 13 and 150
    }
};

// Provides main() with the application object that the grid tests need for their views and events.
QTEST_MAIN(TestDataSource)
#include "test_datasource.moc"
