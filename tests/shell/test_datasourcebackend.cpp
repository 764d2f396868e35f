// The record backend of a window on a real archive, where the archive misbehaves: a table with damaged
// pages gives the failure message and no list (nor report) of part of the rows; a save with a rule,
// held up by another writer, waits in the lock-retry window; a read-only archive says so at once.
#include "Archive.h"
#include "Config.h"
#include "DataSourceBackend.h"
#include "Language.h"
#include "OtherUser.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"
#include "frmAggiornaRecord.h"
#include "mdlDatabase.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

const QString kCaption = QStringLiteral("Aliquote IVA");
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");
constexpr int kRows = 3000;

void run(const QString& sql, const QVariantList& values = {})
{
    DbError err = DbError::None;
    sqlExec(Archive::archive(), sql, values, &err);
    QCOMPARE(err, DbError::None);
}

int storedRows()
{
    return sqlScalar(Archive::archive(), QStringLiteral("SELECT COUNT(*) FROM tblAliquoteIVA")).toInt();
}

// The layout's rate table with rows whose descriptions fill many pages.
void makeRates(int rows)
{
    QSqlDatabase db = Archive::create(config().sDatabase);
    for (const QString& sql : tableDDL(*archiveTable(QStringLiteral("tblAliquoteIVA"))))
        sqlExec(db, sql);
    Transaction tx(db);
    for (int k = 1; k <= rows; ++k)
        run(QStringLiteral(
                "INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (?, ?, ?)"),
            {k, QStringLiteral("Aliquota numero %1 ").arg(k).repeated(3), k % 30});
    QVERIFY(tx.commit());
}

// Writes garbage over three leaf pages in the middle of a table's or an index's b-tree, with every
// connection closed, as a disk or a crash leaves a file.
void damagePages(const QString& btree)
{
    int pageSize = 0;
    QList<int> pages;
    {
        const QSqlDatabase db = Archive::archive();
        pageSize = sqlScalar(db, QStringLiteral("PRAGMA page_size")).toInt();
        QSqlQuery q = sqlExec(
            db,
            QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"),
            {btree});
        while (q.next())
            pages << q.value(0).toInt();
    }
    QVERIFY2(pages.size() >= 6, qPrintable(QString::number(pages.size())));
    Archive::closeAll(); // the last connection folds the journal into the file
    QFile file(config().sDatabase);
    QVERIFY(file.open(QIODevice::ReadWrite));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(file.seek(qint64(pages.at(pages.size() / 2 + i) - 1) * pageSize));
        file.write(QByteArray(pageSize, '\xA5'));
    }
}

// A window holding a backend over the rate table, as the record windows hold theirs.
struct RateWindow
{
    QWidget window;
    DataSourceBackend backend{QStringLiteral("tblAliquoteIVA"), QStringLiteral("IDAliquota"), QString()};
    RateWindow()
    {
        window.setWindowTitle(kCaption);
        backend.setWindow(&window);
    }
};

void checkReadFailureShown(const ScriptedPrompt& prompt)
{
    QTRY_COMPARE(prompt.shown.size(), 1);
    const QString text = prompt.shown.at(0).text;
    QVERIFY2(text.startsWith(kNotDone + QStringLiteral("\n\n")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("malformed")), qPrintable(text)); // the engine's own words
    QVERIFY2(text.contains(QLatin1String("Ordalin")), qPrintable(text));   // and the remedy
    QCOMPARE(prompt.shown.at(0).title, kCaption);
}

} // namespace

class TestDataSourceBackend : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        fnResetLanguage();
        session().clearUser();
        session().bLettura = session().bScrittura = session().bStampa = true;
        Archive::setBusyTimeout(100);
    }
    void cleanup()
    {
        Archive::closeAll();
        m_folder.reset();
        session().clearUser();
    }

    // Damaged keys: the window opens on no rows and says why, where it once listed the rows before the
    // damage as if they were all.
    void damagedIndexFailsTheOpening()
    {
        makeRates(kRows);
        damagePages(primaryKeyIndex(*archiveTable(QStringLiteral("tblAliquoteIVA"))));
        ScriptedPrompt prompt;
        RateWindow w;
        QSignalSpy failed(&w.backend.source(), &DataSource::readFailed);
        QVERIFY(!w.backend.loadData());
        QCOMPARE(w.backend.rowCount(), 0);
        QVERIFY(w.backend.source().hasReadError());
        QVERIFY(w.backend.source().lastErrorText().contains(QLatin1String("malformed")));
        checkReadFailureShown(prompt);
        QCOMPARE(failed.count(), 1);
    }

    // Damaged rows: the keys open the list, then the first page that cannot be read drops it, says why,
    // and a report stops instead of printing the rows that could be read.
    void damagedRowsDropTheListAndStopTheReport()
    {
        makeRates(kRows);
        damagePages(QStringLiteral("tblAliquoteIVA"));
        ScriptedPrompt prompt;
        RateWindow w;
        QVERIFY(w.backend.loadData());
        QCOMPARE(w.backend.rowCount(), kRows);
        int visited = 0;
        QVERIFY(!w.backend.forEachRow([&](const QSqlRecord&) { ++visited; }));
        QVERIFY(visited < kRows);
        QVERIFY(w.backend.source().hasReadError());
        checkReadFailureShown(prompt);
        QCOMPARE(w.backend.rowCount(), 0);
        // Opening again reads again, and fails again: never a shorter list.
        QVERIFY(w.backend.loadData());
        QVERIFY(!w.backend.forEachRow([](const QSqlRecord&) {}));
        QTRY_COMPARE(prompt.shown.size(), 2);
    }

    // A save under a rule of the window (the VAT rates' limit) meets another writer: the lock-retry
    // window retries the whole unit of work until the archive is free.
    void guardedSaveWaitsForABusyArchive()
    {
        makeRates(2);
        ScriptedPrompt prompt;
        RateWindow w;
        int guardRuns = 0;
        w.backend.setSaveGuard([&](const QSqlDatabase& db) {
            ++guardRuns;
            return sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM tblAliquoteIVA")).toInt() < 4;
        });
        QVERIFY(w.backend.loadData());
        QCOMPARE(w.backend.recordOperation(RecordOp::Nuovo), 1);
        w.backend.setNewKey(3);
        w.backend.setValue(QStringLiteral("sDescrizione"), QStringLiteral("Terza"));

        OtherUser other;
        QVERIFY(other.hold());
        int attemptsSeen = 0;
        prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([&](QDialog* d) {
            auto* window = qobject_cast<frmAggiornaRecord*>(d);
            QVERIFY(window);
            window->setInterval(10);
            auto* watch = new QTimer(window);
            QObject::connect(watch, &QTimer::timeout, window, [&, window, watch] {
                if (window->attempts() < 2) return;
                watch->stop();
                attemptsSeen = window->attempts();
                QVERIFY(other.commit());
            });
            watch->start(1);
        }));
        QCOMPARE(w.backend.recordOperation(RecordOp::Salva), 1);
        QCOMPARE(prompt.dialogTitles, QStringList{"Aggiornamento dell'archivio in corso..."});
        QVERIFY(attemptsSeen >= 2);
        QVERIFY(prompt.shown.isEmpty()); // no "interrupted", no failure
        QCOMPARE(guardRuns, 1);          // the rule ran once the archive was free, inside the save
        QCOMPARE(storedRows(), 3);
        QVERIFY(!w.backend.hasPendingRow());
    }

    // Rows stored with the row (a message's recipients): written in the saving unit of work, with the
    // row's key, under a rule too; when they fail, the row is not stored either and stays pending.
    void saveWorkSharesTheSave()
    {
        makeRates(2);
        run(QStringLiteral("CREATE TABLE tblNote (IDAliquota INTEGER, sNota TEXT)"));
        ScriptedPrompt prompt;
        RateWindow w;
        bool refuse = true;
        w.backend.setSaveGuard([](const QSqlDatabase&) { return true; });
        w.backend.setSaveWork([&](const QSqlDatabase& db, qint64 key, QString* errorText) {
            DbError err = DbError::None;
            sqlExec(db, QStringLiteral("INSERT INTO tblNote (IDAliquota, sNota) VALUES (?, 'con la riga')"),
                    {key}, &err);
            if (err == DbError::None && refuse) {
                *errorText = QStringLiteral("rifiutata");
                return DbError::Other;
            }
            return err;
        });
        QVERIFY(w.backend.loadData());
        QCOMPARE(w.backend.recordOperation(RecordOp::Nuovo), 1);
        w.backend.setNewKey(3);
        w.backend.setValue(QStringLiteral("sDescrizione"), QStringLiteral("Terza"));
        QCOMPARE(w.backend.recordOperation(RecordOp::Salva), 0);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.shown.at(0).text.contains(QLatin1String("rifiutata")));
        QCOMPARE(storedRows(), 2);
        QCOMPARE(sqlScalar(Archive::archive(), QStringLiteral("SELECT COUNT(*) FROM tblNote")).toInt(), 0);
        QVERIFY(w.backend.hasPendingRow());

        refuse = false;
        QCOMPARE(w.backend.recordOperation(RecordOp::Salva), 1);
        QCOMPARE(storedRows(), 3);
        QCOMPARE(sqlScalar(Archive::archive(), QStringLiteral("SELECT IDAliquota FROM tblNote")).toInt(), 3);
    }

    // An archive the engine may only read: the save ends at once with the engine's description, with
    // no lock-retry window and no "interrupted by the user".
    void readOnlyArchiveSaysSoAtOnce()
    {
        makeRates(2);
        Archive::closeAll();
        {
            // Write version 3: a file format the engine reads but will not write.
            QFile file(config().sDatabase);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(18));
            file.write(QByteArray(1, '\x03'));
        }
        ScriptedPrompt prompt;
        RateWindow w;
        w.backend.setSaveGuard([](const QSqlDatabase&) { return true; });
        QVERIFY(w.backend.loadData());
        QCOMPARE(w.backend.recordOperation(RecordOp::Modifica), 1);
        w.backend.setValue(QStringLiteral("sDescrizione"), QStringLiteral("Cambiata"));
        QCOMPARE(w.backend.recordOperation(RecordOp::Salva), 0);
        QVERIFY(prompt.dialogTitles.isEmpty());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.at(0).title, kCaption);
        QVERIFY2(prompt.shown.at(0).text.startsWith(kNotDone + QStringLiteral("\n\n")),
                 qPrintable(prompt.shown.at(0).text));
        QVERIFY2(prompt.shown.at(0).text.contains(QLatin1String("readonly")),
                 qPrintable(prompt.shown.at(0).text));
        QVERIFY(w.backend.hasPendingRow()); // the edit stays, for another try or a cancel
    }

private:
    std::unique_ptr<TestProgramFolder> m_folder;
};

QTEST_MAIN(TestDataSourceBackend)
#include "test_datasourcebackend.moc"
