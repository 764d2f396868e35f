/*
 * Checks that ArchiveCopy carries the rows of an older archive into a freshly laid out one, and
 * that a run which does not finish leaves the target without them. Before a test function init
 * builds a temporary program folder with both archives; the test runs a copy and then reads the
 * target through small SQL helpers. Those helpers work on connections held by Archive, so a test
 * that has used them calls Archive::closeAll before it starts a copy. cleanup closes the
 * connections before the folder goes.
 */
#include "Archive.h"
#include "ArchiveCopy.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "SqlFixture.h"
#include "TestSupport.h"

#include <QSqlRecord>
#include <QTest>

// The copy of an older archive (tests/fixtures/archive-v0.sql) into a new archive of the layout.
class TestArchiveCopy : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_home;
    // Full paths inside m_home, set anew by init, so they are of use only while that folder
    // exists.
    QString m_source, m_target;

    // QVERIFY2 leaves its function with a plain return, which a function that returns a QVariant
    // cannot hold; the lambda gives it a void one. A failed query is therefore recorded as a test
    // failure, yet the helper goes on and returns whatever sqlScalar gave.
    QVariant scalar(const QString& path, const QString& sql, const QVariantList& values = {})
    {
        DbError err = DbError::None;
        const QVariant v = sqlScalar(Archive::database(path), sql, values, &err);
        [&] { QVERIFY2(err == DbError::None, qPrintable(sql)); }();
        return v;
    }
    // A failure here returns from exec alone: the test is marked as failed, but its next
    // statements still run.
    void exec(const QString& path, const QString& sql, const QVariantList& values = {})
    {
        DbError err = DbError::None;
        sqlExec(Archive::database(path), sql, values, &err);
        QVERIFY2(err == DbError::None, qPrintable(sql + ": " + engineErrorText()));
    }
    // A table name cannot be bound as a value, so it is joined into the statement; pass plain
    // identifiers.
    qint64 count(const QString& path, const QString& table)
    {
        return scalar(path, "SELECT COUNT(*) FROM " + table).toLongLong();
    }

private slots:
    // Runs before each test function, so a test may change either archive without touching the
    // next. The folder comes first, as both paths lie in it.
    void init()
    {
        m_home = std::make_unique<TestProgramFolder>();
        m_source = m_home->file("Data/vecchio.db");
        m_target = m_home->file("Data/nuovo.db");
        QString error;
        QVERIFY2(loadSqlFixture("archive-v0.sql", m_source, &error), qPrintable(error));
        QVERIFY2(fnCreateArchiveLayout(m_target, &error), qPrintable(error));
    }
    void cleanup()
    {
        Archive::closeAll();
        m_home.reset();
    }

    // Tables and fields by name ignoring case, in name order; what the source lacks keeps the target's rows
    // or default, what the target lacks is dropped, keys stay.
    void copiesByName()
    {
        // The older archive has no such table, so the rows the new layout starts with must be the
        // same number after the copy.
        const qint64 documentTypes = count(m_target, "tblTipoDocFiscali");
        QVERIFY(documentTypes > 0);
        QCOMPARE(count(m_target, "tblUtenti"), 0);
        // The two counts above opened the target; the copy should not find it still held by this
        // test.
        Archive::closeAll();

        ArchiveCopy copy(m_source, m_target);
        QStringList started, done;
        QList<int> progress;
        copy.onTable = [&](const QString& t) { started << t; };
        copy.onTableDone = [&](const QString& t) { done << t; };
        copy.onProgress = [&](int p) { progress << p; };
        QVERIFY2(copy.run(), qPrintable(copy.errorString()));

        // The order matters as well as the names: the same list must come from both callbacks and
        // from copiedTables.
        const QStringList expected{"tblAliquoteIVA", "tblDocumentiFiscali", "tblRighe", "tblSconti",
                                   "tblUtenti"};
        QCOMPARE(started, expected);
        QCOMPARE(done, expected);
        QCOMPARE(copy.copiedTables(), expected);
        QVERIFY(progress.contains(100));
        QVERIFY(std::all_of(progress.begin(), progress.end(), [](int p) { return p >= 0 && p <= 100; }));

        QCOMPARE(count(m_target, "tblTipoDocFiscali"), documentTypes);
        QCOMPARE(scalar(m_target, "SELECT sDescrizione FROM tblSconti WHERE IDSconto = 1").toString(),
                 QString("Sconto 10%"));
        // The count converts to false just when it is 0, so one table or index with that name in
        // the target fails the test.
        QVERIFY(!scalar(m_target, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%Vecchia%'").toBool());
        QVERIFY(!Archive::database(m_target).record("tblSconti").contains("sVecchioCodice"));
        QCOMPARE(scalar(m_target, "SELECT sNome FROM tblUtenti WHERE IDUtente = 7").toString(),
                 QString("Anna"));
        QCOMPARE(scalar(m_target, "SELECT bGestioneUtenti FROM tblUtenti WHERE IDUtente = 7").toInt(), 0);
        // The administrator of a layout without that right holds all six.
        QCOMPARE(scalar(m_target, "SELECT bLettura + bScrittura + bStampa + bDocumenti + bPreferenze + "
                                  "bGestioneUtenti FROM tblUtenti WHERE IDUtente = 1")
                     .toInt(),
                 6);
        QCOMPARE(scalar(m_target, "SELECT curPrzIVAInclusaE FROM tblRighe WHERE IDRiga = 10").toLongLong(),
                 1200000);
        // isNull is asked because toLongLong would turn NULL into 0 and hide the difference
        // between no price and a price of zero.
        QVERIFY(scalar(m_target, "SELECT curPrzIVAInclusaE FROM tblRighe WHERE IDRiga = 12").isNull());
        QCOMPARE(scalar(m_target, "SELECT iQuantita FROM tblRighe WHERE IDRiga = 10").toDouble(), 3.0);
        // GROUP_CONCAT joins the versions of all rows, so "1" proves both the value and that there
        // is a single row; a second row would give a text such as "1,1".
        QCOMPARE(scalar(m_target, "SELECT GROUP_CONCAT(iVersione) FROM tblUpdate").toString(), QString("1"));
    }

    // Clear passwords become hashes that the login verifies; a hash stays as it is; no confirmation stays.
    void passwordsAreHashed()
    {
        const QString hashed = fnHashPassword("ALTRA");
        // User 7 now holds a hash while user 1 keeps the clear password of the fixture, so one run
        // meets both cases.
        exec(m_source, "UPDATE TBLUTENTI SET sPassword = ? WHERE IDUtente = 7", {hashed});
        Archive::closeAll();
        ArchiveCopy copy(m_source, m_target);
        QVERIFY2(copy.run(), qPrintable(copy.errorString()));

        const QString mario =
            scalar(m_target, "SELECT sPassword FROM tblUtenti WHERE IDUtente = 1").toString();
        QVERIFY(fnIsPasswordHash(mario));
        QVERIFY(fnVerifyPassword(mario, "SEGRETO"));
        QVERIFY(!fnVerifyPassword(mario, "ALTRA"));
        // Compared as text with the hash put into the source: a hash that was hashed again would
        // differ.
        QCOMPARE(scalar(m_target, "SELECT sPassword FROM tblUtenti WHERE IDUtente = 7").toString(), hashed);
        // COALESCE lets NULL pass as an empty text; without it the comparison would skip NULL
        // without saying so.
        QCOMPARE(
            scalar(m_target, "SELECT COUNT(*) FROM tblUtenti WHERE COALESCE(sConferma, '') <> ''").toInt(),
            0);
    }

    // An older version number never travels: the target holds 1.
    void versionOfTheTargetIsOne()
    {
        const QString old = m_home->file("Data/versione0.db");
        QString error;
        QVERIFY2(loadSqlFixture("archive-v0-version0.sql", old, &error), qPrintable(error));
        ArchiveCopy copy(old, m_target);
        QVERIFY2(copy.run(), qPrintable(copy.errorString()));
        QVERIFY(!copy.copiedTables().contains("tblUpdate"));
        QCOMPARE(scalar(m_target, "SELECT GROUP_CONCAT(iVersione) FROM tblUpdate").toString(), QString("1"));
        QCOMPARE(count(m_target, "tblUtenti"), 1);
    }

    // A cancel or a failure leaves the target as it was.
    void cancelAndFailureChangeNothing()
    {
        {
            ArchiveCopy copy(m_source, m_target);
            copy.onTable = [&](const QString& t) {
                // tblRighe is third in name order, so tblAliquoteIVA and tblDocumentiFiscali have
                // had their turn by now. Their counts of 0 below show that finished tables are
                // taken back too.
                if (t == "tblRighe") copy.cancel();
            };
            QVERIFY(!copy.run());
            QVERIFY(copy.cancelled());
            // A cancel is told by cancelled() alone: run() returns false, but the error number
            // stays 0.
            QCOMPARE(copy.errorNumber(), 0);
            QCOMPARE(count(m_target, "tblAliquoteIVA"), 0);
            QCOMPARE(count(m_target, "tblDocumentiFiscali"), 0);
        }
        // Two rows with one key: the target's unique key refuses the second.
        exec(m_source, "DROP INDEX PrimaryKey_tblSconti");
        // With its unique index dropped the source accepts a second IDSconto 1, and the clash
        // comes up only in the target.
        exec(m_source, "INSERT INTO tblSconti (IDSconto, sDescrizione, dSconto) VALUES (1, 'doppio', 5)");
        Archive::closeAll();
        ArchiveCopy copy(m_source, m_target);
        QVERIFY(!copy.run());
        QVERIFY(!copy.cancelled());
        QCOMPARE(copy.errorNumber(), int(DbError::Constraint));
        QVERIFY(copy.errorString().contains("tblSconti"));
        // tblAliquoteIVA comes before the failing table and tblUtenti after it; neither may keep
        // rows.
        QCOMPARE(count(m_target, "tblAliquoteIVA"), 0);
        QCOMPARE(count(m_target, "tblUtenti"), 0);
    }

    void missingSourceFails()
    {
        ArchiveCopy copy(m_home->file("Data/nessuno.db"), m_target);
        QVERIFY(!copy.run());
        QCOMPARE(copy.errorNumber(), int(DbError::FileNotFound));
    }
};

QTEST_GUILESS_MAIN(TestArchiveCopy)
#include "test_archivecopy.moc"
