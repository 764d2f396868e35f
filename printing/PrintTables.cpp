/*
 * Declares the print tables as lists of short column specs and derives from them the SQL that
 * creates and fills the tables. buildTables() expands the specs into PrintTable values,
 * printTables() keeps the result for the life of the program, and printTable() searches it by
 * name. The order of the specs is the column order of both SQL statements and of the values in a
 * PrintRow, so moving an entry moves it in all of them.
 */
#include "PrintTables.h"

#include "Archive.h"

namespace {
// A compact column list: "Name:t" with t = T text, L long, D double, C currency, A date, B yes/no;
// ":n" after the type rounds to n decimals.
std::vector<PrintColumn> columns(const QStringList& specs)
{
    std::vector<PrintColumn> out;
    for (const QString& spec : specs) {
        // "PrezzoUnitarioE:C:5" splits into the name, C and 5, a Currency column rounded to 5
        // decimals. "Note" has one part and becomes Text.
        const QStringList parts = spec.split(QLatin1Char(':'));
        PrintColumn c;
        c.name = parts.value(0);
        // A spec must not end in a bare colon: the type part would then exist but be empty, and
        // at(0) needs a character. For text the colon can be left out.
        switch (parts.value(1, QStringLiteral("T")).at(0).toLatin1()) {
        case 'L':
            c.type = PrintType::Long;
            break;
        case 'D':
            c.type = PrintType::Double;
            break;
        case 'C':
            c.type = PrintType::Currency;
            break;
        case 'A':
            c.type = PrintType::Date;
            break;
        case 'B':
            c.type = PrintType::Bool;
            break;
        // T lands here, and so does a mistyped letter, which gives a Text column without any
        // warning.
        default:
            c.type = PrintType::Text;
            break;
        }
        if (parts.size() > 2) c.decimals = parts.at(2).toInt();
        out.push_back(c);
    }
    return out;
}

// Both bounds are included: "RicaricoListino%1:D" from 1 to 3 gives RicaricoListino1:D,
// RicaricoListino2:D and RicaricoListino3:D. The type suffix is part of the pattern and passes
// through to columns().
QStringList numbered(const QString& pattern, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out.append(pattern.arg(i));
    return out;
}

// The four stock values of warehouses 1 to 3, then the purchase price, markups and list prices.
QStringList stockAndPrices()
{
    // tblArticoli and tblMagazzino both end with this list, so a change here alters the two tables
    // alike. It yields 22 columns: four for each of three warehouses, then ten for prices and
    // markups.
    QStringList out;
    for (int n = 1; n <= 3; ++n)
        out << QStringLiteral("Posizione%1:T").arg(n) << QStringLiteral("QuantitaDisponibile%1:D").arg(n)
            << QStringLiteral("QuantitaImpegnata%1:D").arg(n)
            << QStringLiteral("QuantitaOrdinata%1:D").arg(n);
    // These are grouped by kind, not by price list: the three markups, then the three prices
    // without VAT, then the three with VAT. The number stands before the closing E, as in
    // PrezzoIVAEsclusa1E.
    out << QStringLiteral("PrezzoAcquistoE:C") << numbered(QStringLiteral("RicaricoListino%1:D"), 1, 3)
        << numbered(QStringLiteral("PrezzoIVAEsclusa%1E:C"), 1, 3)
        << numbered(QStringLiteral("PrezzoIVAInclusa%1E:C"), 1, 3);
    return out;
}

// The name must match exactly, case included, unlike in PrintTable::column(). A name that is not
// found changes nothing and gives no sign of it.
void setPolicy(PrintTable& table, const char* column, PrintPolicy policy)
{
    for (PrintColumn& c : table.columns)
        if (c.name == QLatin1String(column)) c.policy = policy;
}

// The simple code tables share three leading columns, and extra ones follow them: tblSconti
// becomes ID, Codice, Descrizione, Sconto.
PrintTable codeTable(const QString& name, const QString& prefix, const QStringList& extra = {})
{
    return PrintTable{name, prefix, columns(QStringList{"ID:L", "Codice:L", "Descrizione"} + extra), false};
}

// The order of the calls is the order printTables() hands out. Its first entry has to be the
// header table, so new tables belong after tblAnagraficaDitta.
std::vector<PrintTable> buildTables()
{
    std::vector<PrintTable> t;
    t.push_back({"tblAnagraficaDitta", "INT",
                 columns(QStringList{"ID:L", "CognomeRS", "Nome", "Indirizzo", "Citta", "Cap", "Provincia",
                                     "Telefono", "Telefax", "Cellulare", "EMail", "SitoWeb", "CodiceFiscale",
                                     "PartitaIVA", "CCIAA", "RegistroIVA", "AppTitle", "AppCopyright"} +
                         numbered("numField%1:D", 1, 6) + numbered("strField%1", 1, 6) +
                         numbered("dtField%1:A", 1, 6) + QStringList{"nPagine:L"}),
                 false});
    t.push_back(codeTable("tblPagamenti", "PAG"));
    t.push_back(codeTable("tblAspetti", "ASP"));
    t.push_back(codeTable("tblClassiArticoli", "CLA"));
    t.push_back(codeTable("tblTitoliAnagrafici", "TIT"));
    t.push_back(codeTable("tblGruppiArticoli", "GRP"));
    t.push_back(codeTable("tblUnitaDiMisura", "UMS", {"Abbreviazione"}));
    t.push_back(codeTable("tblSconti", "SCO", {"Sconto:D"}));
    t.push_back(codeTable("tblAliquoteIVA", "ALQ", {"Aliquota:D"}));
    t.push_back({"tblScadenze", "AGE",
                 columns({"ID:L", "TipoScadenza", "Data:A", "Ora", "Descrizione", "Note"}), false});
    t.push_back({"tblPromozioni", "PRO",
                 columns({"ID:L", "Codice:L", "DataDal:A", "DataAl:A", "Descrizione", "Sconto:D"}), false});
    t.push_back({"tblMovCassa", "CSS",
                 columns({"ID:L", "Codice:L", "Data:A", "Anagrafica", "Descrizione", "ImportoDareE:C",
                          "ImportoAvereE:C", "Note"}),
                 false});
    t.push_back({"tblCodiciComuni", "CCM",
                 columns({"ID:L", "Codice:L", "Comune", "Provincia", "Regione", "Nazione", "Prefisso", "Cap",
                          "CapMax", "Cab", "CodiceCatastale"}),
                 false});
    t.push_back(
        {"tblBanche", "BNK",
         columns({"ID:L", "Codice:L", "CodiceInterno", "Denominazione", "Indirizzo", "Citta", "Cap",
                  "Provincia", "Regione", "Telefono", "Telefax", "ABI", "CAB", "Email", "SitoWeb", "Note"}),
         false});
    // Held in a variable first, because setPolicy() needs the finished columns and the list gets a
    // copy afterwards.
    PrintTable parties{
        "tblAnagrafiche", "ANA",
        columns({"ID:L",          "Codice:L",   "CodiceInterno",  "Titolo",        "Categoria",
                 "CognomeRS",     "Nome",       "Indirizzo",      "Citta",         "Cap",
                 "Provincia",     "Regione",    "Telefono",       "Telefax",       "Cellulare",
                 "Email",         "SitoWeb",    "Sesso",          "DataNascita:A", "LuogoNascita",
                 "CodiceFiscale", "PartitaIVA", "CCIAA",          "RegistroIVA",   "Note",
                 "UserName",      "Password",   "Lettura",        "Scrittura",     "Stampa",
                 "Documenti",     "Preferenze", "GestioneUtenti", "Amministratore"}),
        false};
    // A missing or unreadable birth date would otherwise fail the whole row under the Normal
    // policy.
    setPolicy(parties, "DataNascita", PrintPolicy::NullWhenInvalid);
    // The column stays in the table but its content is not to be stored. PrintRow keeps whatever
    // is set, so it is the writer that has to apply this policy.
    setPolicy(parties, "Password", PrintPolicy::AlwaysEmpty);
    t.push_back(parties);
    QStringList doc{"ID:L",
                    "Codice:L",
                    "TipoDocFiscale",
                    "Numero:L",
                    "Data:A",
                    "File",
                    "Intestatario",
                    "Indirizzo",
                    "Pagamento",
                    "Banca",
                    "Vettore",
                    "DataTrasporto:A",
                    "Ora",
                    "Colli",
                    "Aspetto",
                    "Porto",
                    "Destinazione",
                    "Note",
                    "TotaleRigheE:C",
                    "IVARigheE:C",
                    "PrezzoTrasportoE:C",
                    "AliquotaTrasporto:D",
                    "IVATrasportoE:C",
                    "TotaleIVAE:C",
                    "TotaleNettoE:C",
                    "Sconto:D",
                    "TotaleScontoE:C",
                    "ImportoDovutoE:C",
                    "AccontoE:C"};
    // The VAT groups: the four rates of the VAT table and the group without a rate.
    for (int i = 1; i <= 5; ++i)
        doc << QStringLiteral("Imponibile%1:C").arg(i) << QStringLiteral("Aliquota%1:D").arg(i)
            << QStringLiteral("Imposta%1:C").arg(i);
    // The loop has added 15 columns to the 29 fixed ones, in groups of three: Imponibile1,
    // Aliquota1, Imposta1, then Imponibile2 and so on.
    t.push_back({"tblDocumentiFiscali", "DOC", columns(doc), false});
    // The table whose specs give decimals: 5 for unit prices, 3 for quantities, 2 for rates and
    // the row total. With rounding half to even, a total of 2.345 is kept as 2.34 and 2.355 as
    // 2.36.
    t.push_back({"tblRighe", "RIG",
                 columns({"ID:L", "Codice", "CodiceInterno", "BarCode", "Descrizione",
                          "PrezzoIVAEsclusaE:C:5", "AliquotaIVA:D:2", "PrezzoIVAInclusaE:C:5", "Sconto:D:2",
                          "PrezzoUnitarioE:C:5", "Quantita:D:3", "TotaleRigaE:C:2", "UnitaDiMisura"}),
                 false});
    // The one table with skipUnconvertible set: an article value that does not convert leaves its
    // column empty and the rest of the row is still written.
    t.push_back({"tblArticoli", "ART",
                 columns(QStringList{"ID:L", "Codice:L", "CodiceInterno", "Descrizione", "Classe", "Gruppo",
                                     "UnitaDiMisura", "AliquotaIVA:D", "Promozione", "Note", "SubCodice:L",
                                     "SubCodiceInterno", "SubTipo1:L", "SubTipo2:L", "BarCode",
                                     "ScortaMinima:D", "ScortaAllarme:D"} +
                         stockAndPrices()),
                 true});
    t.push_back({"tblMagazzino", "",
                 columns(QStringList{"ID:L", "Codice:L", "CodiceInterno", "SubTipo1:L", "SubTipo2:L",
                                     "ScortaMinima:D", "ScortaAllarme:D"} +
                         stockAndPrices()),
                 false});
    t.push_back({"tblMovMagazzino", "",
                 columns({"ID:L", "CodiceArticolo:L", "Data:A", "Descrizione", "QuantitaIn:D",
                          "QuantitaOut:D", "Note"}),
                 false});
    return t;
}

// Currency is a whole number of 1/100000 euro, so 12.34 euro is stored as 1234000 and no binary
// fraction enters the amount. Text and Date share the default branch.
QString sqlType(PrintType type)
{
    switch (type) {
    case PrintType::Long:
    case PrintType::Currency:
    case PrintType::Bool:
        return QStringLiteral("INTEGER");
    case PrintType::Double:
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("TEXT");
    }
}
} // namespace

// The pointer leads into this table's own vector and stays valid as long as the table lives and
// its columns are not changed.
const PrintColumn* PrintTable::column(const QString& n) const
{
    for (const PrintColumn& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// For tblSconti this gives CREATE TABLE IF NOT EXISTS tblSconti (ID INTEGER, Codice INTEGER,
// Descrizione TEXT, Sconto REAL). ID is an ordinary column without a key. A table that already
// exists keeps its old columns, even when the declaration here has changed.
QString PrintTable::createStatement() const
{
    QStringList defs;
    for (const PrintColumn& c : columns)
        defs.append(c.name + QLatin1Char(' ') + sqlType(c.type));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(name, defs.join(QStringLiteral(", ")));
}

// Names the columns in declared order, the same order in which PrintRow::values() holds them.
QString PrintTable::insertStatement() const
{
    QStringList names;
    for (const PrintColumn& c : columns)
        names.append(c.name);
    return fnInsertSql(name, names);
}

const std::vector<PrintTable>& printTables()
{
    // Built on the first call and not changed afterwards. PrintRow keeps a bare pointer to an
    // entry, which relies on this vector staying as it is.
    static const std::vector<PrintTable> tables = buildTables();
    return tables;
}

const PrintTable* printTable(const QString& name)
{
    for (const PrintTable& t : printTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}
