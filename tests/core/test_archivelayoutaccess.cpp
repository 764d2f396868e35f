/*
 * Runs the record operations and look-ups against an archive built from the program's own table
 * definitions, so that references, owned rows and column types come from the real layout and not
 * from a test table. A test first makes its program folder, then the empty layout in it, then its
 * rows through plain SQL, and binds a DataSource where it needs one. Deletes go through
 * fnRecordOperation; their effect is read back with separate queries and their messages through
 * ScriptedPrompt. The folder must come first, because the archive path is taken from the
 * configuration.
 */
#include "Archive.h"
#include "ArchiveFixture.h"
#include "Config.h"
#include "DataSource.h"
#include "Decimal.h"
#include "Language.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"
#include "mdlDatabase.h"

#include <QTest>

namespace {
// The window title handed to fnRecordOperation, which must come back as the title of the refusal
// message.
const QString kCaption = QStringLiteral("Aliquote IVA");

// fnRecordOperation receives the operation as its text in the language in use. The text is looked
// up at each call, after init() has gone back to the built-in texts, so both sides use the same
// words.
QString deleteOp()
{
    return lng(QStringLiteral("AGGIORNA RECORD"), QStringLiteral("Elimina"));
}

// Every table of the archive layout, empty.
void makeLayout()
{
    // Creates the archive at the configured path, then runs the statements of each table in the
    // order tableDDL gives them. An error stops the building at once, so no test goes on with half
    // a layout unnoticed.
    QSqlDatabase db = Archive::create(config().sDatabase);
    for (const TableDef& t : archiveTables())
        for (const QString& sql : tableDDL(t)) {
            DbError err = DbError::None;
            sqlExec(db, sql, {}, &err);
            QCOMPARE(err, DbError::None);
        }
}

// Runs one statement with its values bound to the question marks and fails the test on an error,
// so that a mistake in the test data is not taken for a fault of the code under test.
void run(const QString& sql, const QVariantList& values = {})
{
    DbError err = DbError::None;
    sqlExec(Archive::archive(), sql, values, &err);
    QCOMPARE(err, DbError::None);
}

// Returns the first value of a query as a number, used for counts and for single fields alike. A
// null value reads as 0.
int rows(const QString& sql)
{
    return sqlScalar(Archive::archive(), sql).toInt();
}
} // namespace

// The access layer on the real archive layout: field types, references and the owned rows.
class TestArchiveLayoutAccess : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again before each data row, so the user
    // and the language never carry over from one run to the next.
    void init() { startAsWriter(); }

    // A row that other records name cannot be deleted: rate 1 is used by an article and stays,
    // rate 2 is used by none and goes.
    void deleteOfANamedRowIsRefused()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        makeLayout();
        run("INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (1, 'Ordinaria', 20), "
            "(2, 'Ridotta', 10)");
        run("INSERT INTO tblArticoli (IDArticolo, sDescrizione, IDAliquota) VALUES (1, 'Vite', 1)");
        DataSource ds;
        QVERIFY(fnSetRecordSource(ds, "SELECT * FROM tblAliquoteIVA", "IDAliquota"));
        // No table or key was set by hand, so the source has worked out the key field from the
        // query and the layout.
        QCOMPARE(ds.keyField(), QStringLiteral("IDAliquota"));
        // 0 means that the operation was not done. The current row is the first by key, rate 1,
        // which the article names.
        QCOMPARE(fnRecordOperation(ds, deleteOp(), kCaption), 0);
        QCOMPARE(prompt.shown.size(), 1);
        // The standard text, and the archive that still uses the row, under the window's caption.
        QCOMPARE(prompt.shown.at(0).text, QStringLiteral("L'operazione richiesta non è stata effettuata!\n\n"
                                                         "Il record è utilizzato in: Articoli"));
        QCOMPARE(prompt.shown.at(0).title, kCaption);
        // The refusal has left both the table and the bound set at two rows.
        QCOMPARE(rows("SELECT COUNT(*) FROM tblAliquoteIVA"), 2);
        QCOMPARE(ds.count(), 2);
        // The rate nobody names goes.
        prompt.shown.clear();
        QVERIFY(fnMoveRecord(ds, 2));
        // The move with 2 went to the last row, rate 2, and this time the operation returns 1 and
        // shows no message.
        QCOMPARE(fnRecordOperation(ds, deleteOp(), kCaption), 1);
        QVERIFY(prompt.shown.isEmpty());
        QCOMPARE(rows("SELECT COUNT(*) FROM tblAliquoteIVA"), 1);
        // With one row left, its key tells which rate was deleted: 1 is still there, so 2 went.
        QCOMPARE(rows("SELECT IDAliquota FROM tblAliquoteIVA"), 1);
    }

    // Some references do not block a delete: stock rows and movements go with their article,
    // recipients go with their mail.
    void ownedRowsGoWithTheirRow()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        makeLayout();
        run("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (1, 'Vite'), (2, 'Dado')");
        run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo) VALUES (1, 1), (2, 2)");
        // Movements 1 and 2 belong to article 1 and movement 3 to article 2, so deleting article 1
        // must leave exactly one.
        run("INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, iQtaIn) VALUES (1, 1, 5), (2, 1, 3), "
            "(3, 2, 1)");
        run("INSERT INTO tblEMail (IDEMail, sOggetto) VALUES (1, 'Offerta')");
        run("INSERT INTO tblDestinatari (IDDestinatario, IDEMail, IDAnagrafica) VALUES (1, 1, 7), (2, 1, 8)");

        DataSource articles;
        // The source holds article 1 alone, through a bound value and with no order given, so the
        // delete can only start from that row.
        QVERIFY(fnSetRecordSource(articles, "SELECT * FROM tblArticoli WHERE IDArticolo = ?", {}, {1}));
        QCOMPARE(fnRecordOperation(articles, deleteOp(), "Articoli"), 1);
        QCOMPARE(rows("SELECT COUNT(*) FROM tblMagazzino WHERE IDArticolo = 1"), 0);
        QCOMPARE(rows("SELECT COUNT(*) FROM tblMovMagazzino WHERE IDArticolo = 1"), 0);
        // The totals show that the delete was limited to the article's own rows: one stock row and
        // one movement remain, those of article 2.
        QCOMPARE(rows("SELECT COUNT(*) FROM tblMagazzino"), 1);
        QCOMPARE(rows("SELECT COUNT(*) FROM tblMovMagazzino"), 1);

        DataSource mail;
        QVERIFY(fnSetRecordSource(mail, "SELECT * FROM tblEMail"));
        QCOMPARE(fnRecordOperation(mail, deleteOp(), "E-Mailer"), 1);
        QCOMPARE(rows("SELECT COUNT(*) FROM tblDestinatari"), 0);
        // Checked at the end for both deletes: owned rows are removed without any question or
        // message.
        QVERIFY(prompt.shown.isEmpty());
    }

    // A promotion is a label: its delete takes it off the articles that carry it, in the delete's own
    // transaction, so a failure of that second write leaves promotion and articles as they were.
    void promotionDeleteClearsItsArticles_data()
    {
        // The same delete is run twice, once plainly and once with a trigger that makes the second
        // write fail.
        QTest::addColumn<bool>("clearingFails");
        QTest::newRow("cleared") << false;
        QTest::newRow("clearing aborted") << true;
    }
    void promotionDeleteClearsItsArticles()
    {
        QFETCH(bool, clearingFails);
        TestProgramFolder home;
        ScriptedPrompt prompt;
        makeLayout();
        run("INSERT INTO tblPromozioni (IDPromozione, sDescrizione) VALUES (1, 'Estate'), (2, 'Natale')");
        run("INSERT INTO tblArticoli (IDArticolo, sDescrizione, IDPromozione) VALUES (1, 'Vite', 1), "
            "(2, 'Dado', 2), (3, 'Rondella', 1)");
        // The trigger aborts an update of the promotion field on articles, which is the write that
        // follows the removal of the promotion itself.
        if (clearingFails)
            run("CREATE TRIGGER noClear BEFORE UPDATE OF IDPromozione ON tblArticoli "
                "BEGIN SELECT RAISE(ABORT, 'injected'); END");

        DataSource ds;
        QVERIFY(fnSetRecordSource(ds, "SELECT * FROM tblPromozioni", "IDPromozione"));
        // The current row is promotion 1, carried by articles 1 and 3. If all goes well, one
        // promotion is left and two articles hold 0; if the clearing fails, both promotions are
        // left and the two articles still hold 1.
        QCOMPARE(fnRecordOperation(ds, deleteOp(), "Promozioni"), clearingFails ? 0 : 1);
        QCOMPARE(rows("SELECT COUNT(*) FROM tblPromozioni"), clearingFails ? 2 : 1);
        QCOMPARE(rows("SELECT COUNT(*) FROM tblArticoli WHERE IDPromozione = 1"), clearingFails ? 2 : 0);
        QCOMPARE(rows("SELECT COUNT(*) FROM tblArticoli WHERE IDPromozione = 0"), clearingFails ? 0 : 2);
        // Article 2 carries promotion 2 and must be untouched in both runs.
        QCOMPARE(rows("SELECT IDPromozione FROM tblArticoli WHERE IDArticolo = 2"), 2);
        QCOMPARE(prompt.shown.size(), clearingFails ? 1 : 0);
        // The text raised by the trigger reaches the source's error text, so the cause of the
        // failure is not lost.
        QCOMPARE(ds.lastErrorText().contains("injected"), clearingFails);
    }

    // Values read from a bound table get the type its layout gives them, and values written are
    // turned back into the stored form.
    void valuesAreTypedByTheLayout()
    {
        TestProgramFolder home;
        makeLayout();
        // Amounts are stored as whole numbers of hundred-thousandths: 1234560 is 12,3456, and the
        // 0,5 written further down becomes 50000.
        run("INSERT INTO tblMovCassa (IDMovCassa, dtData, sDescrizione, curImportoAvereE, IDDocFiscale) "
            "VALUES (1, '2004-03-25', 'Vendita', 1234560, 0)");
        // Stored values that a plain reading would get wrong: -1 must count as true, and 2.0004 in
        // a whole-number field must read as 2.
        run("INSERT INTO tblScadenze (IDScadenza, dtData, bFatto, iPreavvisoGG) VALUES (1, '2004-03-05', -1, "
            "2.0004)");
        DataSource till;
        QVERIFY(fnSetRecordSource(till, "SELECT * FROM tblMovCassa"));
        QCOMPARE(till.value("curImportoAvereE").value<Decimal>(), Decimal::fromRaw(1234560));
        QCOMPARE(till.value("dtData").toDate(), QDate(2004, 3, 25));
        // An amount never filled in stays null and does not turn into zero.
        QVERIFY(till.value("curImportoDareE").isNull());

        QCOMPARE(till.edit(), DbError::None);
        QVERIFY(till.setValue("curImportoDareE", QVariant::fromValue(*Decimal::parse("0,5"))));
        QVERIFY(till.setValue("dtData", QDate(2004, 12, 31)));
        QCOMPARE(till.update(), DbError::None);
        QCOMPARE(rows("SELECT curImportoDareE FROM tblMovCassa"), 50000);
        QCOMPARE(sqlScalar(Archive::archive(), "SELECT dtData FROM tblMovCassa").toString(),
                 QStringLiteral("2004-12-31"));
        // A value that is no date is refused, and the buffer stays for another try.
        QCOMPARE(till.edit(), DbError::None);
        // The result of setValue is not tested here; the refusal that counts is the one update()
        // gives when it converts the buffer for the archive.
        till.setValue("dtData", "31 febbraio");
        QCOMPARE(till.update(), DbError::TypeConversion);
        QCOMPARE(till.editMode(), DataSource::EditMode::Editing);
        // The refused update left the source editing, so the buffer has to be dropped explicitly.
        till.cancelUpdate();

        DataSource diary;
        QVERIFY(fnSetRecordSource(diary, "SELECT * FROM tblScadenze"));
        QCOMPARE(diary.value("bFatto").toBool(), true);
        QCOMPARE(diary.value("iPreavvisoGG").toDouble(), 2.0);
    }

    // The free key is the lowest number from 1 up that is not in use, so gaps are filled before
    // the end is extended.
    void freeIdOfALayoutTable()
    {
        TestProgramFolder home;
        makeLayout();
        // Starts from an error value, so that None afterwards proves that the call itself has set
        // it.
        DbError err = DbError::Other;
        QCOMPARE(fnGetFreeID("tblAliquoteIVA", "PrimaryKey", &err), 1);
        QCOMPARE(err, DbError::None);
        run("INSERT INTO tblAliquoteIVA (IDAliquota) VALUES (1), (2), (4)");
        // With 1, 2 and 4 taken, the gap at 3 is chosen and not 5.
        QCOMPARE(fnGetFreeID("tblAliquoteIVA"), 3);
        // 0 is returned when no key can be given, here because the table does not exist; the error
        // value tells the reason.
        QCOMPARE(fnGetFreeID("tblNessuna", "PrimaryKey", &err), 0);
        QCOMPARE(err, DbError::TableNotFound);
        // Inside a unit of work it sees that unit's own rows.
        QSqlDatabase db = Archive::archive();
        Transaction tx(db);
        sqlExec(db, "INSERT INTO tblAliquoteIVA (IDAliquota) VALUES (3)");
        // Key 3 is inserted but not committed. Since the search sees it, 1 to 4 are taken and the
        // answer is 5; without it, 3 would be handed out twice.
        QCOMPARE(fnGetFreeID("tblAliquoteIVA"), 5);
    }

    void lookUps()
    {
        TestProgramFolder home;
        makeLayout();
        run("INSERT INTO tblScadenze (IDScadenza, IDUtente, dtData, sDescrizione) VALUES "
            "(2, 1, '2004-03-05', 'Seconda'), (1, 1, '2004-03-05', 'Prima'), (3, 2, NULL, 'Altra')");
        // Several conditions must all hold for the same row.
        QVERIFY(fnRecordExists("tblScadenze", {{"dtData", QDate(2004, 3, 5)}, {"IDUtente", 1}}));
        QVERIFY(!fnRecordExists("tblScadenze", {{"dtData", QDate(2004, 3, 6)}}));
        // An empty value finds the row whose date is NULL. In SQL a comparison with = is never
        // true for NULL, so this case needs a test of its own in the query.
        QVERIFY(fnRecordExists("tblScadenze", {{"dtData", QVariant()}}));
        // Rows 1 and 2 both belong to user 1. The answer is the one with the lower key, although
        // it was inserted second.
        QCOMPARE(fnLookupValue("tblScadenze", "sDescrizione", {{"IDUtente", 1}}).toString(),
                 QStringLiteral("Prima"));
        QCOMPARE(fnLookupValue("tblScadenze", "dtData", {{"IDScadenza", 2}}).toDate(), QDate(2004, 3, 5));
        QVERIFY(fnLookupValue("tblScadenze", "sDescrizione", {{"IDUtente", 9}}).isNull());
        DbError err = DbError::None;
        // A field name is not accepted as a piece of SQL: pasted into the query, this one would
        // make a condition that holds for any row. The call answers false and reports an error.
        QVERIFY(!fnRecordExists("tblScadenze", {{"IDUtente = 1 OR 1", 1}}, &err));
        QVERIFY(err != DbError::None);
        QCOMPARE(rows("SELECT COUNT(*) FROM tblScadenze"), 3);
    }
};

QTEST_MAIN(TestArchiveLayoutAccess)
#include "test_archivelayoutaccess.moc"
