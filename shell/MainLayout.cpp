#include "MainLayout.h"

#include "Language.h"

#include <QHash>

namespace {
struct CaptionEntry
{
    const char* tool;
    const char* section;
    const char* key;
};

const CaptionEntry kCaptions[] = {
    {"mnuFLMain", "MENU FILE", "Titolo"},
    {"mnuFLPrnImposta", "MENU FILE", "Imposta"},
    {"mnuFLDisconnetti", "MENU FILE", "Disconnetti"},
    {"mnuFLEsci", "MENU FILE", "Esci"},
    {"mnuARMain", "MENU ARCHIVI", "Titolo"},
    {"mnuARAnagrafiche", "MENU ARCHIVI", "Anagrafiche"},
    {"mnuARBanche", "MENU ARCHIVI", "Banche"},
    {"mnuARCodiciComuni", "MENU ARCHIVI", "Codici Comuni"},
    {"mnuARAliquoteIVA", "MENU ARCHIVI", "Aliquote IVA"},
    {"mnuARAspetti", "MENU ARCHIVI", "Aspetti"},
    {"mnuARPagamenti", "MENU ARCHIVI", "Pagamenti"},
    {"mnuARPromozioni", "MENU ARCHIVI", "Promozioni"},
    {"mnuARSconti", "MENU ARCHIVI", "Sconti"},
    {"mnuARClassiArticoli", "MENU ARCHIVI", "Classi Articoli"},
    {"mnuARGruppiArticoli", "MENU ARCHIVI", "Gruppi Articoli"},
    {"mnuARTitoliAnagrafici", "MENU ARCHIVI", "Titoli Anagrafici"},
    {"mnuARUnitaDiMisura", "MENU ARCHIVI", "Unita di Misura"},
    {"mnuARDocFiscali", "MENU ARCHIVI", "Documenti Fiscali"},
    {"mnuMGMain", "MENU MAGAZZINO", "Titolo"},
    {"mnuMGArticoli", "MENU MAGAZZINO", "Articoli"},
    {"mnuMGCaricoScarico", "MENU MAGAZZINO", "Carico Scarico"},
    {"mnuMGOperazioni", "MENU MAGAZZINO", "Operazioni"},
    {"mnuMGSottoscorta", "MENU MAGAZZINO", "Sottoscorta"},
    {"mnuMGCarScarDaOrdine", "MENU MAGAZZINO", "Carico Scarico da Ordine"},
    {"mnuPFMain", "MENU PREFERENZE", "Titolo"},
    {"mnuPFAnagrafica", "MENU PREFERENZE", "Anagrafica"},
    {"mnuPFGenerali", "MENU PREFERENZE", "Generali"},
    {"mnuPFUtenti", "MENU PREFERENZE", "Utenti"},
    {"mnuTLMain", "MENU STRUMENTI", "Titolo"},
    {"mnuTLAgenda", "MENU STRUMENTI", "Agenda"},
    {"mnuTLCassa", "MENU STRUMENTI", "Cassa"},
    {"mnuTLEMailer", "MENU STRUMENTI", "EMailer"},
    {"mnuTLPromemoria", "MENU STRUMENTI", "Promemoria"},
    {"mnuTLRubrica", "MENU STRUMENTI", "Rubrica"},
    {"mnuTLStatistiche", "MENU STRUMENTI", "Statistiche"},
    {"mnuTLWebBrowser", "MENU STRUMENTI", "Web Browser"},
    {"mnuHLMain", "MENU AIUTO", "Titolo"},
    {"mnuHLSommario", "MENU AIUTO", "Sommario"},
    {"mnuHLGuida", "MENU AIUTO", "Guida"},
    {"mnuHLLiveUpdate", "MENU AIUTO", "Live Update"},
    {"mnuHLAbout", "MENU AIUTO", "About"},
};

// The captions the tool bar was designed with; the tools not listed take their language caption.
const QHash<QString, QString>& designCaptions()
{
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

const QString S = QString::fromLatin1(kSeparator);
} // namespace

const QList<MenuLayout>& menuLayout()
{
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
    if (it == icons.constEnd()) return false;
    *role = *it;
    return true;
}

QString fnToolCaption(const QString& tool)
{
    for (const CaptionEntry& e : kCaptions)
        if (tool == QLatin1String(e.tool))
            return lng(QString::fromLatin1(e.section), QString::fromLatin1(e.key));
    return {};
}

QString fnToolBarCaption(const QString& tool)
{
    const auto design = designCaptions().constFind(tool);
    QString caption = design != designCaptions().constEnd() ? *design : fnToolCaption(tool);
    return caption.remove(QLatin1Char('&'));
}
