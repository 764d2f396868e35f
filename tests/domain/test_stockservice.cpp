// The stock service: one statement per movement that reads and changes the card, its log row, the
// refusal of an unknown warehouse, all or nothing on a failure, and postings from two threads at once.
#include "BareShop.h"
#include "DataSource.h"
#include "FieldValue.h"
#include "StockService.h"

#include <QThread>
#include <atomic>
#include <memory>

namespace {

// An article with a card whose one field holds stored (NULL when stored is null).
void cardWith(qint64 article, const QString& field, const QVariant& stored)
{
    // The card gets the article's number as its own key too, so cardWith(1, …) makes article 1
    // with card 1; onlyTheFirstCardChanges relies on that when it reads the two cards by
    // IDMagArticolo.
    BareShop::run("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, 'Articolo')", {article});
    // A column name cannot be bound as a parameter, so it is put into the text with arg, while the
    // three values stay bound; a null QVariant is thereby stored as NULL.
    BareShop::run(QStringLiteral("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, %1) VALUES (?, ?, ?)")
                      .arg(field),
                  {article, article, stored});
}

// Looks the card up by article, so it suits tests with one card per article; with two cards the
// row returned would depend on the engine.
QVariant stored(qint64 article, const QString& field)
{
    return BareShop::scalar(QStringLiteral("SELECT %1 FROM tblMagazzino WHERE IDArticolo = ?").arg(field),
                            {article});
}

// Counts over all articles, which works as an exact figure because each test opens a BareShop of
// its own.
int logRows()
{
    return BareShop::scalar("SELECT COUNT(*) FROM tblMovMagazzino").toInt();
}

} // namespace

// The tests plant rows with plain SQL, post through StockService and read the tables back with
// SQL, so the service's returned result is checked against what was really stored.
class TestStockService : public QObject
{
    Q_OBJECT

private slots:
    // The field name is written out in each row instead of being asked of columnName, so the
    // mapping from column and warehouse to field is itself under test. Taking stops at 0, while
    // adding has no floor.
    void movement_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("take");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("after");

        // The enum values travel through the table as int, which QFETCH can read without a
        // registered metatype; movement() casts them back.
        const int disp = int(StockColumn::Available), imp = int(StockColumn::Committed),
                  ord = int(StockColumn::Ordered);
        QTest::newRow("take less than stored") << disp << 1 << true << QVariant(10.0) << "4"
                                               << "iQtaDisp1" << QVariant(6.0);
        QTest::newRow("take all") << disp << 2 << true << QVariant(5.0) << "5"
                                  << "iQtaDisp2" << QVariant(0.0);
        // 3 − 5 would give −2, so the card stops at 0.
        QTest::newRow("take more than stored") << disp << 3 << true << QVariant(3.0) << "5"
                                               << "iQtaDisp3" << QVariant(0.0);
        // −2 − 1 is still below zero, so a take lifts a negative card to 0.
        QTest::newRow("take from negative") << disp << 1 << true << QVariant(-2.0) << "1"
                                            << "iQtaDisp1" << QVariant(0.0);
        // NULL counts as 0: 0 − 2 stops at 0, and the field ends as a number, no longer NULL.
        QTest::newRow("take from NULL") << disp << 1 << true << QVariant() << "2"
                                        << "iQtaDisp1" << QVariant(0.0);
        // The typed quantity uses a decimal comma: 2,5 − 1,25 = 1,25.
        QTest::newRow("take decimals") << disp << 1 << true << QVariant(2.5) << "1,25"
                                       << "iQtaDisp1" << QVariant(1.25);
        QTest::newRow("add to NULL") << disp << 2 << false << QVariant() << "4"
                                     << "iQtaDisp2" << QVariant(4.0);
        // −3 + 1 = −2: the floor belongs to takes only, so an add may leave the card negative.
        QTest::newRow("add to negative") << disp << 1 << false << QVariant(-3.0) << "1"
                                         << "iQtaDisp1" << QVariant(-2.0);
        QTest::newRow("add decimals") << disp << 3 << false << QVariant(1.5) << "0,75"
                                      << "iQtaDisp3" << QVariant(2.25);
        QTest::newRow("committed up") << imp << 2 << false << QVariant(1.0) << "3"
                                      << "iQtaImp2" << QVariant(4.0);
        // The floor holds for committed quantities as well: 1 − 3 gives 0.
        QTest::newRow("committed back") << imp << 3 << true << QVariant(1.0) << "3"
                                        << "iQtaImp3" << QVariant(0.0);
        QTest::newRow("ordered up") << ord << 1 << false << QVariant(0.0) << "7"
                                    << "iQtaOrd1" << QVariant(7.0);
    }
    void movement()
    {
        QFETCH(int, column);
        QFETCH(int, n);
        QFETCH(bool, take);
        // This local hides the helper of the same name, hence ::stored further down.
        QFETCH(QVariant, stored);
        QFETCH(QString, q);
        QFETCH(QString, field);
        QFETCH(QVariant, after);
        BareShop shop;
        cardWith(1, field, stored);

        StockMovement m;
        m.IDArticolo = 1;
        m.iMagazzino = n;
        m.column = StockColumn(column);
        m.change = take ? StockChange::Take : StockChange::Add;
        // The quantity is positive in both directions; m.change alone carries the sign. It must be
        // set before the log entry below, which copies it into the in or the out side.
        m.quantity = *Decimal::parse(q);
        m.log = StockLogEntry{QDate(2025, 3, 4), take ? Decimal() : m.quantity, take ? m.quantity : Decimal(),
                              QStringLiteral("Prova")};
        const StockPosting result = StockService::post(m);
        QCOMPARE(result.error, DbError::None);
        QVERIFY(result.cardChanged);
        QCOMPARE(fieldFromStorage(FieldType::Quantity, ::stored(1, field)).toDouble(), after.toDouble());

        // The other quantities of the card stay as they were.
        for (const QString& other :
             {QStringLiteral("iQtaDisp1"), QStringLiteral("iQtaImp1"), QStringLiteral("iQtaOrd3")})
            if (other != field) QVERIFY(::stored(1, other).isNull());
        // The log row holds the typed quantity, also when the card stopped at 0.
        QSqlQuery log = sqlExec(Archive::archive(),
                                "SELECT IDMovMagazzino, IDArticolo, dtData, iQtaIn, iQtaOut, sDescrizione "
                                "FROM tblMovMagazzino");
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toLongLong(), 1);
        QCOMPARE(log.value(1).toLongLong(), 1);
        QCOMPARE(log.value(2).toString(), QStringLiteral("2025-03-04 00:00:00"));
        // Index 3 is iQtaIn and 4 is iQtaOut. In "take more than stored" the card loses only 3,
        // yet iQtaOut must read 5.
        QCOMPARE(log.value(take ? 4 : 3).toDouble(), m.quantity.toDouble());
        QCOMPARE(log.value(take ? 3 : 4).toDouble(), 0.0);
        QCOMPARE(log.value(5).toString(), QStringLiteral("Prova"));
        QVERIFY(!log.next());
    }

    void unknownWarehouseIsRefusedBeforeAnyStatement()
    {
        BareShop shop;
        cardWith(1, "iQtaDisp1", 5.0);
        // 0 and 4 lie just outside the warehouses 1 to 3.
        for (int n : {0, 4, -1}) {
            QCOMPARE(StockService::columnName(StockColumn::Available, n), QString());
            StockMovement m;
            m.IDArticolo = 1;
            m.iMagazzino = n;
            m.quantity = Decimal::fromInt(1);
            m.log = StockLogEntry{QDate(2025, 1, 1), Decimal::fromInt(1), {}, "x"};
            // Text left by an earlier statement would make the isEmpty check below fail.
            clearEngineErrorText();
            const StockPosting result = StockService::post(m);
            QCOMPARE(result.error, DbError::RuleRefused);
            QVERIFY(!result.cardChanged);
            QVERIFY(engineErrorText().isEmpty()); // no statement ran
        }
        QCOMPARE(stored(1, "iQtaDisp1").toDouble(), 5.0);
        QCOMPARE(logRows(), 0);
    }

    // A missing card is no error: the posting succeeds with cardChanged false, so a caller has to
    // look at both. The service also creates no card.
    void withoutCardTheLogRowIsWritten()
    {
        BareShop shop;
        BareShop::run("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (3, 'Senza scheda')");
        StockMovement m;
        m.IDArticolo = 3;
        m.change = StockChange::Take;
        m.quantity = Decimal::fromInt(2);
        m.log = StockLogEntry{QDate(2025, 1, 1), {}, Decimal::fromInt(2), "Vendita"};
        const StockPosting result = StockService::post(m);
        QCOMPARE(result.error, DbError::None);
        QVERIFY(!result.cardChanged);
        QCOMPARE(logRows(), 1);
        QCOMPARE(BareShop::scalar("SELECT COUNT(*) FROM tblMagazzino").toInt(), 0);
    }

    void onlyTheFirstCardChanges()
    {
        BareShop shop;
        cardWith(1, "iQtaDisp1", 5.0);
        BareShop::run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, iQtaDisp1) VALUES (9, 1, 5)");
        // Column, warehouse and change keep their defaults, which the expected 5 + 1 = 6 in
        // iQtaDisp1 shows to be Available, 1 and Add.
        StockMovement m;
        m.IDArticolo = 1;
        m.quantity = Decimal::fromInt(1);
        QVERIFY(StockService::post(m).cardChanged);
        QCOMPARE(BareShop::scalar("SELECT iQtaDisp1 FROM tblMagazzino WHERE IDMagArticolo = 1").toDouble(),
                 6.0);
        QCOMPARE(BareShop::scalar("SELECT iQtaDisp1 FROM tblMagazzino WHERE IDMagArticolo = 9").toDouble(),
                 5.0);
        QCOMPARE(logRows(), 0); // a movement without a log row writes none
    }

    void failureAfterTheUpdateChangesNothing()
    {
        BareShop shop;
        cardWith(1, "iQtaDisp2", 8.0);
        // The log insert fails after the card's UPDATE has run.
        BareShop::run("CREATE TRIGGER refuse BEFORE INSERT ON tblMovMagazzino BEGIN "
                      "SELECT RAISE(ABORT, 'log refused'); END");
        StockMovement m;
        m.IDArticolo = 1;
        m.iMagazzino = 2;
        m.change = StockChange::Take;
        m.quantity = Decimal::fromInt(3);
        m.log = StockLogEntry{QDate(2025, 1, 1), {}, m.quantity, "Scarico"};
        // SQLite's ABORT undoes only the failing insert, so the service must roll back the card's
        // UPDATE itself; otherwise 8 − 3 = 5 would remain.
        const StockPosting result = StockService::post(m);
        QVERIFY(!result.ok());
        QVERIFY(!result.cardChanged);
        QCOMPARE(stored(1, "iQtaDisp2").toDouble(), 8.0);
        QCOMPARE(logRows(), 0);

        // Inside a caller's unit of work the failure leaves the caller's own writes alone.
        Transaction outer(Archive::archive());
        BareShop::run("UPDATE tblArticoli SET sNote = 'prima' WHERE IDArticolo = 1");
        QVERIFY(!StockService::post(m).ok());
        // The commit must still work, so the failed posting may undo its own part but not end the
        // outer transaction.
        QVERIFY(outer.commit());
        QCOMPARE(BareShop::scalar("SELECT sNote FROM tblArticoli").toString(), QStringLiteral("prima"));
        QCOMPARE(stored(1, "iQtaDisp2").toDouble(), 8.0);
    }

    void twoThreadsEndAtTheExactSum()
    {
        BareShop shop;
        // 500 covers the worst order: all 500 takes of 1 before the first add end at exactly 0, so
        // the sum does not depend on how the threads interleave.
        cardWith(1, "iQtaDisp1", 500.0);
        const QString path = config().sDatabase;
        std::atomic<int> failures{0};
        auto worker = [&failures, path](StockChange change, int count) {
            // Change and count are captured by value because worker returns before the thread
            // runs; references to its parameters would dangle.
            return QThread::create([&failures, path, change, count] {
                // Both threads write to the same database, and a posting that gave up on a lock
                // would count as a failure.
                Archive::setBusyTimeout(20000);
                for (int i = 0; i < count; ++i) {
                    StockMovement m;
                    m.IDArticolo = 1;
                    m.change = change;
                    m.quantity = Decimal::fromInt(change == StockChange::Add ? 3 : 1);
                    m.log = StockLogEntry{QDate(2025, 1, 1), m.quantity, {}, "thread"};
                    // Each thread asks for its own database, since a Qt SQL connection belongs to
                    // the thread that opened it. Failures are counted because QVERIFY would only
                    // return from the lambda.
                    if (!StockService::post(Archive::database(path), m).ok()) ++failures;
                }
                Archive::closeAll();
            });
        };
        std::unique_ptr<QThread> a(worker(StockChange::Add, 500));
        std::unique_ptr<QThread> b(worker(StockChange::Take, 500));
        a->start();
        b->start();
        // The wait is in milliseconds and returns false on a timeout. Both threads must have
        // finished before the counter and the tables are read.
        QVERIFY(a->wait(100000));
        QVERIFY(b->wait(100000));
        QCOMPARE(failures.load(), 0);
        // 500 + 500 × 3 − 500 × 1: the store never runs low enough to clamp, so every posting counts.
        QCOMPARE(logRows(), 1000);
        // One lost update would leave the total off by 3 or by 1.
        QCOMPARE(stored(1, "iQtaDisp1").toDouble(), 1500.0);
    }
};

QTEST_GUILESS_MAIN(TestStockService)
#include "test_stockservice.moc"
