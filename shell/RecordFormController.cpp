/*
 * Drives a record window through three states: browsing, adding and editing. A button arrives at
 * press, which lets it through only if it is enabled and passes it to an action; the action works
 * on the rows through the backend and on the screen through the hooks. m_operation is the shared
 * state from which buttons and locks are derived, so it has to be set before setButtons and
 * lockControls are called. init loads the rows and enters browsing, and must run before the record
 * buttons respond.
 */
#include "RecordFormController.h"

#include "Language.h"
#include "PromptService.h"

LngKey recordButtonEntry(RecordButton button)
{
    namespace P = Lng::Pulsanti;
    switch (button) {
    case RecordButton::Nuovo:
        return P::Nuovo;
    case RecordButton::Modifica:
        return P::Modifica;
    case RecordButton::Annulla:
        return P::Annulla;
    case RecordButton::Salva:
        return P::Salva;
    case RecordButton::Elimina:
        return P::Elimina;
    case RecordButton::Stampa:
        return P::Stampa;
    case RecordButton::Primo:
        return P::Primo;
    case RecordButton::Precedente:
        return P::Precedente;
    case RecordButton::Successivo:
        return P::Successivo;
    case RecordButton::Ultimo:
        return P::Ultimo;
    case RecordButton::Aiuto:
        return P::Aiuto;
    case RecordButton::Chiudi:
        return P::Chiudi;
    case RecordButton::EXECodice:
        // The finder button takes its caption from the fallback after the switch.
        break;
    }
    return P::Seleziona;
}

QString recordButtonKey(RecordButton button)
{
    return recordButtonEntry(button).key.toString();
}

RecordFormController::RecordFormController(RecordBackend& backend, RecordFormHooks& hooks)
    : m_backend(backend), m_hooks(hooks)
{
    // Before the first setting only help and close can be used.
    m_buttons[RecordButton::Aiuto] = true;
    m_buttons[RecordButton::Chiudi] = true;
}

ButtonStates RecordFormController::buttonStates(int operation, bool recordShown, bool newAllowed)
{
    ButtonStates s;
    const bool browsing = operation == opBrowse;
    if (!browsing && operation != opNew && operation != opEdit) return s;
    // Does not depend on recordShown, so a first record can be added to an empty list. Browsing
    // with no record and newAllowed true leaves just New, Close and Help enabled.
    s[RecordButton::Nuovo] = browsing && newAllowed;
    for (RecordButton b :
         {RecordButton::Modifica, RecordButton::Elimina, RecordButton::Stampa, RecordButton::Primo,
          RecordButton::Precedente, RecordButton::Successivo, RecordButton::Ultimo, RecordButton::EXECodice})
        s[b] = browsing && recordShown;
    s[RecordButton::Annulla] = !browsing;
    s[RecordButton::Salva] = !browsing;
    s[RecordButton::Chiudi] = browsing;
    s[RecordButton::Aiuto] = true;
    return s;
}

void RecordFormController::init()
{
    m_operation = opBrowse;
    m_hooks.showStatus(opBrowse);
    m_backend.loadData();
    lockControls();
    setButtons();
}

void RecordFormController::reposition()
{
    // While adding or editing, a change of row must not disturb the Save and Cancel buttons.
    if (m_operation == opBrowse) setButtons();
}

void RecordFormController::setButtons()
{
    // A state the pattern does not know leaves the buttons as they are.
    if (m_operation != opBrowse && m_operation != opNew && m_operation != opEdit) return;
    m_buttons = buttonStates(m_operation, m_hooks.recordShown(), m_hooks.newAllowed());
    // The hook comes between the general pattern and the display; press later tests this same
    // m_buttons.
    m_hooks.adjustButtons(m_buttons);
    m_hooks.showButtons(m_buttons);
}

void RecordFormController::lockControls()
{
    // Mind the direction: the hook gets false while browsing and true while adding or editing.
    if (m_operation == opBrowse)
        m_hooks.lockControls(false);
    else if (m_operation == opNew || m_operation == opEdit)
        m_hooks.lockControls(true);
}

bool RecordFormController::ask(Msg question) const
{
    // Any answer other than vbNo counts as consent.
    return fnShowMessage(question, m_hooks.caption()) != vbNo;
}

void RecordFormController::press(RecordButton button, bool designer)
{
    // Stops calls that do not come from a click on an enabled button.
    if (!m_buttons[button]) return;
    switch (button) {
    case RecordButton::Nuovo:
        actNew();
        break;
    case RecordButton::Modifica:
        actEdit();
        break;
    case RecordButton::Annulla:
        actCancel();
        break;
    case RecordButton::Salva:
        actSave();
        break;
    case RecordButton::Elimina:
        actDelete();
        break;
    case RecordButton::Stampa:
        actPrint(designer);
        break;
    case RecordButton::Primo:
        // The sign gives the direction and the size the reach: -2 first, -1 previous, 1 next, 2
        // last.
        actMove(-2);
        break;
    case RecordButton::Precedente:
        actMove(-1);
        break;
    case RecordButton::Successivo:
        actMove(1);
        break;
    case RecordButton::Ultimo:
        actMove(2);
        break;
    case RecordButton::Aiuto:
        m_hooks.openHelp();
        break;
    case RecordButton::Chiudi:
        m_hooks.unload();
        break;
    case RecordButton::EXECodice:
        m_hooks.openFinder();
        break;
    }
}

void RecordFormController::actNew()
{
    if (m_hooks.newTakenOver()) return;
    m_hooks.beforeEditing();
    // Read before the operation, which may change the row shown, but stored only on success, so a
    // failed New leaves m_keyBeforeNew alone.
    const qint64 shown = m_backend.shownKey();
    if (m_backend.recordOperation(RecordOp::Nuovo) != roDone) return;
    m_keyBeforeNew = shown;
    m_operation = opNew;
    m_hooks.showStatus(opNew);
    m_hooks.showFields();
    m_hooks.focusFirstField();
    setButtons();
    lockControls();
}

void RecordFormController::actEdit()
{
    m_hooks.beforeEditing();
    const int result = m_backend.recordOperation(RecordOp::Modifica);
    if (result == roInterrupted) return;
    if (result == roDone) {
        m_operation = opEdit;
        m_hooks.showStatus(opEdit);
        m_hooks.focusFirstField(); // as after New: the user types straight away
    } else if (result == roChanged) {
        // The row was changed meanwhile: the list is reloaded and editing does not start.
        m_backend.loadData();
    }
    m_hooks.showFields();
    setButtons();
    lockControls();
}

void RecordFormController::backToBrowsing()
{
    // Has to be worked out before cancelPending and the reset of m_operation, which wipe out what
    // it is read from.
    const bool wasNew = m_operation == opNew || m_backend.isAddingNew();
    m_backend.cancelPending();
    // After New pressed on record 42, cancelling returns to 42; a key of 0 means there is no row
    // to return to.
    if (wasNew && m_keyBeforeNew != 0) m_backend.findKey(m_keyBeforeNew);
    m_keyBeforeNew = 0;
    m_operation = opBrowse;
    m_hooks.showStatus(opBrowse);
    m_hooks.showFields();
    m_hooks.resync();
    setButtons();
    lockControls();
}

void RecordFormController::actCancel()
{
    if (!ask(Msg::Annulla)) return;
    backToBrowsing();
}

std::optional<int> RecordFormController::actSave()
{
    // The checks and questions run in this order, and each can stop the save before a key is taken
    // or a field written.
    if (!m_hooks.checkData()) return std::nullopt;
    if (!m_hooks.beforeSaveQuestion()) return std::nullopt;
    if (!ask(Msg::Salva)) return std::nullopt;
    if (!m_hooks.confirmSave()) return std::nullopt;
    if (m_backend.isAddingNew()) {
        const qint64 id = m_backend.freeId();
        // 0 means no key could be had: the save is dropped and the window stays in adding.
        if (id == 0) return std::nullopt;
        m_backend.setNewKey(id);
    }
    m_hooks.writeFields();
    const int result = m_backend.recordOperation(RecordOp::Salva);
    if (result == roInterrupted) return result; // still adding or editing: the user may try again
    if (result == roDone || result == roChanged) {
        // Browsing again before the reload, so that the reloaded first row is shown in the boxes.
        m_operation = opBrowse;
        m_keyBeforeNew = 0;
        m_hooks.showStatus(opBrowse);
        m_backend.loadData();
    }
    setButtons();
    lockControls();
    m_hooks.afterSave(result);
    return result;
}

void RecordFormController::actDelete()
{
    // The question is passed as a function, so the hook decides when it is asked and can add
    // conditions of its own.
    if (!m_hooks.confirmDelete([this] { return ask(Msg::Elimina); })) return;
    if (m_backend.recordOperation(RecordOp::Elimina) == roInterrupted) return;
    m_backend.loadData();
    setButtons();
    lockControls();
}

void RecordFormController::actMove(int direction)
{
    m_backend.moveRecord(direction);
}

void RecordFormController::actPrint(bool designer)
{
    RecordPrintJob* job = m_hooks.printJob();
    if (!job) return;
    job->setHeader();
    // Kept because walking the rows can move the current one; it is found again after a complete
    // walk, before the job runs.
    const qint64 shown = m_backend.shownKey();
    bool first = true;
    const auto add = [&](const QSqlRecord& record) {
        PrintRow row(job->printTable());
        m_hooks.printRow(record, row);
        job->addRow(row, first);
        // True for the first row only: three rows are added with true, false, false.
        first = false;
    };
    const PrintRows rows = m_hooks.printRows();
    if (rows == PrintRows::Shown) {
        // The record shown, from its boxes: no walk over the list, so nothing to find again.
        add(QSqlRecord());
        job->run(designer);
        return;
    }
    const bool whole =
        rows == PrintRows::FromShown ? m_backend.forEachRowFromShown(add) : m_backend.forEachRow(add);
    if (!whole) return; // a report of some of the rows would pass for all of them
    fnCallFindRecord(shown);
    job->run(designer);
}

void RecordFormController::fnCallFindRecord(qint64 lID)
{
    if (m_backend.hasPendingRow()) {
        // A mere refresh request is ignored during an edit, so the user is neither questioned nor
        // loses what was typed.
        if (m_refreshVariant && lID == 0) return;
        if (!ask(Msg::Annulla)) return;
        backToBrowsing();
    }
    if (m_refreshVariant && lID == 0) {
        // Another window changed the row shown: show it as it is stored now.
        lID = m_backend.shownKey();
        // The key is read before this, so findKey can return to the same row wherever the refresh
        // leaves the position.
        m_backend.refreshRows();
    }
    m_backend.findKey(lID);
}

void RecordFormController::fnCancelUpdate()
{
    // Drops the pending row without a question, unlike fnCallFindRecord.
    if (m_backend.hasPendingRow()) m_backend.cancelPending();
    m_backend.loadData();
}
