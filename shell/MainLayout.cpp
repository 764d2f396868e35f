/*
 * Keeps the menus and the tool bar as fixed tables and answers lookups by tool name. The name is
 * the key that joins the tables: the two layouts give the order, and captions and pictures are
 * found separately under the same name. Menu captions come from the language table at each call,
 * while the tool bar prefers its own fixed texts. A name that a table lacks is no error: it gives
 * an empty caption or false. A new tool therefore needs an entry in each table that concerns it.
 */
#include "MainLayout.h"

#include "Language.h"

#include <QHash>

namespace {
// Holds the language key and not the text, so the caption is looked up again each time it is asked
// for.
struct CaptionEntry
{
    const char* tool;
    LngKey caption;
};

// Covers the six menu titles as well as their items, and each tool named in menuLayout has its
// entry here. The search stops at the first match, so a second entry for the same name would have
// no effect.
const CaptionEntry kCaptions[] = {
    {"mnuFLMain", Lng::MenuFile::Titolo},
    {"mnuFLPrnImposta", Lng::MenuFile::Imposta},
    {"mnuFLDisconnetti", Lng::MenuFile::Disconnetti},
    {"mnuFLEsci", Lng::MenuFile::Esci},
    {"mnuARMain", Lng::MenuArchivi::Titolo},
    {"mnuARAnagrafiche", Lng::MenuArchivi::Anagrafiche},
    {"mnuARBanche", Lng::MenuArchivi::Banche},
    {"mnuARCodiciComuni", Lng::MenuArchivi::CodiciComuni},
    {"mnuARAliquoteIVA", Lng::MenuArchivi::AliquoteIVA},
    {"mnuARAspetti", Lng::MenuArchivi::Aspetti},
    {"mnuARPagamenti", Lng::MenuArchivi::Pagamenti},
    {"mnuARPromozioni", Lng::MenuArchivi::Promozioni},
    {"mnuARSconti", Lng::MenuArchivi::Sconti},
    {"mnuARClassiArticoli", Lng::MenuArchivi::ClassiArticoli},
    {"mnuARGruppiArticoli", Lng::MenuArchivi::GruppiArticoli},
    {"mnuARTitoliAnagrafici", Lng::MenuArchivi::TitoliAnagrafici},
    {"mnuARUnitaDiMisura", Lng::MenuArchivi::UnitaDiMisura},
    {"mnuARDocFiscali", Lng::MenuArchivi::DocumentiFiscali},
    {"mnuMGMain", Lng::MenuMagazzino::Titolo},
    {"mnuMGArticoli", Lng::MenuMagazzino::Articoli},
    {"mnuMGCaricoScarico", Lng::MenuMagazzino::CaricoScarico},
    {"mnuMGOperazioni", Lng::MenuMagazzino::Operazioni},
    {"mnuMGSottoscorta", Lng::MenuMagazzino::Sottoscorta},
    {"mnuMGCarScarDaOrdine", Lng::MenuMagazzino::CaricoScaricoDaOrdine},
    {"mnuPFMain", Lng::MenuPreferenze::Titolo},
    {"mnuPFAnagrafica", Lng::MenuPreferenze::Anagrafica},
    {"mnuPFGenerali", Lng::MenuPreferenze::Generali},
    {"mnuPFUtenti", Lng::MenuPreferenze::Utenti},
    {"mnuTLMain", Lng::MenuStrumenti::Titolo},
    {"mnuTLAgenda", Lng::MenuStrumenti::Agenda},
    {"mnuTLCassa", Lng::MenuStrumenti::Cassa},
    {"mnuTLEMailer", Lng::MenuStrumenti::EMailer},
    {"mnuTLPromemoria", Lng::MenuStrumenti::Promemoria},
    {"mnuTLRubrica", Lng::MenuStrumenti::Rubrica},
    {"mnuTLStatistiche", Lng::MenuStrumenti::Statistiche},
    {"mnuTLWebBrowser", Lng::MenuStrumenti::WebBrowser},
    {"mnuHLMain", Lng::MenuAiuto::Titolo},
    {"mnuHLSommario", Lng::MenuAiuto::Sommario},
    {"mnuHLGuida", Lng::MenuAiuto::Guida},
    {"mnuHLLiveUpdate", Lng::MenuAiuto::LiveUpdate},
    {"mnuHLAbout", Lng::MenuAiuto::About},
};

// The captions the tool bar was designed with; the tools not listed take their language caption.
const QHash<QString, QString>& designCaptions()
{
    // Of the tools on the bar, only mnuTLAgenda, mnuARDocFiscali and mnuMGArticoli are absent here
    // and so follow the language. The hash is static because fnToolBarCaption compares iterators
    // from two calls, which must belong to the same container.
    static const QHash<QString, QString> captions = {
        {"mnuFLPrnImposta", "Imposta stampante"},
        {"mnuTLPromemoria", "Promemoria"},
        {"mnuTLCassa", "Gestione Cassa"},
        {"mnuTLEMailer", "E-Mailer"},
        {"mnuTLRubrica", "Rubrica"},
        {"mnuTLWebBrowser", "Web Browser"},
        {"mnuMGCaricoScarico", "Carico/Scarico"},
        {"mnuMGOperazioni", "Operazioni"},
        {"mnuMGSottoscorta", "Articoli Sottoscorta"},
        {"mnuMGCarScarDaOrdine", "Carico/Scarico da Ordine"},
        {"mnuTLStatistiche", "Statistiche"},
        {"mnuFLDisconnetti", "Disconnetti"},
    };
    return captions;
}

// The layout functions copy this at their first call, so that call must not come from another
// source file's static initialiser, which could run before this string is built.
const QString S = QString::fromLatin1(kSeparator);
} // namespace

const QList<MenuLayout>& menuLayout()
{
    // Separators are ordinary strings among the tool names, so whoever walks a list must test for
    // kSeparator before looking up a caption or a picture. The popFile list, for example, has four
    // entries, of which the second is a separator.
    static const QList<MenuLayout> menus = {
        {"mnuFLMain", "popFile", {"mnuFLPrnImposta", S, "mnuFLDisconnetti", "mnuFLEsci"}},
        {"mnuARMain",
         "popArchivi",
         {"mnuARAnagrafiche", "mnuARBanche", "mnuARCodiciComuni", S, "mnuARAliquoteIVA", "mnuARAspetti",
          "mnuARPagamenti", "mnuARPromozioni", "mnuARSconti", S, "mnuARClassiArticoli", "mnuARGruppiArticoli",
          "mnuARTitoliAnagrafici", "mnuARUnitaDiMisura", S, "mnuARDocFiscali"}},
        {"mnuMGMain",
         "popMagazzino",
         {"mnuMGArticoli", S, "mnuMGCaricoScarico", "mnuMGOperazioni", "mnuMGSottoscorta", S,
          "mnuMGCarScarDaOrdine"}},
        {"mnuPFMain", "popPreferenze", {"mnuPFAnagrafica", S, "mnuPFGenerali", S, "mnuPFUtenti"}},
        {"mnuTLMain",
         "popStrumenti",
         {"mnuTLAgenda", S, "mnuTLCassa", S, "mnuTLEMailer", "mnuTLPromemoria", "mnuTLRubrica",
          "mnuTLStatistiche", S, "mnuTLWebBrowser"}},
        {"mnuHLMain", "popAiuto", {"mnuHLSommario", "mnuHLGuida", S, "mnuHLLiveUpdate", S, "mnuHLAbout"}},
    };
    return menus;
}

const QStringList& toolBarLayout()
{
    // Each tool here is also in a menu, but order and grouping are the bar's own. Nothing from the
    // preferences and help menus appears.
    static const QStringList tools = {
        "mnuFLPrnImposta",
        S,
        "mnuTLAgenda",
        "mnuTLPromemoria",
        S,
        "mnuTLCassa",
        S,
        "mnuTLEMailer",
        "mnuTLRubrica",
        "mnuTLWebBrowser",
        S,
        "mnuARDocFiscali",
        S,
        "mnuMGArticoli",
        "mnuMGCaricoScarico",
        "mnuMGOperazioni",
        "mnuMGSottoscorta",
        "mnuMGCarScarDaOrdine",
        S,
        "mnuTLStatistiche",
        S,
        "mnuFLDisconnetti",
    };
    return tools;
}

bool fnToolIcon(const QString& tool, IconRole* role)
{
    // Of the menu items only mnuFLEsci and mnuHLAbout have no picture; the menu titles have none
    // either.
    static const QHash<QString, IconRole> icons = {
        {"mnuFLPrnImposta", IconRole::PrinterSetup},
        {"mnuFLDisconnetti", IconRole::Login},
        {"mnuARAnagrafiche", IconRole::Anagrafiche},
        {"mnuARCodiciComuni", IconRole::CodiciComuni},
        {"mnuARTitoliAnagrafici", IconRole::TitoliAnagrafici},
        {"mnuARDocFiscali", IconRole::DocFiscali},
        {"mnuARAliquoteIVA", IconRole::AliquoteIVA},
        {"mnuARAspetti", IconRole::Aspetti},
        {"mnuARPagamenti", IconRole::Pagamenti},
        {"mnuARSconti", IconRole::Sconti},
        {"mnuARClassiArticoli", IconRole::ClassiArticoli},
        {"mnuARGruppiArticoli", IconRole::GruppiArticoli},
        {"mnuARUnitaDiMisura", IconRole::UnitaDiMisura},
        {"mnuARBanche", IconRole::Banche},
        {"mnuARPromozioni", IconRole::Promozioni},
        {"mnuMGArticoli", IconRole::Articoli},
        {"mnuMGCaricoScarico", IconRole::CaricoScarico},
        {"mnuMGOperazioni", IconRole::OperazioniMagazzino},
        {"mnuMGSottoscorta", IconRole::Sottoscorta},
        {"mnuMGCarScarDaOrdine", IconRole::CarScarDaOrdine},
        {"mnuPFAnagrafica", IconRole::AnagraficaDitta},
        {"mnuPFGenerali", IconRole::PreferenzeGenerali},
        {"mnuPFUtenti", IconRole::Utenti},
        {"mnuTLAgenda", IconRole::Agenda},
        {"mnuTLCassa", IconRole::Cassa},
        {"mnuTLEMailer", IconRole::EMailer},
        {"mnuTLRubrica", IconRole::Rubrica},
        {"mnuTLStatistiche", IconRole::Statistiche},
        {"mnuTLPromemoria", IconRole::Promemoria},
        {"mnuTLWebBrowser", IconRole::WebBrowser},
        {"mnuHLSommario", IconRole::Sommario},
        {"mnuHLGuida", IconRole::Guida},
        {"mnuHLLiveUpdate", IconRole::LiveUpdate},
    };
    const auto it = icons.constFind(tool);
    // On false, *role keeps the value it had, so the caller must not use it unless it was set
    // beforehand.
    if (it == icons.constEnd()) return false;
    *role = *it;
    return true;
}

QString fnToolCaption(const QString& tool)
{
    // The comparison is exact and case-sensitive. A separator matches no entry and gives an empty
    // caption.
    for (const CaptionEntry& e : kCaptions)
        if (tool == QLatin1String(e.tool)) return lng(e.caption);
    return {};
}

QString fnToolBarCaption(const QString& tool)
{
    const auto design = designCaptions().constFind(tool);
    // The fixed text wins: mnuTLCassa gives "Gestione Cassa" in any language, while mnuTLAgenda
    // falls through to fnToolCaption.
    QString caption = design != designCaptions().constEnd() ? *design : fnToolCaption(tool);
    // Works on a copy, so the table stays intact. Every "&" goes, so a doubled one would vanish as
    // well.
    return caption.remove(QLatin1Char('&'));
}
