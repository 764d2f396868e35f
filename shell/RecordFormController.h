// The record-window pattern without widgets: the state (Operation 0/1/2), the enabling of the twelve
// buttons and the lookup button, and the new/edit/cancel/save/delete/move/find/print pipelines.
// A window supplies its data through RecordBackend and its screen through RecordFormHooks.
#pragma once

#include "LanguageKeys.h"
#include "PrintRow.h"
#include "RecordOp.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

enum class Msg;

// The picture buttons, in tool-bar order, then the lookup button on the key.
enum class RecordButton {
    Nuovo,
    Modifica,
    Annulla,
    Salva,
    Elimina,
    Stampa,
    Primo,
    Precedente,
    Successivo,
    Ultimo,
    Aiuto,
    Chiudi,
    EXECodice,
};
inline constexpr int kToolButtonCount = 12;
inline constexpr int kRecordButtonCount = 13;

// The entry of a button's caption and tool tip ([PULSANTI]; the lookup button's "Seleziona").
LngKey recordButtonEntry(RecordButton button);
// The key of that entry.
QString recordButtonKey(RecordButton button);

enum RecordOperationState : short { opBrowse = 0, opNew = 1, opEdit = 2 };

// The rows a print writes: every row of the list, the row shown alone (as its boxes read), or the row
// shown and those after it.
enum class PrintRows { All, Shown, FromShown };

struct ButtonStates
{
    std::array<bool, kRecordButtonCount> enabled{};
    bool operator[](RecordButton b) const { return enabled[static_cast<int>(b)]; }
    bool& operator[](RecordButton b) { return enabled[static_cast<int>(b)]; }
    bool operator==(const ButtonStates&) const = default;
};

// What the pattern needs of the window's bound data source.
class RecordBackend
{
public:
    virtual ~RecordBackend() = default;
    // Binds the source again; the first row becomes current.
    virtual bool loadData() = 0;
    // Runs one record operation with its write-right check, lock retry and message; 1/0/-1/-2.
    virtual int recordOperation(RecordOp op) = 0;
    // The lowest free key of the table, 0 when none can be given.
    virtual qint64 freeId() = 0;
    // Writes the key of the row being added.
    virtual void setNewKey(qint64 id) = 0;
    virtual bool isAddingNew() const = 0;
    virtual bool hasPendingRow() const = 0;
    virtual void cancelPending() = 0;
    // -2 first, -1 previous, 1 next, 2 last; stops at the ends.
    virtual bool moveRecord(int direction) = 0;
    // Makes the row with that key current; false (and the row stays) when none has it.
    virtual bool findKey(qint64 id) = 0;
    // Reads the rows again from the archive, keeping the row shown current.
    virtual bool refreshRows() { return true; }
    // The key of the row shown (0 when none).
    virtual qint64 shownKey() const = 0;
    // Its place in the list, from 0 (-1 when none).
    virtual int shownRow() const = 0;
    virtual int rowCount() const = 0;
    // Every loaded row, from the first to the last, in the order of the list; false when the rows could
    // not all be read (the failure is told to the user), so that nothing is made of a part of them.
    virtual bool forEachRow(const std::function<void(const QSqlRecord&)>& visit) = 0;
    // The same from the row shown to the last (all of them when none is shown).
    virtual bool forEachRowFromShown(const std::function<void(const QSqlRecord&)>& visit)
    {
        const int from = shownRow();
        int index = 0;
        return forEachRow([&](const QSqlRecord& record) {
            if (index++ >= from) visit(record);
        });
    }
    // A field of the row shown, or of the row being added or edited.
    virtual QVariant value(const QString& field) const = 0;
    // Puts a value into the row being added or edited.
    virtual bool setValue(const QString& field, const QVariant& value) = 0;

    // Called after every change of current row and every reload.
    void setRepositionHandler(std::function<void()> handler) { m_reposition = std::move(handler); }

protected:
    void notifyReposition() const
    {
        if (m_reposition) m_reposition();
    }

private:
    std::function<void()> m_reposition;
};

// The print side of a window: the print database writers and the report engine.
class RecordPrintJob
{
public:
    virtual ~RecordPrintJob() = default;
    // Rebuilds the header row (company data, parameters reset).
    virtual void setHeader() = 0;
    // The window's print table, whose rows the window fills by column name.
    virtual QString printTable() const = 0;
    // Writes one row of that table; the first row empties the table.
    virtual void addRow(const PrintRow& row, bool first) = 0;
    // Publishes header and table and shows the preview, or opens the designer.
    virtual void run(bool designer) = 0;
};

// What the pattern needs of the window's screen and of the member's own rules.
class RecordFormHooks
{
public:
    virtual ~RecordFormHooks() = default;
    // The member's checks before a save; shows its own message and answers false on failure.
    virtual bool checkData() = 0;
    // A record is shown: the descriptive box is not empty.
    virtual bool recordShown() const = 0;
    // The member's own limit on new rows (the VAT window: fewer than four rows).
    virtual bool newAllowed() const { return true; }
    virtual void showButtons(const ButtonStates& states) = 0;
    virtual void lockControls(bool editing) = 0;
    // The status picture of a state (nothing in browsing).
    virtual void showStatus(int operation) = 0;
    // Shows the fields of the row shown or of the row being added or edited.
    virtual void showFields() {}
    // Writes the boxes into the row being added or edited, just before it is stored.
    virtual void writeFields() {}
    virtual void focusFirstField() {}
    // Before new and edit (the card + list variant brings its card forward).
    virtual void beforeEditing() {}
    // After a cancel, before the buttons (the card + list variant re-selects its title).
    virtual void resync() {}
    virtual void openHelp() {}
    virtual void unload() {}
    virtual void openFinder() {}
    // Fills the print row of one row of the list, by the print table's column names; for PrintRows::Shown
    // row is empty and the window reads its boxes.
    virtual void printRow(const QSqlRecord& row, PrintRow& print) = 0;
    // Which rows a print writes.
    virtual PrintRows printRows() const { return PrintRows::All; }
    // The print job; nullptr: the window prints nothing.
    virtual RecordPrintJob* printJob() { return nullptr; }
    // The window's caption, the title of its questions.
    virtual QString caption() const { return {}; }

    // The member's own rules on the pipelines; each default leaves the pattern as it is.
    // The member's own enabling on top of the pattern's (a final document cannot be edited).
    virtual void adjustButtons(ButtonStates& states) const { Q_UNUSED(states); }
    // New ran something else in its place (Shift+New duplicates the document shown): true ends it.
    virtual bool newTakenOver() { return false; }
    // After the checks, before the save question: false ends the save, still adding or editing.
    virtual bool beforeSaveQuestion() { return true; }
    // After the save question was answered Yes: a further question of the member; false ends the save.
    virtual bool confirmSave() { return true; }
    // After the save's record operation and the reload that follows it.
    virtual void afterSave(int result) { Q_UNUSED(result); }
    // The delete's questions: standard asks the pattern's; false ends the delete.
    virtual bool confirmDelete(const std::function<bool()>& standard) { return standard(); }
};

class RecordFormController
{
public:
    RecordFormController(RecordBackend& backend, RecordFormHooks& hooks);

    short operation() const { return m_operation; }
    void setOperation(short value) { m_operation = value; }

    // The windows whose lookup with key 0 refreshes the row shown.
    void setRefreshVariant(bool on) { m_refreshVariant = on; }

    // The enabling table for a state; any other state gives nothing.
    static ButtonStates buttonStates(int operation, bool recordShown, bool newAllowed);
    const ButtonStates& currentButtons() const { return m_buttons; }

    // Opening: browsing, locked, rows loaded, buttons set.
    void init();
    // The data source moved or was reloaded.
    void reposition();
    void setButtons();
    void lockControls();

    // A button pressed (a left click or its shortcut); designer: print clicked with Shift, Ctrl or Alt.
    // Does nothing when the button is disabled.
    void press(RecordButton button, bool designer = false);

    void actNew();
    void actEdit();
    void actCancel();
    // The save's record-operation result; nullopt when it stopped before (a check, the question, no
    // free key).
    std::optional<int> actSave();
    void actDelete();
    void actMove(int direction);
    void actPrint(bool designer);

    void fnCallFindRecord(qint64 lID);
    void fnCancelUpdate();

private:
    bool ask(Msg question) const;
    void backToBrowsing();

    RecordBackend& m_backend;
    RecordFormHooks& m_hooks;
    short m_operation = opBrowse;
    bool m_refreshVariant = false;
    qint64 m_keyBeforeNew = 0; // the row shown before New, shown again after a cancel
    ButtonStates m_buttons;
};
