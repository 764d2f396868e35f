/*
 * Checks the archive's layout as the program describes it, the SQLite file built from it, and the
 * steps that bring an older file up to date. The first group of tests reads only the definitions:
 * tables, fields, widths, captions and references. The others create an archive in a temporary
 * program folder and question it with SQL, often through a second connection that shows what is
 * committed and what is locked. Creation is also tried with a bad login, an existing file and a
 * folder that can't be made, where nothing may be left or overwritten.
 */
#include "Archive.h"
#include "Config.h"
#include "EarlierLayout.h"
#include "LanguageTable.h"
#include "MunicipalityData.h"
#include "OtherUser.h"
#include "PasswordHash.h"
#include "ProfileFile.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

namespace {
// Gives a reference as one line of text, so that sets of them can be compared and a failure can be
// read: "tblRighe.IDDocFiscale->tblDocumentiFiscali cascade". A blocking reference has no suffix.
QString refName(const Reference& r)
{
    const char* kind = r.onDelete == RefKind::Cascades ? " cascade"
                       : r.onDelete == RefKind::Clears ? " clear"
                                                       : "";
    return r.table + '.' + r.field + "->" + r.targetTable + kind;
}

// A set, since the order in which the layout lists its references doesn't matter to the tests.
QSet<QString> refNames(const std::vector<Reference>& refs)
{
    QSet<QString> names;
    for (const Reference& r : refs)
        names.insert(refName(r));
    return names;
}

// Collects the first column of every row in the order the query gives, so a query needs ORDER BY
// where order counts. A query that fails gives an empty list, just as one without rows.
QVariantList column(const QSqlDatabase& db, const QString& sql)
{
    QVariantList values;
    QSqlQuery q = sqlExec(db, sql);
    while (q.next())
        values << q.value(0);
    return values;
}
} // namespace

// Each test starts from an empty program folder made by init(). The archive itself isn't there
// yet: a test that needs one calls newArchive() or creates it in its own way.
class TestSchema : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_home;
    // Only a path: init() sets it to a file that doesn't exist yet, inside m_home, so it is of use
    // only while that folder lives.
    QString m_archive;

    // Creates the archive at m_archive and opens it. A failure is only logged and the connection
    // is returned all the same, so it is the caller's comparisons that make the test fail.
    QSqlDatabase newArchive(const QString& user = "admin", const QString& password = "Segreto-1")
    {
        QString error;
        if (!fnCreateArchive(m_archive, user, password, &error)) qWarning() << error;
        return Archive::database(m_archive);
    }

private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the files of the one before.
    void init()
    {
        m_home = std::make_unique<TestProgramFolder>();
        m_archive = m_home->file("Data/dbTavendo4.db");
    }
    // Called after each test, a failed one included, so the folder goes before the next init()
    // makes another.
    void cleanup() { m_home.reset(); }

    // One row for each of the 28 tables, the number tablesAndTheirFields() expects of the whole
    // layout. The count of fields includes the key: tblCatAnagrafiche has 2, its key and one more.
    // A field added to the layout needs its number changed here.
    void tablesAndTheirFields_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<int>("fieldCount");
        QTest::newRow("company") << "tblAnagraficaDitta"
                                 << "IDAnagraficaDitta" << 18;
        QTest::newRow("parties") << "tblAnagrafiche"
                                 << "IDAnagrafica" << 26;
        QTest::newRow("categories") << "tblCatAnagrafiche"
                                    << "IDCatAnagrafica" << 2;
        QTest::newRow("carriage") << "tblTipiPorto"
                                  << "IDPorto" << 2;
        QTest::newRow("diary kinds") << "tblTipoScadenze"
                                     << "IDTipoScadenza" << 2;
        QTest::newRow("document types") << "tblTipoDocFiscali"
                                        << "IDTipoDocFiscale" << 2;
        QTest::newRow("titles") << "tblTitoliAnagrafici"
                                << "IDTitolo" << 3;
        QTest::newRow("payments") << "tblPagamenti"
                                  << "IDPagamento" << 3;
        QTest::newRow("aspects") << "tblAspetti"
                                 << "IDAspetto" << 3;
        QTest::newRow("classes") << "tblClassiArticoli"
                                 << "IDClasse" << 3;
        QTest::newRow("groups") << "tblGruppiArticoli"
                                << "IDGruppo" << 3;
        QTest::newRow("towns") << "tblCodiciComuni"
                               << "IDComune" << 10;
        QTest::newRow("banks") << "tblBanche"
                               << "IDBanca" << 16;
        QTest::newRow("vat") << "tblAliquoteIVA"
                             << "IDAliquota" << 4;
        QTest::newRow("discounts") << "tblSconti"
                                   << "IDSconto" << 4;
        QTest::newRow("promotions") << "tblPromozioni"
                                    << "IDPromozione" << 6;
        QTest::newRow("units") << "tblUnitaDiMisura"
                               << "IDUnitaDiMisura" << 4;
        QTest::newRow("articles") << "tblArticoli"
                                  << "IDArticolo" << 9;
        QTest::newRow("stock card") << "tblMagazzino"
                                    << "IDMagArticolo" << 32;
        QTest::newRow("stock log") << "tblMovMagazzino"
                                   << "IDMovMagazzino" << 6;
        QTest::newRow("documents") << "tblDocumentiFiscali"
                                   << "IDDocFiscale" << 32;
        QTest::newRow("rows") << "tblRighe"
                              << "IDRiga" << 18;
        QTest::newRow("till") << "tblMovCassa"
                              << "IDMovCassa" << 8;
        QTest::newRow("diary") << "tblScadenze"
                               << "IDScadenza" << 10;
        QTest::newRow("users") << "tblUtenti"
                               << "IDUtente" << 26;
        QTest::newRow("mail") << "tblEMail"
                              << "IDEMail" << 5;
        QTest::newRow("recipients") << "tblDestinatari"
                                    << "IDDestinatario" << 3;
        // The one table without a key. The empty name matches no field, so the test also demands
        // that none of its fields is of type Key.
        QTest::newRow("version") << "tblUpdate"
                                 << "" << 1;
    }
    // An archive made before the fields a final document keeps: the check adds them and keeps every row;
    // a busy archive stays as it is and gets them at a later check; a second check changes nothing.
    void addedFieldsComeToAnOlderArchive()
    {
        // This test works on the archive that config() names, within a program folder of its own,
        // and not on m_archive.
        TestProgramFolder home;
        QVERIFY(fnCreateArchive(config().sDatabase, "ADMIN", "SEGRETO"));
        QSqlDatabase db = Archive::archive();
        // Makes an older archive out of a new one by dropping each added field.
        for (const AddedField& a : addedFields()) {
            QVERIFY2(db.record(a.table).contains(a.field), qPrintable(a.field)); // a new archive has them
            // SQLite refuses to drop some columns, for example an indexed one. Without this check
            // the field would still be there and the upgrade below would have nothing to prove.
            QCOMPARE(sqlExec(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(a.table, a.field))
                         .lastError()
                         .type(),
                     QSqlError::NoError);
        }
        // A row written while the field is missing; it must still be there after the upgrade.
        sqlExec(db, "INSERT INTO tblRighe (IDRiga, IDDocFiscale) VALUES (1, 1)");
        {
            // The block ends the other user's connection before the later check, which then finds
            // the archive free.
            OtherUser other;
            QVERIFY(other.hold());
            QString error;
            QVERIFY(!fnEnsureAddedFields(db, &error));
            QCOMPARE(error, lng(Lng::MessaggiDiAvvio::Bloccato)); // said in the program's language
            // The refusal must leave the table untouched, not with some of its fields added.
            QVERIFY(!db.record("tblRighe").contains("dAliquota"));
            QVERIFY(other.commit());
        }
        QString error;
        QVERIFY2(fnEnsureAddedFields(db, &error), qPrintable(error));
        for (const AddedField& a : addedFields())
            QVERIFY2(db.record(a.table).contains(a.field), qPrintable(a.field));
        // Finds the old row again, with the new field Null: a rate never recorded stays unknown
        // and isn't turned into 0.
        QCOMPARE(sqlScalar(db, "SELECT COUNT(*) FROM tblRighe WHERE dAliquota IS NULL").toInt(), 1);
        QVERIFY(fnEnsureAddedFields(db, &error));
    }

    // Each field and index is a unit of work of its own: when the next one is announced, the one before is
    // committed (another connection sees it) and the archive's write lock is free (another connection
    // writes without waiting). A second run finds nothing to do and writes nothing.
    void layoutChangesAreUnitsOfWorkOfTheirOwn()
    {
        // Sorted by name, so that the lists taken before and after can be compared as they are.
        const char* kIndexNames = "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name";
        TestProgramFolder home;
        QVERIFY(fnCreateArchive(config().sDatabase, "ADMIN", "SEGRETO"));
        QSqlDatabase db = Archive::archive();
        // Taken while the archive is still as created; the upgraded archive has to end with
        // exactly these indexes.
        const QVariantList complete = column(db, kIndexNames);
        // Gives the rebuilt article index some entries, so that the integrity check at the end has
        // something to compare with the table.
        sqlExec(db, "INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (1, 'Penna'), (2, 'Matita')");
        // The helper answers with an error text, so an empty string means that it worked.
        QCOMPARE(makeEarlierLayout(db), QString());
        const int total = earlierLayoutChanges();
        // The program must find as many changes missing as the helper made; otherwise the counts
        // below would rest on a wrong total.
        QCOMPARE(missingLayoutChanges(db), total);

        OtherUser other;
        // With no waiting time a blocked write fails at once, so a lock still held shows up as
        // wrote == false instead of being waited for.
        QVERIFY(other.exec("PRAGMA busy_timeout = 0"));
        // What one announcement said, and the state of the archive at that moment.
        struct Report
        {
            // done counts the changes finished before this announcement, so the first one says 0.
            int done, total;
            QString what;
            int missing; // as another connection sees the archive
            bool wrote;  // whether another connection wrote at once
        };
        // The callback only records and the checks come later: QVERIFY and QCOMPARE leave the
        // function they stand in, which inside the lambda would end the lambda and let the test go
        // on.
        std::vector<Report> reports;
        // Fields go in before indexes, in one list, so the first announcement is about a field and
        // the total covers both kinds.
        std::vector<LayoutChange> changes = missingAddedFields(db);
        for (LayoutChange& c : missingSortIndexes(db))
            changes.push_back(std::move(c));
        QString error;
        QVERIFY2(fnMakeLayoutChanges(
                     db, changes, &error,
                     [&](int done, int of, const QString& what) {
                         // BEGIN IMMEDIATE asks for the write lock at once, and a failure skips
                         // the rest of the chain. The update writes the version the archive
                         // already has, so it leaves the contents alone. It must be committed
                         // here, or this connection would block the next change.
                         const bool wrote = other.exec("BEGIN IMMEDIATE") &&
                                            other.exec("UPDATE tblUpdate SET iVersione = 1") &&
                                            other.commit();
                         reports.push_back({done, of, what, missingLayoutChanges(other.db()), wrote});
                     }),
                 qPrintable(error));
        // One announcement before each change and a last one when all are done. Three changes
        // would give done 0, 1, 2 and 3, with 3, 2, 1 and 0 still missing.
        QCOMPARE(int(reports.size()), total + 1);
        QSet<QString> whats;
        for (int k = 0; k <= total; ++k) {
            const Report& r = reports[size_t(k)];
            QCOMPARE(r.done, k);
            QCOMPARE(r.total, total);
            // Fails if a change is announced as finished before its commit, since the other
            // connection would still count it as missing.
            QCOMPARE(r.missing, total - k);
            QVERIFY2(r.wrote, qPrintable(r.what + ": " + other.lastError()));
            // The last announcement is left out: it names no change, and its empty text would make
            // the set one too large.
            if (k < total) whats.insert(r.what);
        }
        QCOMPARE(reports.back().what, QString());
        // Equal texts would fall together in the set and make it smaller than the total.
        QCOMPARE(whats.size(), total); // every step says which one it is
        QCOMPARE(reports.front().what, QStringLiteral("aggiunta del campo dAlqTrasp all'archivio %1")
                                           .arg(tableCaption("tblDocumentiFiscali")));
        QVERIFY(whats.contains(
            QStringLiteral("creazione dell'indice Sort_tblArticoli_sDescrizione dell'archivio %1")
                .arg(tableCaption("tblArticoli"))));
        // The upgrade also removes an index: the one without the Sort_ prefix gives way to
        // Sort_tblArticoli_sDescrizione.
        QVERIFY(whats.contains(
            QStringLiteral("rimozione dell'indice tblArticoli_sDescrizione dell'archivio %1, non più usato")
                .arg(tableCaption("tblArticoli"))));
        // Equal lists mean both that every index is back and that no old one was left over.
        QCOMPARE(column(db, kIndexNames), complete);
        QCOMPARE(sqlScalar(db, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));

        // Nothing to do: nothing announced, and no write lock wanted while another program holds it.
        QVERIFY(other.hold());
        // Emptied so that whatever is found afterwards comes from the two calls below.
        reports.clear();
        // The other user holds the archive here, so a call that tried to write would be refused.
        // Not even the closing announcement is made when there is nothing to do.
        QVERIFY(fnEnsureAddedFields(db, &error, [&](int, int, const QString&) { reports.push_back({}); }));
        QVERIFY(fnEnsureSortIndexes(db, &error, [&](int, int, const QString&) { reports.push_back({}); }));
        QVERIFY(reports.empty());
        QVERIFY(other.commit());
    }

    // Checks one table's definition against its data row, then each of its fields against the
    // naming rules.
    void tablesAndTheirFields()
    {
        QFETCH(QString, table);
        QFETCH(QString, keyField);
        QFETCH(int, fieldCount);
        QCOMPARE(archiveTables().size(), size_t(28));
        // Asked for in small letters and answered with the layout's own spelling, which shows that
        // the lookup ignores case.
        const TableDef* def = archiveTable(table.toLower());
        // Must come before the lines below, which follow the pointer.
        QVERIFY(def);
        QCOMPARE(def->name, table);
        QCOMPARE(def->keyField, keyField);
        QCOMPARE(int(def->fields.size()), fieldCount);
        // Kept in small letters because SQLite ignores case in column names: two fields that
        // differ only in case couldn't share a table.
        QSet<QString> names;
        // The order of the prefix tests matters: dtData has to meet "dt" before 'd', where it
        // would be expected to be a Percent. A name with no known prefix ends in the last branch
        // and fails there.
        for (const FieldDef& f : def->fields) {
            QVERIFY2(!names.contains(f.name.toLower()), qPrintable(f.name));
            names.insert(f.name.toLower());
            // Compares two yes-or-no answers, so it fails both for a key field of another type and
            // for a second field of type Key.
            QCOMPARE(f.type == FieldType::Key, f.name == keyField);
            // The name's prefix tells its type.
            if (f.name.startsWith("ID"))
                QVERIFY2(f.type == FieldType::Key || f.type == FieldType::Ref || f.type == FieldType::Long,
                         qPrintable(f.name));
            else if (f.name.startsWith("cur"))
                QVERIFY2(f.type == FieldType::Currency && f.name.endsWith('E'), qPrintable(f.name));
            else if (f.name.startsWith("dt"))
                QVERIFY2(f.type == FieldType::Date || f.type == FieldType::DateTime, qPrintable(f.name));
            else if (f.name.startsWith('s'))
                QVERIFY2((f.type == FieldType::Text && f.width > 0) || f.type == FieldType::Memo,
                         qPrintable(f.name));
            else if (f.name.startsWith('b'))
                QVERIFY2(f.type == FieldType::Bool, qPrintable(f.name));
            else if (f.name.startsWith('d'))
                QVERIFY2(f.type == FieldType::Percent, qPrintable(f.name));
            else if (f.name.startsWith('l'))
                QVERIFY2(f.type == FieldType::Long, qPrintable(f.name));
            else
                QVERIFY2(f.name.startsWith('i') &&
                             (f.type == FieldType::Quantity || f.type == FieldType::Long),
                         qPrintable(f.name));
        }
    }

    // Samples from the field blocks and the less regular fields. Only Text fields have a width;
    // the others, Memo included, say 0.
    void fieldTypesAndWidths_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<int>("width");
        // The same field name has its own width in each table: sDescrizione is 80 here, 30 in
        // tblPagamenti and 100 in tblMovCassa.
        QTest::newRow("article description") << "tblArticoli"
                                             << "sDescrizione" << FieldType::Text << 80;
        QTest::newRow("code description") << "tblPagamenti"
                                          << "sDescrizione" << FieldType::Text << 30;
        QTest::newRow("address block") << "tblBanche"
                                       << "sRegione" << FieldType::Text << 3;
        QTest::newRow("web block") << "tblUtenti"
                                   << "sSitoWeb" << FieldType::Text << 100;
        QTest::newRow("tax block") << "tblAnagraficaDitta"
                                   << "sPartitaIVA" << FieldType::Text << 14;
        QTest::newRow("bank branch") << "tblBanche"
                                     << "sCAB" << FieldType::Text << 10;
        // Differs from the field sCAB of tblBanche only in case and is shorter, 6 against 10, so a
        // width can't be looked up by field name alone.
        QTest::newRow("town branch") << "tblCodiciComuni"
                                     << "sCab" << FieldType::Text << 6;
        QTest::newRow("login name") << "tblUtenti"
                                    << "sUserName" << FieldType::Text << 20;
        QTest::newRow("mail body") << "tblEMail"
                                   << "sCorpo" << FieldType::Memo << 0;
        QTest::newRow("third list price") << "tblMagazzino"
                                          << "curPrzIVAInclusa3E" << FieldType::Currency << 0;
        QTest::newRow("second ordered qty") << "tblMagazzino"
                                            << "iQtaOrd2" << FieldType::Quantity << 0;
        QTest::newRow("third position") << "tblMagazzino"
                                        << "sPosizione3" << FieldType::Text << 30;
        QTest::newRow("markup") << "tblMagazzino"
                                << "dRicListino1" << FieldType::Percent << 0;
        QTest::newRow("never-set number") << "tblMagazzino"
                                          << "IDSubTipo2" << FieldType::Long << 0;
        // An ID prefix doesn't make a reference: this is a plain number, and a Ref would need an
        // entry among the archive's references.
        QTest::newRow("warehouse number") << "tblRighe"
                                          << "IDMagazzino" << FieldType::Long << 0;
        QTest::newRow("row quantity") << "tblRighe"
                                      << "iQuantita" << FieldType::Quantity << 0;
        // Log entries keep the time of day while a document's dtData is a date alone; the dt
        // prefix allows both.
        QTest::newRow("movement time") << "tblMovMagazzino"
                                       << "dtData" << FieldType::DateTime << 0;
        QTest::newRow("document date") << "tblDocumentiFiscali"
                                       << "dtData" << FieldType::Date << 0;
        QTest::newRow("packages") << "tblDocumentiFiscali"
                                  << "iColli" << FieldType::Long << 0;
        QTest::newRow("till description") << "tblMovCassa"
                                          << "sDescrizione" << FieldType::Text << 100;
        QTest::newRow("version") << "tblUpdate"
                                 << "iVersione" << FieldType::Long << 0;
    }
    // The field is asked for in capitals and must come back as the layout spells it. The width is
    // read twice, from the definition and through fieldWidth(), which must agree.
    void fieldTypesAndWidths()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(FieldType, type);
        QFETCH(int, width);
        const FieldDef* f = archiveTable(table)->field(field.toUpper());
        QVERIFY(f);
        QCOMPARE(f->name, field);
        QCOMPARE(f->type, type);
        QCOMPARE(f->width, width);
        QCOMPARE(fieldWidth(table, field), width); // what the entry boxes take
    }

    // An unknown table or field gives 0, the same answer as a field without a width, so 0 can't be
    // taken as a limit of no characters. Known names are found in any case.
    void fieldWidthOfWhatTheLayoutLacks()
    {
        QCOMPARE(fieldWidth(QStringLiteral("tblNessuna"), QStringLiteral("sDescrizione")), 0);
        QCOMPARE(fieldWidth(QStringLiteral("tblPagamenti"), QStringLiteral("sNessuno")), 0);
        QCOMPARE(fieldWidth(QStringLiteral("TBLPAGAMENTI"), QStringLiteral("SNOTE")), 255);
    }

    // Messages name an archive as the user knows it: every table has its own name for that.
    void tableCaptions()
    {
        QSet<QString> seen;
        for (const TableDef& t : archiveTables()) {
            const QString caption = tableCaption(t.name);
            // A caption equal to the table's name is what an unknown table gets, so here it would
            // mean that the caption was forgotten.
            QVERIFY2(!caption.isEmpty() && caption != t.name, qPrintable(t.name));
            // Two tables with one caption would leave the user unable to tell which archive a
            // message means.
            QVERIFY2(!seen.contains(caption), qPrintable(caption));
            seen.insert(caption);
        }
        QCOMPARE(tableCaption(QStringLiteral("TBLARTICOLI")), QStringLiteral("Articoli"));
        // A name outside the layout comes back unchanged, so a message always has something to
        // show.
        QCOMPARE(tableCaption(QStringLiteral("tblNessuna")), QStringLiteral("tblNessuna"));
    }

    // Tests the list of references in three ways: each entry fits the table definitions, the
    // entries that don't block are exactly those named, and referencesTo() finds the references
    // pointing at a table.
    void references()
    {
        for (const Reference& r : archiveReferences()) {
            const TableDef* target = archiveTable(r.targetTable);
            // The target needs a key to be pointed at, which rules out tblUpdate. The null test
            // stands first so that an unknown table fails the check and doesn't crash it.
            QVERIFY2(target && !target->keyField.isEmpty(), qPrintable(refName(r)));
            QCOMPARE(archiveTable(r.table)->field(r.field)->type, FieldType::Ref);
        }
        // Owned rows go with their parent, an article's promotion and a till row's document are cleared;
        // every other reference blocks.
        QSet<QString> notBlocking;
        for (const Reference& r : archiveReferences())
            if (r.onDelete != RefKind::Blocks) notBlocking.insert(refName(r));
        // The whole set is compared, so a new cascade or clear fails until it is listed here: each
        // one changes what deleting a row takes along. The parentheses around the set keep the
        // macro from reading its commas as further arguments.
        QCOMPARE(notBlocking, (QSet<QString>{"tblMagazzino.IDArticolo->tblArticoli cascade",
                                             "tblMovMagazzino.IDArticolo->tblArticoli cascade",
                                             "tblRighe.IDDocFiscale->tblDocumentiFiscali cascade",
                                             "tblDestinatari.IDEMail->tblEMail cascade",
                                             "tblArticoli.IDPromozione->tblPromozioni clear",
                                             "tblMovCassa.IDDocFiscale->tblDocumentiFiscali clear"}));
        // The blocking reference from tblRighe means that an article used in a document row can't
        // be deleted, although its stock card and log would go with it.
        QCOMPARE(refNames(referencesTo("tblArticoli")),
                 (QSet<QString>{"tblMagazzino.IDArticolo->tblArticoli cascade",
                                "tblMovMagazzino.IDArticolo->tblArticoli cascade",
                                "tblRighe.IDArticolo->tblArticoli"}));
        // A table may point at the same target through two fields, and each counts as a reference
        // of its own. The capitals show that case is ignored.
        QCOMPARE(refNames(referencesTo("TBLANAGRAFICHE")),
                 (QSet<QString>{"tblDocumentiFiscali.IDIntestatario->tblAnagrafiche",
                                "tblDocumentiFiscali.IDVettore->tblAnagrafiche",
                                "tblMovCassa.IDAnagrafica->tblAnagrafiche",
                                "tblDestinatari.IDAnagrafica->tblAnagrafiche"}));
        QCOMPARE(refNames(referencesTo("tblAliquoteIVA")),
                 (QSet<QString>{"tblArticoli.IDAliquota->tblAliquoteIVA",
                                "tblDocumentiFiscali.IDAlqTrasp->tblAliquoteIVA",
                                "tblRighe.IDAliquota->tblAliquoteIVA"}));
        QCOMPARE(refNames(referencesTo("tblCatAnagrafiche")),
                 QSet<QString>{"tblAnagrafiche.IDCategoria->tblCatAnagrafiche"});
        QCOMPARE(refNames(referencesTo("tblUtenti")), QSet<QString>{"tblScadenze.IDUtente->tblUtenti"});
        QCOMPARE(refNames(referencesTo("tblDocumentiFiscali")),
                 (QSet<QString>{"tblRighe.IDDocFiscale->tblDocumentiFiscali cascade",
                                "tblMovCassa.IDDocFiscale->tblDocumentiFiscali clear"}));
        // A table nobody points at and a table that doesn't exist give the same empty list.
        QVERIFY(referencesTo("tblUpdate").empty());
        QVERIFY(referencesTo("tblNessuna").empty());
    }

    void archiveFileFollowsTheLayout()
    {
        const QSqlDatabase db = newArchive();
        QVERIFY(db.isOpen());
        QCOMPARE(db.tables().size(), 28);
        for (const TableDef& t : archiveTables()) {
            QSqlQuery info = sqlExec(db, QString("PRAGMA table_info(%1)").arg(t.name));
            int i = 0;
            while (info.next()) {
                // Stops at a column the layout doesn't have, before the next line would read past
                // the end of the fields.
                QVERIFY(i < int(t.fields.size()));
                const FieldDef& f = t.fields[i++];
                QCOMPARE(info.value("name").toString(), f.name);
                const QString type = info.value("type").toString();
                switch (f.type) {
                case FieldType::Quantity:
                case FieldType::Percent:
                    QCOMPARE(type, QString("REAL"));
                    break;
                case FieldType::Text:
                case FieldType::Memo:
                case FieldType::Date:
                case FieldType::DateTime:
                    QCOMPARE(type, QString("TEXT"));
                    break;
                // Keys, references, whole numbers, yes-or-no fields and money. Money is an INTEGER
                // because it counts 1/100000 euro: 12.50 euro is stored as 1250000.
                default:
                    QCOMPARE(type, QString("INTEGER"));
                }
            }
            // The loop above notices a column too many; this notices one missing at the end.
            QCOMPARE(i, int(t.fields.size()));
            if (t.keyField.isEmpty()) continue;
            // The key is held unique by a named index. With an INTEGER PRIMARY KEY column there
            // would be no such index, and SQLite would fill in a missing key by itself, which
            // keysAreNeverAssignedByTheEngine() forbids.
            const QString index = primaryKeyIndex(t);
            QVERIFY(index.startsWith("PrimaryKey"));
            // The column name is in quotes because UNIQUE is an SQL keyword. If the index isn't
            // there the query has no row, and the comparison with 1 fails.
            QCOMPARE(
                sqlScalar(db, "SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?", {t.name, index})
                    .toInt(),
                1);
            // Exactly one column: an index over the key and a second field would let the same key
            // in twice.
            QCOMPARE(column(db, QString("SELECT name FROM pragma_index_info('%1')").arg(index)),
                     QVariantList{t.keyField});
        }
    }

    // Keys come from the program: a row without one is refused, never numbered by the engine.
    void keysAreNeverAssignedByTheEngine()
    {
        const QSqlDatabase db = newArchive();
        DbError err = DbError::None;
        sqlExec(db, "INSERT INTO tblArticoli (sDescrizione) VALUES (?)", {"Vite"}, &err);
        QCOMPARE(err, DbError::Constraint);
        // err still says Constraint from the refused row, so None afterwards shows that a success
        // sets it anew.
        sqlExec(db, "INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, ?)", {7, "Vite"}, &err);
        QCOMPARE(err, DbError::None);
        // A key already in use is refused too, and the comparison further down shows that the
        // first row was not replaced.
        sqlExec(db, "INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, ?)", {7, "Dado"}, &err);
        QCOMPARE(err, DbError::Constraint);
        QCOMPARE(column(db, "SELECT sDescrizione FROM tblArticoli"), QVariantList{"Vite"});
        // Money is exact: an amount in 1/100000 euro beyond the double's integer range comes back whole.
        const qint64 amount = 9007199254740993LL;
        // The amount is 2^53 + 1. Passed through a double anywhere on the way it would come back
        // as 9007199254740992, one unit short.
        sqlExec(db, "INSERT INTO tblMovCassa (IDMovCassa, curImportoAvereE) VALUES (?, ?)", {1, amount},
                &err);
        QCOMPARE(sqlScalar(db, "SELECT curImportoAvereE FROM tblMovCassa").toLongLong(), amount);
    }

    // Checks what a new archive holds before anyone works with it: the fixed lists, one company
    // row, starter codes and a single administrator, with the other tables named here empty.
    void newArchiveRows()
    {
        // The blanks around both values and the small letters are on purpose: the user is expected
        // below as "ADMIN", and the password verifies without its blanks.
        const QSqlDatabase db = newArchive("  admin ", " Segreto-1 ");
        QCOMPARE(column(db, "SELECT iVersione FROM tblUpdate"), QVariantList{1});
        // The numbers matter as well as the names: a document stores the key of its type, so 1 has
        // to stay Fattura Immediata and 10 Vendita al Banco.
        QCOMPARE(column(db, "SELECT IDTipoDocFiscale FROM tblTipoDocFiscali ORDER BY 1"),
                 (QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(
            sqlScalar(db, "SELECT sDescrizione FROM tblTipoDocFiscali WHERE IDTipoDocFiscale = 1").toString(),
            QString("Fattura Immediata"));
        QCOMPARE(sqlScalar(db, "SELECT sDescrizione FROM tblTipoDocFiscali WHERE IDTipoDocFiscale = 10")
                     .toString(),
                 QString("Vendita al Banco"));
        QCOMPARE(
            sqlScalar(db, "SELECT sDescrizione FROM tblCatAnagrafiche WHERE IDCatAnagrafica = 5").toString(),
            QString("Vettori"));
        for (const char* lookup : {"tblCatAnagrafiche", "tblTipiPorto", "tblTipoScadenze"}) {
            QVERIFY(sqlScalar(db, QString("SELECT COUNT(*) FROM %1 WHERE sDescrizione <> ''").arg(lookup))
                        .toInt() >= 2);
        }
        // The company's row is there from the start under key 1, ready to be filled in.
        QCOMPARE(column(db, "SELECT IDAnagraficaDitta FROM tblAnagraficaDitta"), QVariantList{1});
        for (const char* empty : {"tblAnagrafiche", "tblArticoli", "tblMagazzino", "tblDocumentiFiscali",
                                  "tblRighe", "tblMovCassa", "tblScadenze", "tblEMail", "tblBanche"}) {
            QCOMPARE(sqlScalar(db, QString("SELECT COUNT(*) FROM %1").arg(empty)).toInt(), 0);
        }
        // A new shop can sell at once: the Italian VAT rates and pieces.
        QCOMPARE(column(db, "SELECT dAliquota FROM tblAliquoteIVA ORDER BY IDAliquota"),
                 (QVariantList{22.0, 10.0, 5.0, 4.0}));
        // Together with the comparison above this says that all four rates have a description.
        QCOMPARE(column(db, "SELECT COUNT(*) FROM tblAliquoteIVA WHERE sDescrizione <> ''"), QVariantList{4});
        QCOMPARE(column(db, "SELECT sAbbreviazione FROM tblUnitaDiMisura"), QVariantList{"PZ"});
        // It holds no document whose totals the document window would offer to recalculate.
        QCOMPARE(fnReadINI("updates", "ricalcolo1", "0", config().sIniFile), QString("1"));

        QSqlQuery user = sqlExec(db, "SELECT * FROM tblUtenti");
        // Needed before any value is read, since a query starts ahead of its first row.
        QVERIFY(user.next());
        QCOMPARE(user.value("IDUtente").toInt(), 1);
        QCOMPARE(user.value("sUserName").toString(), QString("ADMIN"));
        QVERIFY(!user.value("sCognomeRS").toString().isEmpty());
        // The first user holds every right listed here; with no other user in the archive, nobody
        // could grant a missing one.
        for (const char* right : {"bLettura", "bScrittura", "bStampa", "bDocumenti", "bPreferenze",
                                  "bGestioneUtenti", "bAmministratore"}) {
            QCOMPARE(user.value(right).toInt(), 1);
        }
        const QString stored = user.value("sPassword").toString();
        QVERIFY(!stored.contains("segreto", Qt::CaseInsensitive));
        QVERIFY(stored.size() > 20); // kept whole although the entry boxes stop at 20
        QVERIFY(fnVerifyPassword(stored, "SEGRETO-1"));
        QVERIFY(!fnVerifyPassword(stored, "SEGRETO-2"));
        QVERIFY(user.value("sConferma").toString().isEmpty());
        // No second user: a login the shop didn't choose must not exist.
        QVERIFY(!user.next());

        // Nothing of the build is left beside the archive (and the journal of the open connection).
        QCOMPARE(QDir(m_home->file("Data")).entryList({"dbTavendo4.db*"}, QDir::Files),
                 (QStringList{"dbTavendo4.db", "dbTavendo4.db-shm", "dbTavendo4.db-wal"}));
        // Counts every file whatever its name, so a temporary file that the pattern above doesn't
        // match is noticed too.
        QCOMPARE(QDir(m_home->file("Data")).entryList(QDir::Files).size(), 3);
    }

    // Every data row of the shipped file, in file order, each column as the text it reads (leading zeros
    // kept, an empty field Null).
    void newArchiveHoldsTheMunicipalities()
    {
        const QSqlDatabase db = newArchive();
        // The variable must name the source folder when the test runs; without it the path starts
        // at /resources and the file isn't found.
        QFile file(qEnvironmentVariable("T4_SOURCE_DIR") + "/resources/data/codici_comuni.csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the piece after the last line break, which would otherwise
        // count as a row.
        QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        // Taking the heading out of the list leaves only data rows to count.
        const QStringList header = lines.takeFirst().split(',');
        QCOMPARE(lines.size(), 8110);
        // The columns are asked for in the order of the file's heading, after the key. Field i of
        // a line is therefore value i + 1 of the row.
        QSqlQuery q =
            sqlExec(db, "SELECT IDComune, " + header.join(", ") + " FROM tblCodiciComuni ORDER BY 1");
        qint64 key = 0;
        for (const QString& line : std::as_const(lines)) {
            QVERIFY2(!line.contains('"'), qPrintable(line)); // the comparison below splits on commas
            QVERIFY(q.next());
            // Keys run 1, 2, 3 and on without a gap, in the order of the lines.
            QCOMPARE(q.value(0).toLongLong(), ++key);
            const QStringList fields = line.split(',');
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const QVariant stored = q.value(int(i + 1));
                // Null exactly where the file has nothing: an empty text stored instead would fail
                // here, though the next comparison alone would accept it.
                QCOMPARE(stored.isNull(), fields[i].isEmpty());
                QCOMPARE(stored.toString(), fields[i]);
            }
        }
        // With the count of lines above, this shows that the table has no row beyond those of the
        // file.
        QVERIFY(!q.next());

        // Gives each matching row as one line of seven values, with "-" for Null, so that an
        // expected row can be written as plain text.
        const auto row = [&](const char* where) {
            QSqlQuery r =
                sqlExec(db, QString("SELECT sProvincia, sRegione, sNazione, sPrefisso, sCap, sCapMax, "
                                    "sCodiceCatastale FROM tblCodiciComuni WHERE %1 ORDER BY IDComune")
                                .arg(where));
            QStringList out;
            while (r.next()) {
                QStringList values;
                for (int i = 0; i < 7; ++i)
                    values << (r.value(i).isNull() ? "-" : r.value(i).toString());
                out << values.join(' ');
            }
            return out;
        };
        QCOMPARE(row("sComune = 'Milano'"), QStringList{"MI LOM 380 02 20121 20162 F205"});
        QCOMPARE(row("sComune = 'Roma'"), QStringList{"RM LAZ 380 06 00118 00199 H501"});
        // Two towns share this name, so a name alone doesn't identify a municipality; the province
        // and the last code do.
        QCOMPARE(row("sComune = 'Livo'"),
                 (QStringList{"CO LOM 380 0344 22010 22010 E623", "TN TAA 380 0463 38020 38020 E624"}));
        // Countries stand in the same table as towns, with EE for province and region. This one
        // has no country number, prefix or postal codes, and they must be Null.
        QCOMPARE(row("sComune = 'Kosovo'"), QStringList{"EE EE - - - - Z160"});
        QCOMPARE(row("sComune = 'Afghanistan'"), QStringList{"EE EE 004 - - - Z200"});
    }

    // The loader refuses a file it cannot read or that is not the table's layout; the creation fails
    // with it and leaves nothing behind.
    void municipalityFileProblems_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("unknown column") << QByteArray("sComune,sPopolazione\r\nRoma,1\r\n");
        QTest::newRow("short row") << QByteArray("sComune,sProvincia\r\nRoma\r\n");
        QTest::newRow("open quote") << QByteArray("sComune,sProvincia\r\n\"Roma,RM\r\n");
        // SQLite itself stores a text of any length, so it is the loader that must hold the file
        // to the widths of the layout.
        QTest::newRow("too long") << QByteArray("sComune,sProvincia\r\nRoma,RMA\r\n");
    }
    // Creates a good archive, empties the table and loads the faulty file into it. Every row must
    // be refused with a message.
    void municipalityFileProblems()
    {
        QFETCH(QByteArray, contents);
        const QString path = m_home->file("comuni.csv");
        // The row without contents writes no file, so the path points at nothing.
        if (!contents.isEmpty()) m_home->writeFile("comuni.csv", contents);
        QVERIFY(fnCreateArchive(m_archive, "admin", "Segreto-1"));
        QSqlDatabase db = Archive::database(m_archive);
        Transaction work(db);
        // The creation has already filled the table. Emptying it leaves the faulty file as the
        // only reason for a failure, not keys already in use.
        sqlExec(db, "DELETE FROM tblCodiciComuni");
        QString error;
        QVERIFY(!fnLoadMunicipalities(db, path, &error));
        QVERIFY(!error.isEmpty());
    }

    // Covers what the shipped file doesn't contain: quotes, a comma inside a field and a last line
    // without a line break.
    void quotedFieldsAreRead()
    {
        QVERIFY(fnCreateArchive(m_archive, "admin", "Segreto-1"));
        QSqlDatabase db = Archive::database(m_archive);
        Transaction work(db);
        sqlExec(db, "DELETE FROM tblCodiciComuni");
        // Inside quotes a comma belongs to the field and two quotes stand for one, so the first
        // field reads as: Forlì, "centro". The second line leaves the province empty.
        m_home->writeFile(
            "comuni.csv",
            "sComune,sProvincia,sCap\r\n\"Forl\xc3\xac, \"\"centro\"\"\",FC,47121\r\nRoma,,00118");
        QString error;
        QVERIFY2(fnLoadMunicipalities(db, m_home->file("comuni.csv"), &error), qPrintable(error));
        QCOMPARE(column(db, "SELECT sComune FROM tblCodiciComuni ORDER BY IDComune"),
                 (QVariantList{QString::fromUtf8("Forl\xc3\xac, \"centro\""), "Roma"}));
        // 0 for the town with FC, 1 for the one whose field was empty, which must become Null.
        QCOMPARE(column(db, "SELECT sProvincia IS NULL FROM tblCodiciComuni ORDER BY IDComune"),
                 (QVariantList{0, 1}));
    }

    // An archive made elsewhere (an upgrade's target) is not the one the settings file speaks of.
    void createsTheDataFolder()
    {
        // Neither of the two folders in the path exists, so the creation has to make both.
        const QString path = m_home->file("altrove/dati/archivio.db");
        QVERIFY(fnCreateArchive(path, "ADMIN", "X1"));
        QCOMPARE(sqlScalar(Archive::database(path), "SELECT COUNT(*) FROM tblUtenti").toInt(), 1);
        // The default "0" coming back shows that creating an archive elsewhere didn't mark the
        // program's own archive as needing no recalculation.
        QCOMPARE(fnReadINI("updates", "ricalcolo1", "0", config().sIniFile), QString("0"));
    }

    // A conversion's target brings the shop's own codes and documents: no starter codes, and the
    // recalculation stays to be offered.
    void conversionTargetHasNoStarterCodes()
    {
        QString error;
        // Builds the tables without the steps that add a user and starter codes, so it takes no
        // login.
        QVERIFY2(fnCreateArchiveLayout(m_archive, &error), qPrintable(error));
        const QSqlDatabase db = Archive::database(m_archive);
        QCOMPARE(column(db, "SELECT COUNT(*) FROM tblAliquoteIVA"), QVariantList{0});
        QCOMPARE(column(db, "SELECT COUNT(*) FROM tblUnitaDiMisura"), QVariantList{0});
        QCOMPARE(column(db, "SELECT COUNT(*) FROM tblUtenti"), QVariantList{0});
        QCOMPARE(fnReadINI("updates", "ricalcolo1", "0", config().sIniFile), QString("0"));
    }

    void refusesAnExistingFile()
    {
        // The contents aren't a database on purpose: the refusal must rest on the file being
        // there, not on what it holds.
        m_home->writeFile("Data/dbTavendo4.db", "dati del negozio");
        QString error;
        QVERIFY(!fnCreateArchive(m_archive, "ADMIN", "SEGRETO", &error));
        QCOMPARE(error, QStringLiteral("Il file %1 esiste già.").arg(m_archive));
        QFile f(m_archive);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The message alone isn't enough; the file must still have the very bytes it had.
        QCOMPARE(f.readAll(), QByteArray("dati del negozio"));
    }

    // A login the login window could never type is refused before anything is written.
    void refusesALoginThatCannotBeTyped_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("empty user") << ""
                                    << "SEGRETO";
        QTest::newRow("blank password") << "ADMIN"
                                        << "   ";
        // One character over the limit of 20, the width of sUserName in the layout.
        QTest::newRow("user too long") << QString(21, 'A') << "SEGRETO";
        QTest::newRow("password too long") << "ADMIN" << QString(21, 'x');
        QTest::newRow("blank inside") << "MARIO ROSSI"
                                      << "SEGRETO";
        // Letters outside the plain alphabet are refused here, although verifying a password does
        // fold accented ones.
        QTest::newRow("accented letter") << "ADMIN"
                                         << "città";
        // Not every sign is refused: the hyphen in "Segreto-1" is accepted throughout these tests.
        QTest::newRow("symbol") << "ADMIN"
                                << "pass_word";
    }
    // adminLoginProblem() must give a reason by itself, and fnCreateArchive() must refuse the same
    // login even when nobody asked first.
    void refusesALoginThatCannotBeTyped()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QString error;
        QVERIFY(!adminLoginProblem(user, password).isEmpty());
        QVERIFY(!fnCreateArchive(m_archive, user, password, &error));
        QVERIFY(!error.isEmpty());
        // Holds whether the folder was never made or is there with nothing in it.
        QVERIFY(QDir(m_home->file("Data")).isEmpty());
    }

    // An ordinary file takes the name the folder needs, so the folder can't be made and the
    // creation fails at its first step.
    void failureLeavesNoFile()
    {
        m_home->writeFile("occupato", "a file where the folder should be");
        const QString path = m_home->file("occupato/dbTavendo4.db");
        QString error;
        QVERIFY(!fnCreateArchive(path, "ADMIN", "SEGRETO", &error));
        QCOMPARE(error, QStringLiteral("Impossibile creare la cartella %1.").arg(m_home->file("occupato")));
        QVERIFY(!QFile::exists(path));
        // The file in the way must stay, and nothing else may appear beside it.
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList{"occupato"});
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file has to be
// included after it because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
