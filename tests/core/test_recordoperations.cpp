/*
 * Tests how free keys are drawn, how fnRecordOperation carries out, refuses, retries or reports an
 * operation, and how transactions nest, all against a real archive. The record tests share one
 * shape: BoundItems supplies stored rows and a bound DataSource, ScriptedPrompt takes the user's
 * place and notes what was shown, and OtherUser changes or locks the archive from outside. The
 * result code is then checked together with the messages and the rows read back: 1 for done, 0 for
 * not done, -1 for a row changed or gone, -2 for a missing write right. A dialog script has to be
 * queued before the operation that opens the window, because that call returns only after the
 * window has closed.
 */
#include "ArchiveFixture.h"
#include "DataSource.h"
#include "Language.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"
#include "frmAggiornaRecord.h"
#include "mdlDatabase.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {
const QString kErr = QStringLiteral("MESSAGGI DI ERRORE");
// Given to fnRecordOperation as its caption, so that message titles can be checked against it.
const QString kCaption = QStringLiteral("Voci");

// Looks the operation's text up by its key, so that the calls taking a text use the wording of the
// language loaded at that moment.
QString op(const char* key)
{
    return lng(QStringLiteral("AGGIORNA RECORD"), QString::fromLatin1(key));
}

// Reads one value by a query of its own, past the DataSource, so that a check sees what the
// archive holds and not what the data source keeps in memory.
QVariant stored(const QString& sql)
{
    return sqlScalar(Archive::archive(), sql);
}

// Runs a dialog's own loop; after `afterMs` calls act with it.
std::function<int(QDialog*)> runAndAfter(int afterMs, std::function<void(QDialog*)> act)
{
    // The dialog is the timer's context object, so act is dropped if the dialog is destroyed
    // before the time is up. Both act and the delay are captured by value because they are used
    // after this function has returned.
    return ScriptedPrompt::runUntilClosed(
        [afterMs, act](QDialog* d) { QTimer::singleShot(afterMs, d, [d, act] { act(d); }); });
}
} // namespace

// Tests that need an archive build their own, so none of them relies on rows that another one
// left.
class TestRecordOperations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Some tests change state that
    // outlives them: the refusal test clears session().bScrittura and the race raises the busy
    // timeout, and neither puts it back. The short timeout also makes a locked archive answer
    // "busy" soon, so that the retry window opens without a long wait.
    void init()
    {
        startAsWriter();
        Archive::setBusyTimeout(100);
    }

    // The expected key is the smallest positive one not in use: {1, 2, 4} gives 3, and {-5, 0, 1}
    // gives 2 because keys below 1 do not count.
    void freeKey_data()
    {
        QTest::addColumn<QList<qint64>>("keys");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("empty table") << QList<qint64>{} << qint64(1);
        QTest::newRow("gap") << QList<qint64>{1, 2, 4} << qint64(3);
        QTest::newRow("first free") << QList<qint64>{2, 3} << qint64(1);
        QTest::newRow("dense") << QList<qint64>{1, 2, 3, 4, 5} << qint64(6);
        QTest::newRow("zero and negatives ignored") << QList<qint64>{-5, 0, 1} << qint64(2);
        QTest::newRow("only zero") << QList<qint64>{0} << qint64(1);
        QTest::newRow("far key") << QList<qint64>{1, 2, 1000000} << qint64(3);
        // Keys 1 to 4998 without a gap, then 7000: the search has to pass a long dense run before
        // it finds 4999.
        QList<qint64> many;
        for (qint64 k = 1; k <= 5000; ++k)
            if (k != 4999 && k != 5000) many << k;
        many << 7000;
        QTest::newRow("gap near the end") << many << qint64(4999);
    }

    void freeKey()
    {
        QFETCH(QList<qint64>, keys);
        QFETCH(qint64, expected);
        TestProgramFolder home;
        makeItemsTable();
        insertItems(keys);
        // Starts as an error, so that the check for None proves that a successful draw sets it.
        DbError err = DbError::Other;
        // The leading :: is needed: inside this class the plain name finds the test function,
        // which hides the program's function.
        QCOMPARE(::freeKey(Archive::archive(), "tblVoci", "IDVoce", &err), expected);
        QCOMPARE(err, DbError::None);
    }

    // Many keys at once are the ones that many single draws would give, each taken in turn.
    void freeKeys_data()
    {
        // Gaps are filled in ascending order before the keys go past the highest one: {1, 3, 4, 7}
        // with four keys asked gives 2, 5 and 6 from the gaps, then 8.
        QTest::addColumn<QList<qint64>>("keys");
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("empty table") << QList<qint64>{} << 3 << QList<qint64>{1, 2, 3};
        QTest::newRow("gaps between keys") << QList<qint64>{1, 3, 4, 7} << 4 << QList<qint64>{2, 5, 6, 8};
        QTest::newRow("past the last key") << QList<qint64>{2} << 3 << QList<qint64>{1, 3, 4};
        QTest::newRow("none asked") << QList<qint64>{1} << 0 << QList<qint64>{};
        QTest::newRow("far key") << QList<qint64>{1, 1000000} << 2 << QList<qint64>{2, 3};
    }

    void freeKeys()
    {
        QFETCH(QList<qint64>, keys);
        QFETCH(int, n);
        QFETCH(QList<qint64>, expected);
        TestProgramFolder home;
        makeItemsTable();
        insertItems(keys);
        DbError err = DbError::Other;
        const std::vector<qint64> got = ::freeKeys(Archive::archive(), "tblVoci", "IDVoce", n, &err);
        QCOMPARE(err, DbError::None);
        QCOMPARE(QList<qint64>(got.begin(), got.end()), expected);
        // A missing table gives an empty list, just as asking for no keys does; only the error
        // code tells the two apart.
        QVERIFY(::freeKeys(Archive::archive(), "tblNessuna", "IDVoce", 2, &err).empty());
        QCOMPARE(err, DbError::TableNotFound);
    }

    // SQL cannot bind a table name as a parameter, so a name that is not an identifier has to be
    // refused. The answer is key 0, which is never a free key, with the same error as for a table
    // that does not exist.
    void freeKeyRefusesNamesThatAreNotIdentifiers()
    {
        TestProgramFolder home;
        makeItemsTable();
        DbError err = DbError::None;
        QCOMPARE(::freeKey(Archive::archive(), "tblVoci; DROP TABLE tblVoci", "IDVoce", &err), 0);
        QCOMPARE(err, DbError::TableNotFound);
        QCOMPARE(::freeKey(Archive::archive(), "tblNessuna", "IDVoce", &err), 0);
        QCOMPARE(err, DbError::TableNotFound);
    }

    // Two users propose the same free key and save at the same moment: both rows are stored, each with
    // its own key.
    void racingSaversNeverShareAKey()
    {
        TestProgramFolder home;
        makeItemsTable();
        insertItems({1, 2, 4});
        // Replaces the short timeout of init(): the two savers keep locking each other out, and a
        // save that gave up early would be counted as a failure.
        Archive::setBusyTimeout(5000);
        const QString path = config().sDatabase;
        // The two semaphores make a meeting point. Each saver releases proposed after drawing its
        // first key and then waits on go, so neither can save before both have drawn.
        QSemaphore proposed;
        QSemaphore go;
        constexpr int kRowsEach = 40;
        // Each thread needs a data source and a connection of its own, because Qt allows a
        // database connection to be used only in the thread that created it.
        auto saver = [&](int who, qint64* firstKey, int* failures) {
            DataSource ds;
            ds.setDatabasePath(path);
            ds.setTable("tblVoci", "IDVoce");
            ds.bind("SELECT * FROM tblVoci", "IDVoce");
            for (int i = 0; i < kRowsEach; ++i) {
                ds.addNew();
                // The key drawn here is not reserved. If the other saver stores it first, update()
                // has to save this row under another key, and currentKey() then tells which one
                // was used.
                ds.setValue("IDVoce", ::freeKey(Archive::database(path), "tblVoci", "IDVoce"));
                ds.setValue("sDescrizione", QStringLiteral("utente %1 riga %2").arg(who).arg(i));
                if (i == 0) {
                    proposed.release();
                    go.acquire();
                }
                if (ds.update() != DbError::None) ++*failures;
                if (i == 0) *firstKey = ds.currentKey();
            }
            // Called inside the thread, since its connections may not be closed from another one.
            Archive::closeAll();
        };
        qint64 first1 = 0, first2 = 0;
        int failures1 = 0, failures2 = 0;
        std::unique_ptr<QThread> t1(QThread::create(saver, 1, &first1, &failures1));
        std::unique_ptr<QThread> t2(QThread::create(saver, 2, &first2, &failures2));
        t1->start();
        t2->start();
        proposed.acquire(2); // both hold key 3 as their proposal
        go.release(2);
        QVERIFY(t1->wait(60000));
        QVERIFY(t2->wait(60000));
        QCOMPARE(failures1 + failures2, 0);
        // Both proposed 3: one keeps it, the other takes a later free key.
        QVERIFY(first1 != first2);
        QCOMPARE(qMin(first1, first2), 3);
        // Three rows at the start and 2 * 40 saves make 83. With the row count, the count of
        // distinct keys and the highest key all at 83, the keys run from 1 to 83 with no duplicate
        // and no gap left behind.
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci").toInt(), 3 + 2 * kRowsEach);
        QCOMPARE(stored("SELECT COUNT(DISTINCT IDVoce) FROM tblVoci").toInt(), 3 + 2 * kRowsEach);
        QCOMPARE(stored("SELECT MAX(IDVoce) FROM tblVoci").toInt(), 3 + 2 * kRowsEach);
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci WHERE sDescrizione IS NULL").toInt(), 0);
    }

    void operationsWithoutWriteRightAreRefused_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* key : {"Nuovo", "Modifica", "Salva", "Elimina"})
            QTest::newRow(key) << op(key);
    }

    void operationsWithoutWriteRightAreRefused()
    {
        QFETCH(QString, operation);
        BoundItems items({1});
        DataSource& ds = items.ds;
        ScriptedPrompt prompt;
        // Editing starts while the right is still there, so that Salva has a change it could
        // write. Without a pending change, finding 'Voce 001' still stored would prove nothing for
        // that row.
        QCOMPARE(ds.edit(), DbError::None); // a row pending from before the right was lost
        ds.setValue("sDescrizione", "Cambiata");
        session().bScrittura = false;
        QCOMPARE(fnRecordOperation(ds, operation, kCaption), -2);
        // The code is also left in iRecordOpResult, which has to agree with the returned one.
        QCOMPARE(iRecordOpResult, -2);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.at(0).text, lng(kErr, "Usr Non Abilitato"));
        // The literal text is compared as well, because a lookup that gives the same wrong text on
        // both sides would pass the check above.
        QCOMPARE(prompt.shown.at(0).text,
                 QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!"));
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci WHERE sDescrizione = 'Voce 001'").toInt(), 1);
    }

    void operationsSucceedSilently()
    {
        BoundItems items({1, 3});
        DataSource& ds = items.ds;
        ScriptedPrompt prompt;
        QCOMPARE(fnRecordOperation(ds, op("Nuovo"), kCaption), 1);
        QCOMPARE(ds.editMode(), DataSource::EditMode::New);
        // With keys 1 and 3 stored the proposal is 2, the key that the query after the save looks
        // for.
        ds.setValue("IDVoce", proposedKey(ds));
        ds.setValue("sDescrizione", "Due");
        QCOMPARE(fnRecordOperation(ds, op("Salva"), kCaption), 1);
        QCOMPARE(stored("SELECT sDescrizione FROM tblVoci WHERE IDVoce = 2").toString(),
                 QStringLiteral("Due"));
        // Moves to row 1 by its key, so that the edit and the delete below act on it and not on
        // the row just added.
        QVERIFY(ds.findLast("IDVoce", 1));
        QCOMPARE(fnRecordOperation(ds, op("Modifica"), kCaption), 1);
        QCOMPARE(ds.editMode(), DataSource::EditMode::Editing);
        ds.setValue("dValore", 7.25);
        QCOMPARE(fnRecordOperation(ds, op("Salva"), ""), 1);
        QCOMPARE(stored("SELECT dValore FROM tblVoci WHERE IDVoce = 1").toDouble(), 7.25);
        QCOMPARE(fnRecordOperation(ds, op("Elimina"), kCaption), 1);
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci WHERE IDVoce = 1").toInt(), 0);
        // Rows 2 and 3 remain. After a delete the data source has to stand on one of them, so that
        // a following operation has a record to work on.
        QCOMPARE(ds.count(), 2);
        QVERIFY(ds.hasCurrent());
        // An unknown operation text does nothing and is not a failure.
        QCOMPARE(fnRecordOperation(ds, "Stampa", kCaption), 1);
        QVERIFY(prompt.shown.isEmpty());
        QVERIFY(prompt.dialogTitles.isEmpty());
    }

    // editFirst opens the edit before the other user acts, as Salva needs; Elimina and Modifica
    // start from a row that is only being looked at.
    void rowChangedOrGoneGivesMinusOne_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("editFirst");
        QTest::addColumn<QString>("otherUser");
        const QString change = "UPDATE tblVoci SET dValore = 99 WHERE IDVoce = 1";
        const QString remove = "DELETE FROM tblVoci WHERE IDVoce = 1";
        QTest::newRow("save, row changed") << op("Salva") << true << change;
        QTest::newRow("save, row deleted") << op("Salva") << true << remove;
        QTest::newRow("delete, row changed") << op("Elimina") << false << change;
        QTest::newRow("delete, row deleted") << op("Elimina") << false << remove;
        QTest::newRow("edit, row changed") << op("Modifica") << false << change;
        QTest::newRow("edit, row deleted") << op("Modifica") << false << remove;
    }

    void rowChangedOrGoneGivesMinusOne()
    {
        QFETCH(QString, operation);
        QFETCH(bool, editFirst);
        QFETCH(QString, otherUser);
        BoundItems items({1, 2});
        DataSource& ds = items.ds;
        ScriptedPrompt prompt;
        QCOMPARE(ds.value("dValore").toDouble(), 1.5); // the row as this user saw it
        if (editFirst) {
            QCOMPARE(ds.edit(), DbError::None);
            ds.setValue("sDescrizione", "Mia");
        }
        // The other user acts after this one has read the row, so the row in the archive no longer
        // matches the one on screen: dValore is 99 instead of 1.5, or the row is gone. Both cases
        // have to end in -1 with the same message.
        OtherUser other;
        QVERIFY(other.exec(otherUser));
        QCOMPARE(fnRecordOperation(ds, operation, kCaption), -1);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.at(0).text, QStringLiteral("Record non trovato in archivio!"));
        QVERIFY(prompt.shown.at(0).title.contains(kCaption));
        // The other user's work stands; nothing of this user's was written.
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci WHERE sDescrizione = 'Mia'").toInt(), 0);
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci WHERE IDVoce = 2").toInt(), 1);
    }

    // While hold() keeps the archive locked, the save is refused and the retry window opens; its
    // timer repeats the save until the other user commits. The next attempt then succeeds, the
    // window closes by itself and the waiting call returns 1.
    void busyArchiveIsRetriedUntilTheHolderCommits()
    {
        BoundItems items({1});
        DataSource& ds = items.ds;
        ScriptedPrompt prompt;
        QCOMPARE(fnRecordOperation(ds, op("Modifica"), kCaption), 1);
        ds.setValue("sDescrizione", "Dopo l'attesa");
        OtherUser other;
        QVERIFY(other.hold());
        QString shownOperation, shownElapsed, shownAttempts;
        int interval = 0, attempts = 0;
        QElapsedTimer clock;
        clock.start();
        prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([&](QDialog* d) {
            auto* window = qobject_cast<frmAggiornaRecord*>(d);
            QVERIFY(window);
            // Read before it is shortened, so that the program's own interval can be checked
            // although the test runs at a faster pace.
            interval = window->findChild<QTimer*>("tmrTentativi")->interval();
            window->setInterval(10);
            // The other user lets go once three attempts have been refused, however long they took.
            auto* watch = new QTimer(window);
            // The attempt count and the labels are copied in one timer call, with no attempt in
            // between, so they must agree. They are taken before the commit, because the window
            // goes away once an attempt succeeds. Stopping the timer first keeps this block from
            // running twice.
            QObject::connect(watch, &QTimer::timeout, window, [&, window, watch] {
                if (window->attempts() < 3) return;
                watch->stop();
                attempts = window->attempts();
                shownOperation = window->findChild<QLabel*>("lblOperazioneValue")->text();
                shownElapsed = window->findChild<QLabel*>("lblTrascorsoValue")->text();
                shownAttempts = window->findChild<QLabel*>("lblTentativiValue")->text();
                QVERIFY(other.commit());
            });
            watch->start(1);
        }));
        QCOMPARE(fnRecordOperation(ds, op("Salva"), kCaption), 1);
        QCOMPARE(prompt.dialogTitles, QStringList{"Aggiornamento dell'archivio in corso..."});
        QCOMPARE(interval, 500); // the program's own pace
        QCOMPARE(shownOperation, QStringLiteral("Salva"));
        QCOMPARE(shownAttempts, QString::number(attempts));
        // The elapsed time reads hours.minutes.seconds and never runs ahead of the test's own clock.
        const auto elapsed = QRegularExpression("^(\\d\\d)\\.(\\d\\d)\\.(\\d\\d)$").match(shownElapsed);
        QVERIFY2(elapsed.hasMatch(), qPrintable(shownElapsed));
        // For example, 00.01.05 gives 0 * 3600 + 1 * 60 + 5 = 65 seconds. Only an upper limit can
        // be checked: the test's clock started before the window opened, so the window's time
        // cannot be the longer one.
        const qint64 seconds = elapsed.captured(1).toInt() * 3600 + elapsed.captured(2).toInt() * 60 +
                               elapsed.captured(3).toInt();
        QVERIFY2(seconds <= clock.elapsed() / 1000, qPrintable(shownElapsed));
        QVERIFY(prompt.shown.isEmpty());
        QCOMPARE(ds.editMode(), DataSource::EditMode::None);
        QCOMPARE(stored("SELECT sDescrizione FROM tblVoci WHERE IDVoce = 1").toString(),
                 QStringLiteral("Dopo l'attesa"));
    }

    void busyArchiveRetryCancelled_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Annulla") << false;
        QTest::newRow("Esc") << true;
    }

    void busyArchiveRetryCancelled()
    {
        QFETCH(bool, escape);
        BoundItems items({1, 2});
        DataSource& ds = items.ds;
        ScriptedPrompt prompt;
        OtherUser other;
        QVERIFY(other.hold());
        // The cancel comes after 700 ms, later than the window's first 500 ms interval, so it
        // meets a window that is already retrying. The button and the Esc key have to lead to the
        // same result.
        prompt.dialogs.push_back(runAndAfter(700, [escape](QDialog* d) {
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->findChild<QPushButton*>("cmdAnnulla")->click();
        }));
        QCOMPARE(fnRecordOperation(ds, op("Elimina"), kCaption), 0);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.at(0).text, QStringLiteral("Operazione interrotta dall'utente!"));
        QVERIFY(other.commit());
        // The archive is free by now and the wait is longer than one interval, so a retry timer
        // left running would delete the row and the count would drop to 1.
        QTest::qWait(700); // no attempt runs after the cancel
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci").toInt(), 2);
    }

    // The program passes the operation's type, and the retry window repeats that operation, whatever
    // the language file calls it: with Elimina and Salva sharing one text, a save held up by another
    // user still saves once the archive is free, and deletes nothing.
    void retryRepeatsTheOperationByItsType()
    {
        BoundItems items({1, 2});
        items.home.writeFile("Language.lng", "[AGGIORNA RECORD]\nElimina=Operazione\nSalva=Operazione\n");
        fnLoadLanguage();
        // The shared text resolves to Elimina, so a retry that went by the text would delete row 1
        // instead of saving it.
        QCOMPARE(recordOpFromText(QStringLiteral("Operazione")), std::optional(RecordOp::Elimina));
        DataSource& ds = items.ds;
        ScriptedPrompt prompt;
        QCOMPARE(fnRecordOperation(ds, RecordOp::Modifica, kCaption), 1);
        ds.setValue("sDescrizione", "Salvata");
        OtherUser other;
        QVERIFY(other.hold());
        QString shownOperation;
        prompt.dialogs.push_back(runAndAfter(600, [&](QDialog* d) {
            shownOperation = d->findChild<QLabel*>("lblOperazioneValue")->text();
            QVERIFY(other.commit());
        }));
        QCOMPARE(fnRecordOperation(ds, RecordOp::Salva, kCaption), 1);
        QCOMPARE(prompt.dialogTitles.size(), 1);
        QCOMPARE(shownOperation, QStringLiteral("Operazione"));
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci").toInt(), 2);
        QCOMPARE(stored("SELECT sDescrizione FROM tblVoci WHERE IDVoce = 1").toString(),
                 QStringLiteral("Salvata"));
        QVERIFY(prompt.shown.isEmpty());
        // The loaded texts outlive this test, and later tests look theirs up through op().
        fnResetLanguage();
    }

    // The window waits only while the archive is busy: a failure of any other kind met on a retry ends
    // it at once, and the user reads that failure, not "interrupted".
    void otherFailureWhileRetryingEndsAtOnce()
    {
        BoundItems items({1, 2});
        DataSource& ds = items.ds;
        ScriptedPrompt prompt;
        QCOMPARE(fnRecordOperation(ds, op("Modifica"), kCaption), 1);
        ds.setValue("sDescrizione", "Mia");
        OtherUser other;
        QVERIFY(other.hold());
        bool closedByTest = false;
        prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([&](QDialog* d) {
            static_cast<frmAggiornaRecord*>(d)->setInterval(10);
            QTimer::singleShot(100, d, [&] {
                // The drop belongs to the transaction the other user holds, so until the commit
                // this user's attempts only find the archive busy. The first attempt after it
                // meets the missing table.
                QVERIFY(other.exec("DROP TABLE tblVoci"));
                QVERIFY(other.commit());
            });
            // A guard against a window that goes on retrying, which would keep the call below from
            // ever returning. It closes the window after five seconds, and closedByTest then fails
            // the test.
            QTimer::singleShot(5000, d, [&closedByTest, d] {
                closedByTest = true;
                d->reject();
            });
        }));
        QCOMPARE(fnRecordOperation(ds, op("Salva"), kCaption), 0);
        QVERIFY(!closedByTest);
        QCOMPARE(prompt.dialogTitles.size(), 1);
        QCOMPARE(prompt.shown.size(), 1);
        const QString text = prompt.shown.at(0).text;
        QVERIFY2(
            text.startsWith(QStringLiteral("L'operazione richiesta non è stata effettuata!\n\nno such table: "
                                           "tblVoci")),
            qPrintable(text));
        QCOMPARE(prompt.shown.at(0).title, kCaption);
        // A failed save leaves the row in editing, with the user's change still pending.
        QCOMPARE(ds.editMode(), DataSource::EditMode::Editing);
    }

    void rowGoneWhileRetryingGivesMinusOne()
    {
        BoundItems items({1, 2});
        DataSource& ds = items.ds;
        ScriptedPrompt prompt;
        OtherUser other;
        QVERIFY(other.hold());
        // The deletion shows only with the commit: the attempts before it are refused as busy, and
        // the next one finds no row. That has to give -1, as it does without a retry window, and
        // not 0.
        prompt.dialogs.push_back(runAndAfter(600, [&](QDialog*) {
            QVERIFY(other.exec("DELETE FROM tblVoci WHERE IDVoce = 1"));
            QVERIFY(other.commit());
        }));
        QCOMPARE(fnRecordOperation(ds, op("Elimina"), kCaption), -1);
        QCOMPARE(prompt.dialogTitles.size(), 1);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.at(0).text, QStringLiteral("Record non trovato in archivio!"));
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci").toInt(), 1);
    }

    // A Transaction that goes out of scope without commit() is rolled back. A nested one undoes
    // only its own statements, and what it commits lasts only if the outer one commits too.
    void nestedUnitsOfWork()
    {
        TestProgramFolder home;
        makeItemsTable();
        QSqlDatabase db = Archive::archive();
        {
            Transaction outer(db);
            QVERIFY(outer.ok());
            sqlExec(db, "INSERT INTO tblVoci (IDVoce) VALUES (1)");
            {
                Transaction inner(db);
                QVERIFY(inner.ok() && inner.nested());
                sqlExec(db, "INSERT INTO tblVoci (IDVoce) VALUES (2)");
            } // rolled back alone
            {
                Transaction inner(db);
                sqlExec(db, "INSERT INTO tblVoci (IDVoce) VALUES (3)");
                QVERIFY(inner.commit());
            }
            QVERIFY(outer.commit());
        }
        // Row 1 came from the outer unit and row 3 from the inner one that committed; row 2 went
        // with the inner one that did not.
        QCOMPARE(stored("SELECT GROUP_CONCAT(IDVoce) FROM tblVoci").toString(), QStringLiteral("1,3"));
        {
            Transaction outer(db);
            Transaction inner(db);
            sqlExec(db, "INSERT INTO tblVoci (IDVoce) VALUES (4)");
            QVERIFY(inner.commit());
        } // the outer unit is rolled back with what the inner one did
        // Still rows 1 and 3: the inner commit of row 4 did not outlast the outer rollback.
        QCOMPARE(stored("SELECT COUNT(*) FROM tblVoci").toInt(), 2);
        // A nesting level left open by the units above would make this one report itself as
        // nested.
        Transaction again(db);
        QVERIFY(again.ok() && !again.nested());
    }

    void sqlDateIsIso()
    {
        // Month and day are padded to two digits, which makes dates stored as text sort in date
        // order. An invalid date gives an empty text.
        QCOMPARE(fnSQLDate(QDate(2004, 3, 5)), QStringLiteral("2004-03-05"));
        QVERIFY(fnSQLDate(QDate()).isEmpty());
    }

private:
    // Draws from the table and key field the data source is bound to. Nothing is reserved, so the
    // key stays a proposal until the row is saved.
    static qint64 proposedKey(DataSource& ds)
    {
        return ::freeKey(Archive::archive(), ds.table(), ds.keyField());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code that moc generates for it has to be
// included after the class.
QTEST_MAIN(TestRecordOperations)
#include "test_recordoperations.moc"
