/*
 * Checks how print rows reach the print database: the conversion of each value on its way in, the
 * refusal of rows that cannot be written, and the emptying of a table at the start of a print.
 * Tests write through the fnPrint functions, by position or by column name with PrintRow, then
 * read the result back in plain SQL through fnOpenPrintDatabase. The flag passed to the writers
 * carries the order of a print: true for the first row, which empties the table, false for those
 * that follow. Each test makes its own TestProgramFolder first, since the database path comes from
 * the configuration and must point to a fresh place.
 */
#include "Archive.h"
#include "Config.h"
#include "Decimal.h"
#include "PrintDatabase.h"
#include "PrintFixture.h"
#include "TestSupport.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
// One invalid QVariant for each column, with the key in the first, so a test fills in only the
// columns it is about. The table must be known, as the pointer is used unchecked.
QVariantList blankRow(const QString& table, const QVariant& id = 1)
{
    QVariantList v(int(printTable(table)->columns.size()));
    v[0] = id;
    return v;
}

// Table and column names go into the SQL text because SQL cannot bind identifiers; the key is
// bound. An empty column comes back as a null QVariant.
QVariant stored(const QString& table, const QString& column, const QVariant& id = 1)
{
    return sqlScalar(fnOpenPrintDatabase(),
                     QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(column, table), {id});
}

int rowCount(const QString& table)
{
    return sqlScalar(fnOpenPrintDatabase(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}
} // namespace

class TestPrintDatabase : public QObject
{
    Q_OBJECT

private slots:
    void writersConvertOnTheWayIn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QVariant>("expected"); // as stored; a null QVariant for an empty column

        // Marks a column expected to be empty. In the first case below, 12.3456789 is 1234567.89
        // hundred-thousandths, rounded to 1234568.
        const QVariant null;
        // Money is stored in 1/100000 euro.
        QTest::newRow("unit price to 5 decimals")
            << "tblRighe"
            << "PrezzoUnitarioE" << QVariant(12.3456789) << true << QVariant(1234568);
        // 7,000005 lies halfway between 7.00000 and 7.00001; half to even takes the lower one,
        // 700000 as stored.
        QTest::newRow("price text in Italian form")
            << "tblRighe"
            << "PrezzoIVAInclusaE" << QVariant("7,000005") << true << QVariant(700000);
        QTest::newRow("quantity keeps its three decimals")
            << "tblRighe"
            << "Quantita" << QVariant(2.125) << true << QVariant(2.125);
        // Halfway between 2.124 and 2.125: the even last digit, 4, wins. In the next case 2,1255
        // lies between 2.125 and 2.126 and goes up to the 6.
        QTest::newRow("quantity half to even down")
            << "tblRighe"
            << "Quantita" << QVariant("2,1245") << true << QVariant(2.124);
        QTest::newRow("quantity half to even up")
            << "tblRighe"
            << "Quantita" << QVariant("2,1255") << true << QVariant(2.126);
        // A row total keeps cents only: 10,125 is a tie that goes to the even 10.12, stored as
        // 1012000 in the same unit as the other amounts.
        QTest::newRow("row total to 2 decimals")
            << "tblRighe"
            << "TotaleRigaE" << QVariant("10,125") << true << QVariant(1012000);
        // A Decimal's raw value is already in the stored unit, so 123456789, or 1234.56789 euro,
        // goes in digit for digit.
        QTest::newRow("money as Decimal")
            << "tblMovCassa"
            << "ImportoAvereE" << QVariant::fromValue(Decimal::fromRaw(123456789)) << true
            << QVariant(123456789);
        QTest::newRow("document date") << "tblDocumentiFiscali"
                                       << "Data" << QVariant("31/12/2024") << true << QVariant("2024-12-31");
        QTest::newRow("document date as QDate")
            << "tblDocumentiFiscali"
            << "Data" << QVariant(QDate(2025, 2, 1)) << true << QVariant("2025-02-01");
        // An empty date is no error: the column stays empty and the row is written. The impossible
        // 31/02/2024 in the next case refuses the whole row.
        QTest::newRow("empty transport date") << "tblDocumentiFiscali"
                                              << "DataTrasporto" << QVariant("") << true << null;
        QTest::newRow("bad transport date fails the row")
            << "tblDocumentiFiscali"
            << "DataTrasporto" << QVariant("31/02/2024") << false << null;
        // Text that is no number refuses the row here, while the empty text of the next case only
        // leaves its column empty.
        QTest::newRow("text in a number fails the row")
            << "tblAliquoteIVA"
            << "Aliquota" << QVariant("ventidue") << false << null;
        QTest::newRow("empty text in a number is empty") << "tblAnagrafiche"
                                                         << "Codice" << QVariant("") << true << null;
        // More lenient than the transport date: an unreadable birth date is dropped and the rest
        // of the row is kept.
        QTest::newRow("birth date not a date") << "tblAnagrafiche"
                                               << "DataNascita" << QVariant("ieri") << true << null;
        QTest::newRow("birth date") << "tblAnagrafiche"
                                    << "DataNascita" << QVariant("02/03/1970") << true
                                    << QVariant("1970-03-02");
        QTest::newRow("password never stored") << "tblAnagrafiche"
                                               << "Password" << QVariant("segreta") << true << null;
        // The article table drops the bad value and keeps the row, where the VAT rate table above
        // refuses it.
        QTest::newRow("article skips a bad value") << "tblArticoli"
                                                   << "ScortaMinima" << QVariant("molta") << true << null;
        QTest::newRow("article keeps a good value")
            << "tblArticoli"
            << "QuantitaDisponibile2" << QVariant("3,5") << true << QVariant(3.5);
        QTest::newRow("long from a decimal text") << "tblArticoli"
                                                  << "Codice" << QVariant("41") << true << QVariant(41);
    }

    void writersConvertOnTheWayIn()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, written);
        QFETCH(QVariant, expected);
        TestProgramFolder home;
        QVariantList row = blankRow(table);
        const PrintTable* t = printTable(table);
        // The value is placed by the column's position in the table definition, because
        // fnPrintAddRow takes its values in that order.
        const auto it = std::find_if(t->columns.begin(), t->columns.end(),
                                     [&](const PrintColumn& c) { return c.name == column; });
        QVERIFY(it != t->columns.end());
        row[int(it - t->columns.begin())] = value;
        // Fills the second column only if the case has not just done so, hence after the tested
        // value is in place. An empty text is a valid QVariant and is left alone.
        row[1] = row[1].isValid() ? row[1] : QVariant(1);
        // Gives article rows a description, read back at the end to show that a dropped value does
        // not take its neighbours with it.
        if (table == "tblArticoli" && column != "Codice") row[3] = QStringLiteral("Vite M4");

        QCOMPARE(fnPrintAddRow(table, true, row), written);
        QCOMPARE(rowCount(table), written ? 1 : 0);
        if (!written) return;
        const QVariant got = stored(table, column);
        // Null is tested by itself: compared as text, a stored empty string would pass for an
        // empty column. Doubles are compared as numbers, so their text form does not matter.
        if (expected.isNull())
            QVERIFY2(got.isNull(), qPrintable(got.toString()));
        else if (expected.typeId() == QMetaType::Double)
            QCOMPARE(got.toDouble(), expected.toDouble());
        else
            QCOMPARE(got.toString(), expected.toString());
        if (table == "tblArticoli" && column != "Codice")
            QCOMPARE(stored(table, "Descrizione").toString(),
                     QStringLiteral("Vite M4")); // the rest of the row is there
    }

    // Follows the row count through a print: 2 rows after two writes, still 2 after a refused
    // later row, 1 after a new first row, 0 after a first row without a key.
    void clearFlagAndEmptyKey()
    {
        TestProgramFolder home;
        QVERIFY(fnPrintAddAliquoteIVA(true, {1, 1, "Ordinaria", 22}));
        QVERIFY(fnPrintAddAliquoteIVA(false, {2, 2, "Ridotta", "10"}));
        QVERIFY(!fnPrintAddAliquoteIVA(false, {"", 3, "Minima", 4}));
        QCOMPARE(rowCount("tblAliquoteIVA"), 2); // a later empty key leaves the earlier rows
        QVERIFY(fnPrintAddAliquoteIVA(true, {5, 5, "Esente", 0}));
        QCOMPARE(rowCount("tblAliquoteIVA"), 1); // the first row of a print empties the table
        QVERIFY(!fnPrintAddAliquoteIVA(true, {QVariant(), 6, "Nulla", 0}));
        QCOMPARE(rowCount("tblAliquoteIVA"), 0);       // emptied, and nothing written
        QVERIFY(!fnPrintAddAliquoteIVA(true, {7, 7})); // values missing: no row
        QVERIFY(!fnPrintAddRow("tblNessuna", true, {1}));
    }

    // A window writes its print row by column name: each value lands in its own column, whatever the
    // order the names come in and their case, and a column left out stays empty.
    void rowByColumnName()
    {
        TestProgramFolder home;
        PrintRow rate(QStringLiteral("tblAliquoteIVA"));
        rate.set("Aliquota", 22).set("descrizione", "Ordinaria").set("CODICE", 7).set("ID", 8);
        QVERIFY(rate.isValid());
        QVERIFY(fnPrintAddRow(rate, true));
        // The columns are named in the query, so the check does not depend on the table's own
        // order. Key 8 and code 7 differ, so swapped values would show.
        QSqlQuery q = sqlExec(fnOpenPrintDatabase(),
                              QStringLiteral("SELECT ID, Codice, Descrizione, Aliquota FROM tblAliquoteIVA"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 8);
        QCOMPARE(q.value(1).toInt(), 7);
        QCOMPARE(q.value(2).toString(), QStringLiteral("Ordinaria"));
        QCOMPARE(q.value(3).toDouble(), 22.0);
        QVERIFY(!q.next());

        // Converted on the way in like any row; what is not set is empty.
        QVERIFY(fnPrintAddRow(PrintRow(QStringLiteral("tblBanche"))
                                  .set("ID", 1)
                                  .set("Denominazione", "Banca del Borgo")
                                  .set("Codice", "12"),
                              true));
        QCOMPARE(stored("tblBanche", "Denominazione").toString(), QStringLiteral("Banca del Borgo"));
        QCOMPARE(stored("tblBanche", "Codice").toInt(), 12);
        QVERIFY(stored("tblBanche", "Citta").isNull());
        // Without a key no row, as with the writers.
        QVERIFY(!fnPrintAddRow(PrintRow(QStringLiteral("tblBanche")).set("Denominazione", "Senza chiave"),
                               false));
        QCOMPARE(rowCount("tblBanche"), 1);
    }

    // A name the table lacks is the caller's fault: it is reported at once, and the writer refuses the
    // whole row instead of writing its values elsewhere.
    void misnamedColumnIsRefused_data()
    {
        // The tables chosen all have ID and Descrizione, which the test sets beside the wrong
        // name.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("misspelt") << "tblAliquoteIVA"
                                  << "Aliqota";
        QTest::newRow("a column of another table") << "tblPagamenti"
                                                   << "Aliquota";
        QTest::newRow("an archive field") << "tblSconti"
                                          << "sDescrizione";
    }
    void misnamedColumnIsRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestProgramFolder home;
        QVERIFY(fnPrintAddRow(PrintRow(table).set("ID", 9).set("Descrizione", "Precedente"), true));

        // Must stand before the set() call that reports the name. Qt Test also fails the test if
        // the announced message does not come.
        QTest::ignoreMessage(
            QtCriticalMsg,
            qPrintable(QStringLiteral("PrintRow: print table %1 has no column %2").arg(table, column)));
        PrintRow row(table);
        // The wrong name sits between two good ones: a correct set() after it must not make the
        // row valid again.
        row.set("ID", 1).set(column, 22).set("Descrizione", "Nuova");
        QVERIFY(!row.isValid());
        QVERIFY(row.error().contains(column));
        QVERIFY(!fnPrintAddRow(row, false));
        QCOMPARE(rowCount(table), 1); // the earlier row alone
        // As the first row of a print it still empties the table: no earlier print shows in its place.
        QVERIFY(!fnPrintAddRow(row, true));
        QCOMPARE(rowCount(table), 0);
    }

    void unknownTableIsRefused()
    {
        TestProgramFolder home;
        QTest::ignoreMessage(QtCriticalMsg, "PrintRow: no print table tblNessuna");
        PrintRow row(QStringLiteral("tblNessuna"));
        row.set("ID", 1);
        QVERIFY(!row.isValid());
        // An unknown name leaves the row without a table, so table() is null and must be checked
        // before use.
        QVERIFY(!row.table());
        QVERIFY(!fnPrintAddRow(row, true));
    }

    // A print database written before the fifth VAT group: its documents' table is made again with the
    // columns of today, and the document row goes in.
    void olderPrintDatabaseGetsTheNewColumns()
    {
        TestProgramFolder home;
        {
            // The block ends the life of this handle before the writer opens the same database.
            QSqlDatabase old = Archive::create(config().sPrintDatabase);
            QStringList columns;
            for (const PrintColumn& c : printTable("tblDocumentiFiscali")->columns)
                if (!c.name.endsWith(QLatin1Char('5'))) columns << c.name;
            // Checks that the filter took out exactly three columns. Another column whose name
            // ends in 5 would change what the old table lacks, and would show here.
            QCOMPARE(columns.size() + 3, int(printTable("tblDocumentiFiscali")->columns.size()));
            QVERIFY(
                sqlExec(old, QStringLiteral("CREATE TABLE tblDocumentiFiscali (%1)").arg(columns.join(", ")))
                    .isActive());
            // An old row with key 7. The count of 1 after the write shows that it does not survive
            // beside the new row.
            QVERIFY(sqlExec(old, "INSERT INTO tblDocumentiFiscali (ID) VALUES (7)").isActive());
        }
        QVariantList row = blankRow("tblDocumentiFiscali");
        row[0] = 1;
        row[1] = 1;
        const PrintTable* t = printTable("tblDocumentiFiscali");
        // Looked up by name, as the position may move when columns are added. "7,00" is then
        // stored as 700000.
        for (size_t i = 0; i < t->columns.size(); ++i)
            if (t->columns[i].name == QLatin1String("Imponibile5")) row[int(i)] = QVariant("7,00");
        QVERIFY(fnPrintAddRow("tblDocumentiFiscali", true, row));
        QCOMPARE(rowCount("tblDocumentiFiscali"), 1);
        QCOMPARE(stored("tblDocumentiFiscali", "Imponibile5").toLongLong(), 700000);
        // The other tables were left as they were and still take rows.
        QVERIFY(fnPrintAddPagamenti(true, {1, 1, "Contanti"}));
    }

    void databaseIsMadeAgainWhenMissing()
    {
        TestProgramFolder home;
        QVERIFY(!QFile::exists(config().sPrintDatabase));
        QVERIFY(fnPrintAddPagamenti(true, {1, 1, "Contanti"}));
        QVERIFY(QFile::exists(config().sPrintDatabase));
        // Closed before the file is removed: Windows does not remove an open file, and elsewhere
        // the open connection would go on using the removed one.
        Archive::close(config().sPrintDatabase);
        QVERIFY(QFile::remove(config().sPrintDatabase));
        QVERIFY(fnPrintAddPagamenti(true, {2, 2, "Bonifico"}));
        // One row only: the payment written before the removal is lost with the old file.
        QCOMPARE(rowCount("tblPagamenti"), 1);
        for (const PrintTable& t : printTables()) // every table is there
            QVERIFY2(sqlScalar(fnOpenPrintDatabase(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name))
                         .isValid(),
                     qPrintable(t.name));
    }

    void headerResetAndPageCount()
    {
        TestProgramFolder home;
        makeCompanyArchive();
        PrintHeaderParams p;
        p.dNum = {1.5, 0, 0, 0, 0, -2};
        p.sStr[0] = QStringLiteral("Mario");
        // The entries may be codes or dates: 1 is stored as today, 0 as 1899-12-30, and a QDate as
        // itself.
        p.dtDate = {1, 0, QDate(2024, 5, 6), 1, 1, 1};
        QVERIFY(fnPrintSetHeader(true, p, 1));
        const auto h = [](const char* c) { return stored("tblAnagraficaDitta", c, 1); };
        QCOMPARE(h("CognomeRS").toString(), QStringLiteral("Ferramenta Rossi"));
        QCOMPARE(h("RegistroIVA").toString(), QStringLiteral("v-RegistroIVA"));
        QCOMPARE(h("AppTitle").toString(), QStringLiteral("Progetto Vendaro"));
        QCOMPARE(h("numField1").toDouble(), 1.5);
        QCOMPARE(h("strField1").toString(), QStringLiteral("Mario"));
        QCOMPARE(h("dtField1").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(h("dtField2").toString(), QStringLiteral("1899-12-30"));
        QCOMPARE(h("dtField3").toString(), QStringLiteral("2024-05-06"));

        // With false the header row is edited, not made again: the page count changes to 5, while
        // the blank parameters passed here do not replace those of the first call.
        QVERIFY(fnPrintSetHeader(false, PrintHeaderParams{}, 5));
        QCOMPARE(h("nPagine").toInt(), 5);
        QCOMPARE(h("numField6").toDouble(), -2.0); // the parameters of the reset stay
        QCOMPARE(h("strField1").toString(), QStringLiteral("Mario"));
        QCOMPARE(rowCount("tblAnagraficaDitta"), 1);
    }

    void headerFailures()
    {
        TestProgramFolder home;
        makeCompanyArchive();
        // Opening creates the database with its tables, so the count below can find an empty
        // header table.
        fnOpenPrintDatabase();
        QVERIFY(!fnPrintSetHeader(false, PrintHeaderParams{}, 5)); // nothing to edit
        QCOMPARE(rowCount("tblAnagraficaDitta"), 0);
        // Writes a header first, so that the failure below has a row to clear away.
        QVERIFY(fnPrintSetHeader(true, PrintHeaderParams{}, 1));
        sqlExec(Archive::archive(), QStringLiteral("DELETE FROM tblAnagraficaDitta"));
        // The company data comes from the archive, emptied just above. The reset fails but still
        // clears the table, so the next print cannot show the earlier header.
        QVERIFY(!fnPrintSetHeader(true, PrintHeaderParams{}, 1)); // no company record
        QCOMPARE(rowCount("tblAnagraficaDitta"), 0);
    }
};

// No windows are opened here, so the application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestPrintDatabase)
#include "test_printdatabase.moc"
