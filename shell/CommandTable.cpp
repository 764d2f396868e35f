/*
 * Holds the menu commands as a constant table and answers two questions about it: which row
 * belongs to a tool, and which of its rights a user lacks. The table is built on first use and
 * then shared, so the lookup can hand out pointers into it. Nothing is run here; a row only names
 * the action and, where there is one, the window.
 */
#include "CommandTable.h"

namespace {
// Pointers to members, not values: the table is built without a session, and each right is read
// from the session given at the time of the test.
constexpr Right L = &Session::bLettura;
constexpr Right D = &Session::bDocumenti;
constexpr Right P = &Session::bPreferenze;
constexpr Right U = &Session::bGestioneUtenti;

using A = CommandAction;

QList<Command> buildTable()
{
    // The rights stand in the order they are tested, which decides the one reported as missing. An
    // empty list asks for no right, so the command is open to every user.
    return {
        {"mnuFLPrnImposta", {}, A::PrinterSetup, {}},
        {"mnuFLDisconnetti", {}, A::LogOff, {}},
        {"mnuFLEsci", {}, A::Exit, {}},
        {"mnuARAnagrafiche", {L}, A::OpenModeless, "frmAnagrafiche"},
        {"mnuARBanche", {L}, A::OpenModeless, "frmBanche"},
        {"mnuARCodiciComuni", {L}, A::OpenModeless, "frmCodiciComuni"},
        {"mnuARAliquoteIVA", {L}, A::OpenModeless, "frmAliquoteIVA"},
        {"mnuARAspetti", {L}, A::OpenModeless, "frmAspetti"},
        {"mnuARPagamenti", {L}, A::OpenModeless, "frmPagamenti"},
        {"mnuARPromozioni", {L}, A::OpenModeless, "frmPromozioni"},
        {"mnuARSconti", {L}, A::OpenModeless, "frmSconti"},
        {"mnuARClassiArticoli", {L}, A::OpenModeless, "frmClassiArticoli"},
        {"mnuARGruppiArticoli", {L}, A::OpenModeless, "frmGruppiArticoli"},
        {"mnuARTitoliAnagrafici", {L}, A::OpenModeless, "frmTitoliAnagrafici"},
        {"mnuARUnitaDiMisura", {L}, A::OpenModeless, "frmUnitaDiMisura"},
        {"mnuARDocFiscali", {L, D}, A::OpenModeless, "frmDocFiscali"},
        {"mnuMGArticoli", {L}, A::OpenModeless, "frmArticoli"},
        {"mnuMGCaricoScarico", {L}, A::OpenModal, "frmCaricoScarico"},
        {"mnuMGOperazioni", {L}, A::OpenModeless, "frmOperazioniMagazzino"},
        // The under-stock list's fnInit leaves it empty: the menu has it select the whole catalogue.
        {"mnuMGSottoscorta", {L}, A::OpenModalFilled, "frmSottoscorta"},
        {"mnuMGCarScarDaOrdine", {L}, A::OpenModal, "frmCarScarDaOrdine"},
        {"mnuPFAnagrafica", {L, P}, A::OpenModeless, "frmAnagraficaDitta"},
        {"mnuPFGenerali", {P}, A::OpenModal, "frmPreferenzeGenerali"},
        {"mnuPFUtenti", {L, U}, A::OpenModeless, "frmGestioneUtenti"},
        {"mnuTLAgenda", {L}, A::OpenModeless, "frmAgenda"},
        {"mnuTLCassa", {L, D}, A::OpenModeless, "frmGestioneCassa"},
        {"mnuTLEMailer", {L}, A::OpenModeless, "frmEMailer"},
        {"mnuTLPromemoria", {L}, A::ShowReminders, "frmPromemoria"},
        {"mnuTLRubrica", {L}, A::OpenModeless, "frmRubrica"},
        // The chart shows the till book's money: the same rights as the till book.
        {"mnuTLStatistiche", {L, D}, A::OpenModeless, "frmStatistiche"},
        {"mnuTLWebBrowser", {}, A::OpenModeless, "frmWebBrowser"},
        {"mnuHLSommario", {}, A::HelpIndex, {}},
        {"mnuHLGuida", {}, A::HelpMainWindow, {}},
        {"mnuHLLiveUpdate", {}, A::LiveUpdate, {}},
        {"mnuHLAbout", {}, A::OpenModal, "frmAboutBox"},
    };
}
} // namespace

const QList<Command>& commandTable()
{
    static const QList<Command> table = buildTable();
    return table;
}

const Command* fnFindCommand(const QString& tool)
{
    // Iterates by reference, so that the address returned is that of the row in the static table
    // and not of a local copy. If two rows had the same tool name, the first would win.
    for (const Command& c : commandTable())
        if (c.tool == tool) return &c;
    return nullptr;
}

Right fnFirstMissingRight(const Command& command, const Session& user)
{
    // For "mnuARDocFiscali", with {L, D}, a user who has bLettura but not bDocumenti gets D back;
    // one who lacks both gets L, the first tested.
    for (Right r : command.rights)
        if (!(user.*r)) return r;
    return nullptr;
}
