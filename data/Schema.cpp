/*
 * Holds the archive's layout as data and derives from it the statements that create an archive or
 * bring one up to date. archiveTables() keeps the list that buildTables() makes, and the look-ups,
 * references and DDL read it. fnCreateArchive() fills a file under a temporary name in one
 * transaction and renames it into place; fnCreateArchiveLayout() fills one directly at its path.
 * For an existing archive, missingSortIndexes() and missingAddedFields() return the steps it
 * lacks, and fnMakeLayoutChanges() runs them one transaction at a time. A field new to the layout
 * reaches existing archives through addedFields().
 */
#include "Schema.h"

#include "Archive.h"
#include "Config.h"
#include "InitialIndexes.h"
#include "LanguageTable.h"
#include "MunicipalityData.h"
#include "PasswordHash.h"
#include "ProfileFile.h"
#include "SqlLike.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSqlRecord>
#include <QUuid>

namespace {

using Fields = std::vector<FieldDef>;

// One maker per kind of field, so the tables below read like the layout.
template <FieldType type> FieldDef field(const QString& name)
{
    return {name, type};
}
// These are pointers to the instances of field(), so key("IDRiga") gives a FieldDef of type Key.
// Kinds that need more than a name, text() and ref(), are functions of their own.
const auto key = field<FieldType::Key>;
const auto memo = field<FieldType::Memo>;
const auto whole = field<FieldType::Long>;
const auto qty = field<FieldType::Quantity>;
const auto pct = field<FieldType::Percent>;
const auto cur = field<FieldType::Currency>;
const auto date = field<FieldType::Date>;
const auto dateTime = field<FieldType::DateTime>;
const auto yesNo = field<FieldType::Bool>;
// The width is not written into the DDL; SQLite would not enforce it anyway. fieldWidth() hands it
// out, so whoever takes the input has to apply it.
FieldDef text(const QString& name, int width)
{
    return {name, FieldType::Text, width};
}
// A reference blocks unless the table says otherwise, so a new one that should cascade or be
// cleared must name its kind. The 0 fills the width, which has no meaning for a reference.
FieldDef ref(const QString& name, const QString& target, RefKind onDelete = RefKind::Blocks)
{
    return {name, FieldType::Ref, 0, target, onDelete};
}
// Numbered fields: the stem, n and the suffix ("curPrzIVAEsclusa" 2 "E").
QString numbered(const char* stem, int n, const char* suffix = "")
{
    return QLatin1String(stem) + QString::number(n) + QLatin1String(suffix);
}

void append(Fields& to, const Fields& block)
{
    to.insert(to.end(), block.begin(), block.end());
}

const Fields& addressBlock()
{
    static const Fields f{text("sIndirizzo", 50), text("sCitta", 30),  text("sCap", 5),
                          text("sProvincia", 2),  text("sRegione", 3), text("sNazione", 3)};
    return f;
}
const Fields& phonesBlock()
{
    static const Fields f{text("sTelefono", 30), text("sTelefax", 30), text("sCellulare", 30)};
    return f;
}
const Fields& webBlock()
{
    static const Fields f{text("sEMail", 70), text("sSitoWeb", 100)};
    return f;
}
const Fields& taxBlock()
{
    static const Fields f{text("sCodiceFiscale", 16), text("sPartitaIVA", 14), text("sCCIAA", 10),
                          text("sRegistroIVA", 10)};
    return f;
}
const Fields& codeBlock()
{
    static const Fields f{text("sDescrizione", 30), text("sNote", 255)};
    return f;
}
// The fields in which a final document of the table keeps what it was issued with (issuedFields()).
Fields issued(const char* table)
{
    Fields f;
    for (const QString& name : issuedFieldsOf(QLatin1String(table)))
        f.push_back(pct(name));
    return f;
}

// A table from its key and its fields in order; blocks are spliced in where they stand.
struct TableBuilder
{
    TableDef def;
    // The key becomes the first column. A null keyField leaves def.keyField empty, which is how
    // tableDDL() knows to create no key index; tblUpdate is built that way.
    TableBuilder(const char* name, const char* keyField)
    {
        def.name = QLatin1String(name);
        if (keyField) {
            def.keyField = QLatin1String(keyField);
            def.fields.push_back(key(keyField));
        }
    }
    TableBuilder& operator<<(const FieldDef& f)
    {
        def.fields.push_back(f);
        return *this;
    }
    TableBuilder& operator<<(const Fields& block)
    {
        append(def.fields, block);
        return *this;
    }
};

// Lookup tables whose rows come with a new archive; their descriptions are limited by no entry box.
constexpr int kLookupWidth = 50;

// The order of the fields is the order of the columns in CREATE TABLE, and the order of the tables
// is the order in which fillArchive() creates them. Reference targets are plain names, so a table
// may point to one listed later, as tblScadenze does to tblUtenti.
std::vector<TableDef> buildTables()
{
    std::vector<TableDef> t;
    auto add = [&t](const TableBuilder& b) { t.push_back(b.def); };

    add(TableBuilder("tblAnagraficaDitta", "IDAnagraficaDitta")
        << text("sCognomeRS", 60) << text("sNome", 60) << addressBlock() << phonesBlock() << webBlock()
        << taxBlock());
    add(TableBuilder("tblAnagrafiche", "IDAnagrafica")
        << text("sCodInterno", 10) << ref("IDTitolo", "tblTitoliAnagrafici")
        << ref("IDCategoria", "tblCatAnagrafiche") << text("sCognomeRS", 60) << text("sNome", 60)
        << addressBlock() << phonesBlock() << webBlock() << text("sSesso", 1) << date("dtNascita")
        << text("sLuogoNascita", 30) << yesNo("bNascitaEstero") << taxBlock() << text("sNote", 255));
    add(TableBuilder("tblCatAnagrafiche", "IDCatAnagrafica") << text("sDescrizione", kLookupWidth));
    add(TableBuilder("tblTipiPorto", "IDPorto") << text("sDescrizione", kLookupWidth));
    add(TableBuilder("tblTipoScadenze", "IDTipoScadenza") << text("sDescrizione", kLookupWidth));
    add(TableBuilder("tblTipoDocFiscali", "IDTipoDocFiscale") << text("sDescrizione", kLookupWidth));
    add(TableBuilder("tblTitoliAnagrafici", "IDTitolo") << codeBlock());
    add(TableBuilder("tblPagamenti", "IDPagamento") << codeBlock());
    add(TableBuilder("tblAspetti", "IDAspetto") << codeBlock());
    add(TableBuilder("tblClassiArticoli", "IDClasse") << codeBlock());
    add(TableBuilder("tblGruppiArticoli", "IDGruppo") << codeBlock());
    add(TableBuilder("tblCodiciComuni", "IDComune")
        << text("sComune", 30) << text("sProvincia", 2) << text("sRegione", 3) << text("sNazione", 3)
        << text("sPrefisso", 4) << text("sCap", 5) << text("sCapMax", 5) << text("sCab", 6)
        << text("sCodiceCatastale", 4));
    add(TableBuilder("tblBanche", "IDBanca")
        << text("sCodInterno", 10) << text("sDenominazione", 60) << addressBlock() << text("sTelefono", 30)
        << text("sTelefax", 30) << webBlock() << text("sABI", 10) << text("sCAB", 10) << text("sNote", 255));
    add(TableBuilder("tblAliquoteIVA", "IDAliquota")
        << text("sDescrizione", 30) << pct("dAliquota") << text("sNote", 255));
    add(TableBuilder("tblSconti", "IDSconto")
        << text("sDescrizione", 30) << pct("dSconto") << text("sNote", 255));
    add(TableBuilder("tblPromozioni", "IDPromozione")
        << text("sDescrizione", 30) << date("dtDal") << date("dtAl") << ref("IDSconto", "tblSconti")
        << text("sNote", 255));
    add(TableBuilder("tblUnitaDiMisura", "IDUnitaDiMisura")
        << text("sDescrizione", 30) << text("sAbbreviazione", 3) << text("sNote", 255));
    add(TableBuilder("tblArticoli", "IDArticolo")
        << text("sCodInterno", 10) << text("sDescrizione", 80) << ref("IDClasse", "tblClassiArticoli")
        << ref("IDGruppo", "tblGruppiArticoli") << ref("IDUnitaDiMisura", "tblUnitaDiMisura")
        << ref("IDAliquota", "tblAliquoteIVA")
        // A promotion is a label: deleting it takes it off its articles.
        << ref("IDPromozione", "tblPromozioni", RefKind::Clears) << text("sNote", 255));

    // The stock card goes with its article; the four classification numbers are never set.
    TableBuilder stock("tblMagazzino", "IDMagArticolo");
    stock << ref("IDArticolo", "tblArticoli", RefKind::Cascades) << whole("IDCategoria")
          << whole("IDSubCategoria") << whole("IDSubTipo1") << whole("IDSubTipo2") << text("sCodInterno", 10)
          << text("sBarCode", 13) << qty("iScortaMinima") << qty("iScortaAllarme");
    // Gives sPosizione1, iQtaDisp1, iQtaImp1, iQtaOrd1, then the same four for 2 and 3. The twelve
    // columns stand grouped by number, not by kind.
    for (int n = 1; n <= 3; ++n) {
        stock << text(numbered("sPosizione", n), 30) << qty(numbered("iQtaDisp", n))
              << qty(numbered("iQtaImp", n)) << qty(numbered("iQtaOrd", n));
    }
    stock << cur("curPrzAcquistoE");
    // The price columns carry the number before the final E: n = 2 gives dRicListino2,
    // curPrzIVAEsclusa2E and curPrzIVAInclusa2E.
    for (int n = 1; n <= 3; ++n) {
        stock << pct(numbered("dRicListino", n)) << cur(numbered("curPrzIVAEsclusa", n, "E"))
              << cur(numbered("curPrzIVAInclusa", n, "E"));
    }
    add(stock);

    add(TableBuilder("tblMovMagazzino", "IDMovMagazzino")
        << ref("IDArticolo", "tblArticoli", RefKind::Cascades) << dateTime("dtData") << qty("iQtaIn")
        << qty("iQtaOut") << text("sDescrizione", 255));
    // Two fields point to tblAnagrafiche, IDIntestatario and IDVettore. They become two separate
    // references, so a check on a party has to look at both columns.
    add(TableBuilder("tblDocumentiFiscali", "IDDocFiscale")
        << ref("IDTipoDocFiscale", "tblTipoDocFiscali") << whole("lNumero") << date("dtData")
        << text("sFile", 255) << ref("IDIntestatario", "tblAnagrafiche") << ref("IDPagamento", "tblPagamenti")
        << ref("IDBanca", "tblBanche") << ref("IDVettore", "tblAnagrafiche") << date("dtDataTrasporto")
        << text("sOra", 5) << whole("iColli") << ref("IDAspetto", "tblAspetti")
        << ref("IDPorto", "tblTipiPorto") << text("sDestinazione", 255) << text("sNote", 255)
        << cur("curTotRigheE") << cur("curIVARigheE") << cur("curPrzTraspE")
        << ref("IDAlqTrasp", "tblAliquoteIVA") << cur("curIVATraspE") << cur("curTotIVAE")
        << cur("curTotNettoE") << ref("IDSconto", "tblSconti") << cur("curTotScontoE") << cur("curAccontoE")
        << cur("curImpDovutoE") << yesNo("bDefinitivo") << yesNo("bMovCassa") << yesNo("bStornato")
        << issued("tblDocumentiFiscali"));
    // Warehouse and price-list numbers 1 to 3, not keys of any table.
    add(TableBuilder("tblRighe", "IDRiga")
        << ref("IDDocFiscale", "tblDocumentiFiscali", RefKind::Cascades) << ref("IDArticolo", "tblArticoli")
        << text("sCodInterno", 10) << text("sBarCode", 13) << text("sDescrizione", 80) << whole("IDMagazzino")
        << whole("IDListino") << cur("curPrzIVAEsclusaE") << ref("IDAliquota", "tblAliquoteIVA")
        << cur("curPrzIVAInclusaE") << ref("IDSconto", "tblSconti") << cur("curPrzUnitarioE")
        << qty("iQuantita") << cur("curTotaleE") << ref("IDUnitaDiMisura", "tblUnitaDiMisura")
        << issued("tblRighe")
        // The discount's percentage the row was priced with; empty for a row stored before it was kept.
        << pct("dSconto"));
    // IDDocFiscale 0: a row entered by hand. A deleted document leaves its till row, which then names no
    // document, so that a later document taking the freed key is never named by it.
    add(TableBuilder("tblMovCassa", "IDMovCassa")
        << ref("IDDocFiscale", "tblDocumentiFiscali", RefKind::Clears) << date("dtData")
        << ref("IDAnagrafica", "tblAnagrafiche") << text("sDescrizione", 100) << cur("curImportoDareE")
        << cur("curImportoAvereE") << text("sNote", 255));
    add(TableBuilder("tblScadenze", "IDScadenza")
        << ref("IDTipoScadenza", "tblTipoScadenze") << ref("IDUtente", "tblUtenti") << date("dtData")
        << text("sOra", 5) << date("dtDataAvviso") << whole("iPreavvisoGG") << text("sDescrizione", 80)
        << text("sNote", 255) << yesNo("bFatto"));
    add(TableBuilder("tblUtenti", "IDUtente")
        << text("sCodInterno", 10) << ref("IDTitolo", "tblTitoliAnagrafici") << text("sCognomeRS", 60)
        << text("sNome", 60) << addressBlock() << phonesBlock() << webBlock() << text("sUserName", 20)
        << text("sPassword", 20) << text("sConferma", 20) << yesNo("bLettura") << yesNo("bScrittura")
        << yesNo("bStampa") << yesNo("bDocumenti") << yesNo("bPreferenze") << yesNo("bGestioneUtenti")
        << yesNo("bAmministratore"));
    add(TableBuilder("tblEMail", "IDEMail")
        << date("dtData") << text("sOggetto", 255) << memo("sCorpo") << memo("sAllegati"));
    add(TableBuilder("tblDestinatari", "IDDestinatario")
        << ref("IDEMail", "tblEMail", RefKind::Cascades) << ref("IDAnagrafica", "tblAnagrafiche"));
    add(TableBuilder("tblUpdate", nullptr) << whole("iVersione"));
    return t;
}

// The declared type sets SQLite's affinity and does not reject a value of another kind, so
// conversion before binding is what keeps a column uniform. Dates are TEXT: in ISO form they sort
// by date with a plain comparison. The switch has no default, which lets a compiler point out a
// kind that is not handled; the last return covers a value outside the enumeration.
QString sqlType(FieldType type)
{
    switch (type) {
    case FieldType::Key:
    case FieldType::Ref:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Bool:
        return QStringLiteral("INTEGER");
    case FieldType::Quantity:
    case FieldType::Percent:
        return QStringLiteral("REAL");
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
    case FieldType::DateTime:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

struct LookupRows
{
    const char* table;
    const char* keyField;
    std::vector<const char*> descriptions; // ids 1, 2, ...
};

// The fixed rows that a new archive ships with. The program relies on the document-type ids 1 to 10
// and on party category 5 being the carriers; the other rows are what a shop usually starts from.
const std::vector<LookupRows>& fixedRows()
{
    static const std::vector<LookupRows> rows{
        {"tblCatAnagrafiche", "IDCatAnagrafica", {"Clienti", "Fornitori", "Agenti", "Altri", "Vettori"}},
        {"tblTipiPorto",
         "IDPorto",
         {"Franco", "Assegnato", "Franco con addebito in fattura", "Franco destino"}},
        {"tblTipoScadenze",
         "IDTipoScadenza",
         {"Appuntamento", "Telefonata", "Pagamento", "Incasso", "Consegna", "Promemoria"}},
        {"tblTipoDocFiscali",
         "IDTipoDocFiscale",
         {"Fattura Immediata", "Fattura Accompagnatoria", "Fattura Differita", "Fattura Proforma",
          "Ricevuta Fiscale", "Ordine Cliente", "Ordine Fornitore", "Documento di Trasporto", "Preventivo",
          "Vendita al Banco"}},
    };
    return rows;
}

// What a new shop sells with before anyone has typed a code: the Italian VAT rates (ordinary, the two
// reduced ones, the minimum) and the unit of pieces. A converted archive brings the shop's own.
struct StarterRate
{
    int rate;
    const char* description;
};
constexpr StarterRate kStarterRates[] = {
    {22, "Aliquota ordinaria 22%"},
    {10, "Aliquota ridotta 10%"},
    {5, "Aliquota ridotta 5%"},
    {4, "Aliquota minima 4%"},
};

// Returns false in each case, so that a caller can set the message and leave in one statement. A
// null error is allowed and drops the text.
bool fail(QString* error, const QString& text)
{
    if (error) *error = text;
    return false;
}

// Runs every statement of a new archive inside the caller's transaction; false at the first failure.
bool fillArchive(QSqlDatabase& db, const QString& user, const QString& password, QString* error)
{
    // Stops at the statement that fails and puts its SQL before the engine's text. The
    // two-argument arg() replaces both places in one pass, so a percent sign inside the SQL is not
    // taken for a placeholder.
    const auto run = [&](const QString& sql, const QVariantList& values = {}) {
        DbError err = DbError::None;
        QSqlQuery q = sqlExec(db, sql, values, &err);
        if (err == DbError::None) return true;
        return fail(error, QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
    };
    for (const TableDef& table : archiveTables()) {
        for (const QString& sql : tableDDL(table))
            if (!run(sql)) return false;
    }
    for (const LookupRows& lookup : fixedRows()) {
        const QString sql = fnInsertSql(QLatin1String(lookup.table),
                                        {QLatin1String(lookup.keyField), QStringLiteral("sDescrizione")});
        // Raised before each use, so the first description gets id 1, and started again for each
        // table.
        qint64 id = 0;
        for (const char* description : lookup.descriptions)
            if (!run(sql, {++id, QString::fromUtf8(description)})) return false;
    }
    if (!fnLoadMunicipalities(db, kMunicipalityFile, error)) return false;
    // The company table starts with its one row, key 1 and no other values. This row and the
    // version row are written for a bare layout too, as they come before the test on user.
    if (!run(fnInsertSql(QStringLiteral("tblAnagraficaDitta"), {QStringLiteral("IDAnagraficaDitta")}), {1}))
        return false;
    if (!run(fnInsertSql(QStringLiteral("tblUpdate"), {QStringLiteral("iVersione")}), {1})) return false;
    // A null user asks for the layout and the fixed rows alone, as fnCreateArchiveLayout() does.
    // The test is for null, not for empty; fnCreateArchive() has already refused an empty name by
    // then.
    if (user.isNull()) return true;

    const QString rates = fnInsertSql(
        QStringLiteral("tblAliquoteIVA"),
        {QStringLiteral("IDAliquota"), QStringLiteral("sDescrizione"), QStringLiteral("dAliquota")});
    // Keys follow the order of kStarterRates: 22% gets key 1, 10% key 2, 5% key 3 and 4% key 4.
    qint64 rateKey = 0;
    for (const StarterRate& r : kStarterRates)
        if (!run(rates, {++rateKey, QString::fromUtf8(r.description), r.rate})) return false;
    if (!run(fnInsertSql(QStringLiteral("tblUnitaDiMisura"),
                         {QStringLiteral("IDUnitaDiMisura"), QStringLiteral("sDescrizione"),
                          QStringLiteral("sAbbreviazione")}),
             {1, QStringLiteral("Pezzi"), QStringLiteral("PZ")}))
        return false;

    const QStringList rights{QStringLiteral("bLettura"),       QStringLiteral("bScrittura"),
                             QStringLiteral("bStampa"),        QStringLiteral("bDocumenti"),
                             QStringLiteral("bPreferenze"),    QStringLiteral("bGestioneUtenti"),
                             QStringLiteral("bAmministratore")};
    QStringList columns{QStringLiteral("IDUtente"), QStringLiteral("sCognomeRS"), QStringLiteral("sUserName"),
                        QStringLiteral("sPassword"), QStringLiteral("sConferma")};
    // The first five values match the first five columns by position. The user name is stored in
    // upper case, so " admin-1 " becomes "ADMIN-1"; the password keeps its case and is hashed
    // after the same trim that adminLoginProblem() applies.
    QVariantList values{1, QStringLiteral("Amministratore"), user.trimmed().toUpper(),
                        fnHashPassword(password.trimmed()), QString()};
    // Adds column and value together, so both lists keep the same length. The first user starts
    // with all seven rights on.
    for (const QString& right : rights) {
        columns << right;
        values << 1;
    }
    return run(fnInsertSql(QStringLiteral("tblUtenti"), columns), values);
}

// Takes the main file and the side files that SQLite may leave next to it. A side file left behind
// could be taken for that of a later database of the same name. Removing a file that is not there
// fails quietly. Call it after the connection is closed.
void removeDatabaseFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The lock that a build holds on its files while it runs; it names the building process, so a lock
// whose process is gone is stale.
QString buildLockName(const QString& building)
{
    return building + QStringLiteral(".lock");
}

} // namespace

// Ignores case, as SQLite does for column names. The pointer leads into this table's own vector,
// so it lasts as long as the TableDef; for a table of archiveTables() that is the whole run.
const FieldDef* TableDef::field(const QString& name) const
{
    for (const FieldDef& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// Built at the first call and then shared; C++ makes that first initialisation run once even when
// threads meet here. Nothing that buildTables() calls may call this function.
const std::vector<TableDef>& archiveTables()
{
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

// nullptr is an ordinary answer, for a name outside the layout; RowColumns::set() then leaves its
// columns untyped.
const TableDef* archiveTable(const QString& name)
{
    for (const TableDef& t : archiveTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString tableCaption(const QString& table)
{
    // The names of the windows and menus that show each archive.
    static const std::pair<const char*, const char*> captions[] = {
        {"tblAnagraficaDitta", "Anagrafica Ditta"},
        {"tblAnagrafiche", "Anagrafiche"},
        {"tblCatAnagrafiche", "Categorie Anagrafiche"},
        {"tblTipiPorto", "Tipi di Porto"},
        {"tblTipoScadenze", "Tipi di Scadenza"},
        {"tblTipoDocFiscali", "Tipi di Documento"},
        {"tblTitoliAnagrafici", "Titoli Anagrafici"},
        {"tblPagamenti", "Pagamenti"},
        {"tblAspetti", "Aspetti"},
        {"tblClassiArticoli", "Classi Articoli"},
        {"tblGruppiArticoli", "Gruppi Articoli"},
        {"tblCodiciComuni", "Codici Comuni"},
        {"tblBanche", "Banche"},
        {"tblAliquoteIVA", "Aliquote IVA"},
        {"tblSconti", "Sconti"},
        {"tblPromozioni", "Promozioni"},
        {"tblUnitaDiMisura", "Unità di Misura"},
        {"tblArticoli", "Articoli"},
        {"tblMagazzino", "Magazzino"},
        {"tblMovMagazzino", "Movimenti di Magazzino"},
        {"tblDocumentiFiscali", "Documenti Fiscali"},
        {"tblRighe", "Righe dei Documenti"},
        {"tblMovCassa", "Movimenti di Cassa"},
        {"tblScadenze", "Scadenze"},
        {"tblUtenti", "Utenti"},
        {"tblEMail", "E-Mail"},
        {"tblDestinatari", "Destinatari E-Mail"},
        {"tblUpdate", "Versione dell'Archivio"},
    };
    // The captions are UTF-8 in the source and are decoded as such, since the accented letter in
    // "Unità di Misura" takes two bytes and would come out as two characters if read as Latin-1.
    for (const auto& [name, caption] : captions)
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return QString::fromUtf8(caption);
    // A table without a caption is shown by its own name, so a new table missing from the list
    // still gives a readable message.
    return table;
}

// tblArticoli and sDescrizione give 80. An unknown table, an unknown field and a field of another
// kind, a memo included, give 0, which means that no width is known and not that the field must be
// empty.
int fieldWidth(const QString& table, const QString& field)
{
    const TableDef* t = archiveTable(table);
    const FieldDef* f = t ? t->field(field) : nullptr;
    return f && f->type == FieldType::Text ? f->width : 0;
}

const std::vector<Reference>& archiveReferences()
{
    // Collected once from the Ref fields, in layout order. A reference declared in buildTables()
    // appears here by itself, and with it in referencesTo().
    static const std::vector<Reference> refs = [] {
        std::vector<Reference> r;
        for (const TableDef& t : archiveTables())
            for (const FieldDef& f : t.fields)
                if (f.type == FieldType::Ref) r.push_back({t.name, f.name, f.target, f.onDelete});
        return r;
    }();
    return refs;
}

// For tblAnagrafiche this gives four entries: IDIntestatario and IDVettore of tblDocumentiFiscali,
// then IDAnagrafica of tblMovCassa and of tblDestinatari. No entry means that nothing in the
// layout points to the table.
std::vector<Reference> referencesTo(const QString& targetTable)
{
    std::vector<Reference> r;
    for (const Reference& ref : archiveReferences())
        if (ref.targetTable.compare(targetTable, Qt::CaseInsensitive) == 0) r.push_back(ref);
    return r;
}

// The table's name is part of the index name because SQLite keeps index names unique in the whole
// database, not per table.
QString primaryKeyIndex(const TableDef& table)
{
    return QStringLiteral("PrimaryKey_") + table.name;
}

// CREATE TABLE comes first, since the index statements after it need the table. tblAliquoteIVA
// starts with CREATE TABLE tblAliquoteIVA (IDAliquota INTEGER NOT NULL, sDescrizione TEXT,
// dAliquota REAL, sNote TEXT). No foreign keys are declared: the engine does not guard the
// references, so deletes have to go through code that checks them.
QStringList tableDDL(const TableDef& table)
{
    QStringList columns;
    for (const FieldDef& f : table.fields) {
        QString column = f.name + QLatin1Char(' ') + sqlType(f.type);
        // No PRIMARY KEY: SQLite would number a missing key itself; the program always gives it.
        if (f.type == FieldType::Key) column += QStringLiteral(" NOT NULL");
        // RowEditor::insert() names just the fields that were set, so a flag nobody touched takes
        // this default and reads as off instead of NULL.
        if (f.type == FieldType::Bool) column += QStringLiteral(" DEFAULT 0");
        columns << column;
    }
    QStringList ddl{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QStringLiteral(", ")))};
    // With no PRIMARY KEY on the table, this unique index is what refuses a duplicate key.
    if (!table.keyField.isEmpty()) {
        ddl << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                   .arg(primaryKeyIndex(table), table.name, table.keyField);
    }
    // References are looked up on every delete of the row they name.
    for (const FieldDef& f : table.fields) {
        if (f.type != FieldType::Ref) continue;
        // Named after table and field, such as tblRighe_IDArticolo. Sort indexes carry the prefix
        // Sort_, which keeps the two families apart.
        ddl << QStringLiteral("CREATE INDEX %1_%2 ON %1 (%2)").arg(table.name, f.name);
    }
    // The comparison is exact here, unlike in archiveTable(): an entry must spell its table as the
    // layout does, or a new archive is created without that index.
    for (const SortIndex& index : sortIndexes())
        if (index.table == table.name) ddl << sortIndexDDL(index);
    for (const InitialIndex& index : initialIndexes())
        if (index.table == table.name) ddl << initialIndexDDL(index);
    return ddl;
}

// A table and its fields in order make one entry. An entry added here reaches new archives through
// tableDDL() and existing ones through missingSortIndexes(), with no other change.
const std::vector<SortIndex>& sortIndexes()
{
    static const std::vector<SortIndex> indexes = [] {
        std::vector<SortIndex> out;
        const auto add = [&](const char* table, std::initializer_list<const char*> fields) {
            SortIndex index{QLatin1String(table), {}};
            for (const char* f : fields)
                index.fields << QLatin1String(f);
            out.push_back(index);
        };
        // The card windows' sort orders.
        add("tblArticoli", {"sDescrizione"});
        add("tblArticoli", {"sCodInterno"});
        // The bar code that a scan looks up.
        add("tblMagazzino", {"sBarCode"});
        for (const char* table : {"tblAnagrafiche", "tblUtenti"})
            for (const char* f : {"sCognomeRS", "sNome", "sCitta", "sProvincia", "sRegione", "sNazione",
                                  "sTelefono", "sTelefax", "sCellulare", "sEMail", "sSitoWeb"})
                add(table, {f});
        for (const char* f : {"sDenominazione", "sCitta", "sProvincia", "sRegione", "sNazione", "sTelefono",
                              "sTelefax", "sEMail", "sSitoWeb"})
            add("tblBanche", {f});
        for (const char* f : {"sComune", "sProvincia", "sRegione", "sNazione", "sPrefisso", "sCap", "sCapMax",
                              "sCab", "sCodiceCatastale"})
            add("tblCodiciComuni", {f});
        // The code tables and the promotions by description.
        for (const char* table :
             {"tblAliquoteIVA", "tblAspetti", "tblClassiArticoli", "tblGruppiArticoli", "tblSconti",
              "tblUnitaDiMisura", "tblPagamenti", "tblTitoliAnagrafici", "tblPromozioni"})
            add(table, {"sDescrizione"});
        // The diary shows one user's day by time; the till book a period by date, the yearly chart a year.
        add("tblScadenze", {"IDUtente", "dtData", "sOra", "sDescrizione"});
        // Both till-book indexes are needed. With the key added at the end, one runs by date,
        // description and key, the other by date and key; rows of one day come out in a different
        // order from each.
        add("tblMovCassa", {"dtData", "sDescrizione"});
        add("tblMovCassa", {"dtData"});
        add("tblEMail", {"dtData"});
        return out;
    }();
    return indexes;
}

// The name is built from the fields, as in Sort_tblMovCassa_dtData_sDescrizione.
// missingSortIndexes() goes by this name alone, so an entry with other fields is found missing and
// created, while a change in how the index is built under the same name goes unnoticed.
QString sortIndexName(const SortIndex& index)
{
    return QStringLiteral("Sort_%1_%2").arg(index.table, index.fields.join(QLatin1Char('_')));
}

QString sortIndexDDL(const SortIndex& index)
{
    // The key is passed as the last field, so rows with equal values still have one fixed order.
    const TableDef* table = archiveTable(index.table);
    return sqlSortIndexDDL(sortIndexName(index), index.table,
                           index.fields + QStringList{table ? table->keyField : QString()});
}

// Stops at the first failure. The changes before it are already committed and stay, and as the
// callers here list just what is missing, a later run takes up where this one ended.
bool fnMakeLayoutChanges(const QSqlDatabase& db, const std::vector<LayoutChange>& changes, QString* error,
                         const LayoutProgress& progress)
{
    const int total = int(changes.size());
    for (int done = 0; done < total; ++done) {
        const LayoutChange& change = changes[size_t(done)];
        // Reports the change about to start: three changes give 0, 1 and 2 of 3, and the call
        // after the loop gives 3 of 3. An empty list reports nothing and succeeds.
        if (progress) progress(done, total, change.what);
        Transaction work(db);
        if (!work.ok()) return fail(error, lng(Lng::MessaggiDiAvvio::Bloccato));
        // The statements are asked for inside the transaction, so a change can look at the archive
        // again and return none when there is nothing left to do; the transaction then commits
        // empty.
        for (const QString& sql : change.statements(work.db())) {
            DbError err = DbError::None;
            QSqlQuery q = sqlExec(work.db(), sql, {}, &err);
            if (err != DbError::None)
                return fail(error, QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
        }
        if (!work.commit()) return fail(error, change.failed);
    }
    if (progress && total > 0) progress(total, total, {});
    return true;
}

namespace {
bool hasIndex(const QSqlDatabase& db, const QString& name)
{
    return sqlScalar(db,
                     QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                     {name})
               .toInt() > 0;
}
} // namespace

// Just reads and lists, changing nothing, so the caller can see whether work is due before
// starting it. The removals come before the creations.
std::vector<LayoutChange> missingSortIndexes(const QSqlDatabase& db)
{
    namespace Aggiornamento = Lng::AggiornamentoArchivio;
    const QString failed = lng(Lng::MessaggiDiAvvio::IndiciNonScritti);
    std::vector<LayoutChange> changes;
    // Indexes of name and key without the case-blind comparison: no sort order could use them.
    for (const TableDef& table : archiveTables())
        for (const char* field : {"sDescrizione", "sCognomeRS"}) {
            const QString name = QStringLiteral("%1_%2").arg(table.name, QLatin1String(field));
            // The field test comes first and spares a query for the tables that have no such
            // field.
            if (!table.field(QLatin1String(field)) || !hasIndex(db, name)) continue;
            // The lambda runs after this loop has ended, so it holds its own copy of the name. IF
            // EXISTS covers an index that was dropped between this look and the run.
            changes.push_back({lng(Aggiornamento::RimozioneIndice).arg(name, tableCaption(table.name)),
                               failed, [name](const QSqlDatabase&) {
                                   return QStringList{QStringLiteral("DROP INDEX IF EXISTS %1").arg(name)};
                               }});
        }
    for (const SortIndex& index : sortIndexes()) {
        if (hasIndex(db, sortIndexName(index))) continue;
        changes.push_back(
            {lng(Aggiornamento::CreazioneIndice).arg(sortIndexName(index), tableCaption(index.table)), failed,
             [index](const QSqlDatabase&) { return QStringList{sortIndexDDL(index)}; }});
    }
    for (const InitialIndex& index : initialIndexes()) {
        // An empty list means that the index needs no work. The same question is put again inside
        // the transaction, on the connection that does the writing.
        if (initialIndexStatements(db, index).isEmpty()) continue;
        changes.push_back(
            {lng(Aggiornamento::CreazioneIndice).arg(initialIndexName(index), tableCaption(index.table)),
             failed, [index](const QSqlDatabase& on) { return initialIndexStatements(on, index); }});
    }
    return changes;
}

// Can be called again at will: once the indexes are there the list is empty and the call succeeds
// without writing.
bool fnEnsureSortIndexes(const QSqlDatabase& db, QString* error, const LayoutProgress& progress)
{
    return fnMakeLayoutChanges(db, missingSortIndexes(db), error, progress);
}

// The one list of these fields: buildTables() puts them into the layout through issued(), and
// addedFields() brings them to existing archives. issued() gives each of them the Percent type, so
// a field of another kind does not belong here.
const std::vector<AddedField>& issuedFields()
{
    static const std::vector<AddedField> fields{
        {QStringLiteral("tblDocumentiFiscali"), QStringLiteral("dAlqTrasp")},
        {QStringLiteral("tblRighe"), QStringLiteral("dAliquota")},
        {QStringLiteral("tblDocumentiFiscali"), QStringLiteral("dSconto")}};
    return fields;
}

QStringList issuedFieldsOf(const QString& table)
{
    QStringList out;
    for (const AddedField& f : issuedFields())
        if (f.table.compare(table, Qt::CaseInsensitive) == 0) out << f.field;
    return out;
}

const std::vector<AddedField>& addedFields()
{
    static const std::vector<AddedField> fields = [] {
        // The issued fields come first because the layout has them before dSconto in tblRighe. ADD
        // COLUMN appends, so a table lacking both gets dAliquota and then dSconto, as in a new
        // archive.
        std::vector<AddedField> all = issuedFields();
        all.push_back({QStringLiteral("tblRighe"), QStringLiteral("dSconto")});
        return all;
    }();
    return fields;
}

namespace {
// The statement that adds the field when the archive at db lacks it.
QStringList addedFieldStatements(const QSqlDatabase& db, const AddedField& added)
{
    const TableDef* table = archiveTable(added.table);
    const FieldDef* field = table ? table->field(added.field) : nullptr;
    const QSqlRecord columns = db.record(added.table);
    // An empty record means that the archive has no such table, and ALTER TABLE would fail. A
    // field already there, or one the layout does not know, gives no statement either.
    if (!field || columns.isEmpty() || columns.contains(added.field)) return {};
    return {QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(table->name, field->name, sqlType(field->type))};
}
} // namespace

// A field is listed when addedFieldStatements() has something to do for it, so the test and the
// work share one rule and cannot drift apart.
std::vector<LayoutChange> missingAddedFields(const QSqlDatabase& db)
{
    std::vector<LayoutChange> changes;
    for (const AddedField& added : addedFields()) {
        if (addedFieldStatements(db, added).isEmpty()) continue;
        changes.push_back(
            {lng(Lng::AggiornamentoArchivio::AggiuntaCampo).arg(added.field, tableCaption(added.table)),
             lng(Lng::MessaggiDiAvvio::CampiNonScritti),
             // Read again inside the unit of work: another program may have added it meanwhile.
             [added](const QSqlDatabase& on) { return addedFieldStatements(on, added); }});
    }
    return changes;
}

bool fnEnsureAddedFields(const QSqlDatabase& db, QString* error, const LayoutProgress& progress)
{
    return fnMakeLayoutChanges(db, missingAddedFields(db), error, progress);
}

// An empty answer means that both values are acceptable. The user name is checked first, and its
// problem hides one in the password, so the user sees one message at a time.
QString adminLoginProblem(const QString& user, const QString& password)
{
    const auto problem = [](const QString& value, const QString& what) -> QString {
        const QString v = value.trimmed();
        if (v.isEmpty()) return lng(Lng::NuovoArchivio::CampoVuoto).arg(what);
        // 20 is the width of sUserName and sPassword in tblUtenti and is measured after trimming:
        // 20 letters between spaces pass, 21 do not.
        if (v.size() > 20) return lng(Lng::NuovoArchivio::CampoLungo).arg(what);
        for (const QChar c : v) {
            // Plain ASCII ranges are used because QChar::isLetter() would also accept accented
            // letters. "admin-1" passes; "admin 1" fails on the inner space, which trimming does
            // not remove.
            const bool allowed = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                                 (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                                 (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
            if (!allowed) return lng(Lng::NuovoArchivio::CampoCaratteri).arg(what);
        }
        return {};
    };
    const QString u = problem(user, lng(Lng::Login::UserName));
    return u.isEmpty() ? problem(password, lng(Lng::Login::Password)) : u;
}

bool fnCreateArchive(const QString& path, const QString& adminUser, const QString& adminPassword,
                     QString* error)
{
    if (error) error->clear();
    const QFileInfo target(path);
    if (target.exists()) return fail(error, lng(Lng::NuovoArchivio::Esistente).arg(path));
    // The login is checked before anything touches the disk, so a refused name leaves no folder
    // and no file.
    const QString problem = adminLoginProblem(adminUser, adminPassword);
    if (!problem.isEmpty()) return fail(error, problem);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(error, lng(Lng::NuovoArchivio::Cartella).arg(target.absolutePath()));
    // Clears what interrupted builds left in the folder before this one adds its own files.
    fnRemoveStaleNewArchives(target.absolutePath());

    // Built under a name of its own and renamed at the end, so that a failure leaves nothing at path
    // and an archive that appears meanwhile is never overwritten.
    const QString building = fnNewArchiveBuildName(target.absoluteFilePath());
    QLockFile buildingLock(buildLockName(building));
    // 0 turns off staleness by age, which by default starts after 30 seconds, so a slow build
    // keeps its lock. The lock lives until the function returns and so covers the rename and the
    // clean-up too.
    buildingLock.setStaleLockTime(0);
    if (!buildingLock.tryLock(0))
        return fail(error, lng(Lng::NuovoArchivio::CartellaNonScrivibile).arg(target.absolutePath()));
    bool ok = false;
    {
        // The inner block ends the life of the handle and the transaction before Archive::close()
        // is called for this file.
        QSqlDatabase db = Archive::create(building);
        if (!db.isValid()) {
            fail(error, lng(Lng::NuovoArchivio::Creazione).arg(building));
        } else {
            Transaction work(db);
            // The order counts: nothing is filled without a transaction, and commit() is reached
            // just when every row went in. The next line gives a general message where
            // fillArchive() left none.
            ok = work.ok() && fillArchive(work.db(), adminUser, adminPassword, error) && work.commit();
            if (!ok && error && error->isEmpty()) *error = lng(Lng::NuovoArchivio::Scrittura);
        }
    }
    Archive::close(building);
    // Comes after the close because the main file alone is renamed: SQLite folds a write-ahead log
    // into it when the last connection closes. QFile::rename() refuses an existing target, which
    // counts here as a failure.
    if (ok && !QFile::rename(building, target.absoluteFilePath())) {
        ok = fail(error, lng(Lng::NuovoArchivio::Rinomina).arg(path));
    }
    // Runs in both cases: after a failure it removes the build, after a successful rename just
    // side files can be left under the build name.
    removeDatabaseFiles(building);
    // The archive of the settings holds no document whose totals would need the one-time
    // recalculation: the document window need not offer it. Another file (an upgrade's target) is
    // not the archive that the settings file speaks of.
    if (ok && target.absoluteFilePath() == QFileInfo(config().sDatabase).absoluteFilePath())
        fnWriteINI(QStringLiteral("updates"), QStringLiteral("ricalcolo1"), QStringLiteral("1"),
                   config().sIniFile);
    return ok;
}

bool fnCreateArchiveLayout(const QString& path, QString* error)
{
    if (error) error->clear();
    // This test also protects the clean-up below, which deletes the files at path: past this point
    // they are not those of an archive that was already there.
    if (QFileInfo::exists(path)) return fail(error, lng(Lng::NuovoArchivio::Esistente).arg(path));
    bool ok = false;
    {
        QSqlDatabase db = Archive::create(path);
        if (!db.isValid()) return fail(error, lng(Lng::NuovoArchivio::Creazione).arg(path));
        Transaction work(db);
        ok = work.ok() && fillArchive(work.db(), QString(), QString(), error) && work.commit();
        if (!ok && error && error->isEmpty()) *error = lng(Lng::NuovoArchivio::Scrittura);
    }
    Archive::close(path);
    if (!ok) removeDatabaseFiles(path);
    return ok;
}

// The name stays in the target's folder, so the final rename does not have to cross to another
// volume. The id has 36 characters without braces; fnRemoveStaleNewArchives() counts on that
// length and on the ".new-" before it, so the two must change together.
QString fnNewArchiveBuildName(const QString& finalPath)
{
    return QFileInfo(finalPath).absoluteFilePath() + QStringLiteral(".new-") +
           QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString fnNewArchiveBuildLock(const QString& building)
{
    return buildLockName(building);
}

// Gathers the builds first and removes them afterwards, because one build can show up as several
// files. The set reduces its database, side files and lock file to a single entry.
void fnRemoveStaleNewArchives(const QString& folder)
{
    const QDir dir(folder);
    QSet<QString> builds;
    for (const QString& name : dir.entryList({QStringLiteral("*.new-*")}, QDir::Files | QDir::Hidden)) {
        // name.new-<id>, with -wal, -shm, -journal or .lock after the id.
        const int at = name.indexOf(QStringLiteral(".new-"));
        // 5 is the length of ".new-" and 36 that of the id. For shop.db.new-<id>-wal, at is 7, the
        // id starts at 12, and the name kept is shop.db.new-<id>, without the suffix.
        const QString id = name.mid(at + 5, 36);
        // A file that merely has ".new-" in its name does not parse as an id and is left alone.
        if (QUuid::fromString(id).isNull()) continue;
        builds.insert(dir.absoluteFilePath(name.left(at + 5) + id));
    }
    for (const QString& building : std::as_const(builds)) {
        QLockFile lock(buildLockName(building));
        lock.setStaleLockTime(0);
        // Only a build whose process is gone gives its lock away.
        if (!lock.tryLock(0)) continue;
        // Deleted while the lock is held, so two clean-ups do not work on the same build at once.
        // unlock() then removes the lock file, also when that was the one file left.
        removeDatabaseFiles(building);
        lock.unlock();
    }
}
