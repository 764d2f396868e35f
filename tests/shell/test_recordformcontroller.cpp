// The record-window pattern driven headless: enabling table, actions against every record result,
// the save order, the lookup call-back with a pending row, print, and the keyboard shortcuts.
#include "Language.h"
#include "RecordFormController.h"
#include "RecordShortcuts.h"
#include "ScriptedPrompt.h"
#include "ScriptedRecord.h"
#include "TestSupport.h"

#include <QKeyEvent>
#include <QtTest>

using B = RecordButton;
// Qt needs this macro for a type carried in a QVariant, and it must stand at global scope, so it
// comes before the unnamed namespace.
Q_DECLARE_METATYPE(RecordButton)
Q_DECLARE_METATYPE(std::optional<RecordButton>)

namespace {

// Turns a set of button states into one line of text, so a failed comparison names the buttons
// instead of showing an array.
QString enabledList(const ButtonStates& s)
{
    QStringList on;
    // Walks the buttons by index, so the keys come out in enum order whatever order they were
    // enabled in. Expected strings in the tests must follow that order, for example "Nuovo Aiuto
    // Chiudi".
    for (int i = 0; i < kRecordButtonCount; ++i)
        if (s.enabled[i]) on << recordButtonKey(RecordButton(i));
    return on.join(QLatin1Char(' '));
}

// A window over three rows, opened and browsing on the first.
struct Fixture
{
    // Not handed to the form, but declared first, so it exists before the form is built and is
    // destroyed after it.
    ScriptedPrompt prompt;
    ScriptedBackend backend;
    // Members are built in the order they are declared: the hooks need the backend, and the form
    // needs both. Moving one of them up would pass an object that is not constructed yet.
    ScriptedHooks hooks{backend};
    RecordFormController form{backend, hooks};

    Fixture()
    {
        // The keys leave a gap at 3, which the save test fills. Key and position differ for the
        // last row: key 4 is at index 2.
        backend.rows = {
            {1, QStringLiteral("Uno")}, {2, QStringLiteral("Due")}, {4, QStringLiteral("Quattro")}};
        form.init();
        // init() logs a "load". Clearing it here lets a test read a later "load" as a reload
        // caused by its own action.
        backend.log.clear();
    }
    // Puts the form in the adding state without going through a button, and forgets what that
    // logged. It returns void because QCOMPARE leaves the function with a plain return when it
    // fails.
    void startNew()
    {
        form.actNew();
        QCOMPARE(form.operation(), short(opNew));
        backend.log.clear();
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row. The form tests build
// their own form and backend, so no state passes from one to the next.
class TestRecordFormController : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. The tests compare the Italian question texts word for
    // word, so they depend on the language in force.
    void initTestCase() { fnResetLanguage(); }
    // Runs before every test function, and again before each data row of a table-driven one.
    void init() { failOnMissingLanguageEntries(); }

    void enablingTable_data();
    void enablingTable();
    void unknownStateLeavesButtons();
    void openingState();

    void actionResults_data();
    void actionResults();
    void saveOrder_data();
    void saveOrder();
    void cancelAfterNewShowsRowBefore();
    void cancelAnsweredNoKeepsEditing();
    void deleteLastRowLeavesNewHelpClose();
    void disabledButtonDoesNothing();
    void navigation();

    void findWithPendingRow_data();
    void findWithPendingRow();
    void findUnknownKeyKeepsRow();
    void refreshVariant();
    void cancelUpdateDropsPendingAndReloads();

    void printWalksRowsAndRestoresShown_data();
    void printWalksRowsAndRestoresShown();
    void cardPrintsTheRecordShown();
    void shortcutDigits_data();
    void shortcutDigits();

    void shortcutTable_data();
    void shortcutTable();
    void shortcutFromKeyEvent();
};

// Operation 0 is browsing, 1 adding and 2 editing. The values in each row must follow the order of
// the columns, with exactly their types, because Qt Test checks the type when a value is streamed
// in.
void TestRecordFormController::enablingTable_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("newAllowed");
    QTest::addColumn<QString>("enabled");
    const QString browse = QStringLiteral(
        "Nuovo Modifica Elimina Stampa Primo Precedente Successivo Ultimo Aiuto Chiudi Seleziona");
    QTest::newRow("browsing, row shown") << 0 << true << true << browse;
    // Without a row, everything that acts on a row goes off: edit, delete, print, the four moves
    // and the selection.
    QTest::newRow("browsing, no row") << 0 << false << true << QStringLiteral("Nuovo Aiuto Chiudi");
    QTest::newRow("browsing, limit reached")
        << 0 << true << false
        << QStringLiteral(
               "Modifica Elimina Stampa Primo Precedente Successivo Ultimo Aiuto Chiudi Seleziona");
    // Reaching the limit takes away New and nothing else, so an empty list at its limit keeps only
    // help and close.
    QTest::newRow("empty, limit reached") << 0 << false << false << QStringLiteral("Aiuto Chiudi");
    QTest::newRow("new") << 1 << true << true << QStringLiteral("Annulla Salva Aiuto");
    QTest::newRow("editing") << 2 << true << true << QStringLiteral("Annulla Salva Aiuto");
    // While a row is pending the other two inputs do not count: this row has both false and
    // expects the same buttons as the one above.
    QTest::newRow("editing, no row") << 2 << false << false << QStringLiteral("Annulla Salva Aiuto");
}

void TestRecordFormController::enablingTable()
{
    QFETCH(int, operation);
    QFETCH(bool, shown);
    QFETCH(bool, newAllowed);
    QFETCH(QString, enabled);
    // buttonStates() is called on the class, without a form, so the table is checked apart from
    // backend, hooks and prompt.
    QCOMPARE(enabledList(RecordFormController::buttonStates(operation, shown, newAllowed)), enabled);
}

// An operation outside 0, 1 and 2 must leave the window as it was: setButtons() sends nothing to
// the hooks, and lockControls() does not open the fields for editing.
void TestRecordFormController::unknownStateLeavesButtons()
{
    Fixture f;
    const ButtonStates before = f.hooks.buttons;
    // The count is compared as well as the states, because setting the same buttons again would
    // leave the states equal.
    const int settings = f.hooks.buttonSettings;
    f.form.setOperation(7);
    f.form.setButtons();
    f.form.lockControls();
    QCOMPARE(f.hooks.buttonSettings, settings);
    QVERIFY(f.hooks.buttons == before);
    QVERIFY(!f.hooks.editing);
}

// Builds the parts by hand instead of using Fixture, whose constructor already calls init() and
// would hide the state before loading.
void TestRecordFormController::openingState()
{
    ScriptedPrompt prompt;
    ScriptedBackend backend;
    ScriptedHooks hooks(backend);
    RecordFormController form(backend, hooks);
    // Before the rows arrive only help and close work.
    QCOMPARE(enabledList(form.currentButtons()), QStringLiteral("Aiuto Chiudi"));
    form.init();
    QCOMPARE(form.operation(), short(opBrowse));
    QCOMPARE(backend.log, QStringList{QStringLiteral("load")});
    // The backend has no rows here, so after the load the form is browsing without a row: New
    // joins help and close, as in the table's "browsing, no row".
    QCOMPARE(enabledList(hooks.buttons), QStringLiteral("Nuovo Aiuto Chiudi"));
    QVERIFY(!hooks.editing);
}

// Each row gives the result the backend will return and what must be seen afterwards. In every row
// the status equals the operation.
void TestRecordFormController::actionResults_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("operation"); // afterwards
    QTest::addColumn<bool>("reloaded");
    QTest::addColumn<bool>("buttonsSet");
    QTest::addColumn<int>("status");

    // New starts in browsing: only a done operation moves on.
    QTest::newRow("new 1") << "new" << 1 << 1 << false << true << 1;
    QTest::newRow("new 0") << "new" << 0 << 0 << false << false << 0;
    QTest::newRow("new -1") << "new" << -1 << 0 << false << false << 0;
    QTest::newRow("new -2") << "new" << -2 << 0 << false << false << 0;
    // Edit: -1 reloads; 1, -1 and -2 set the buttons again.
    QTest::newRow("edit 1") << "edit" << 1 << 2 << false << true << 2;
    QTest::newRow("edit 0") << "edit" << 0 << 0 << false << false << 0;
    QTest::newRow("edit -1") << "edit" << -1 << 0 << true << true << 0;
    QTest::newRow("edit -2") << "edit" << -2 << 0 << false << true << 0;
    // Save starts adding: 0 keeps the row pending for another try.
    QTest::newRow("save 1") << "save" << 1 << 0 << true << true << 0;
    QTest::newRow("save 0") << "save" << 0 << 1 << false << false << 1;
    QTest::newRow("save -1") << "save" << -1 << 0 << true << true << 0;
    // The row stays pending as with 0, but the buttons are set again. Without that difference, -2
    // and 0 would look the same from outside.
    QTest::newRow("save -2") << "save" << -2 << 1 << false << true << 1;
    // Delete starts browsing: anything but 0 reloads.
    QTest::newRow("delete 1") << "delete" << 1 << 0 << true << true << 0;
    QTest::newRow("delete 0") << "delete" << 0 << 0 << false << false << 0;
    QTest::newRow("delete -1") << "delete" << -1 << 0 << true << true << 0;
    QTest::newRow("delete -2") << "delete" << -2 << 0 << true << true << 0;
}

// One body serves the four actions: it brings the form to the starting state, queues the result,
// presses the button and compares what changed.
void TestRecordFormController::actionResults()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    QFETCH(int, operation);
    QFETCH(bool, reloaded);
    QFETCH(bool, buttonsSet);
    QFETCH(int, status);

    Fixture f;
    // Must come before the result is queued, since starting a new row is itself an operation and
    // would use up the result meant for the save.
    if (action == QLatin1String("save")) f.startNew();
    // Taken after startNew(), because entering the adding state sets the buttons too and would be
    // counted as the save's doing.
    const int settings = f.hooks.buttonSettings;
    f.backend.results.push_back(result);
    // Save and delete ask for confirmation first; new and edit ask nothing.
    if (action == QLatin1String("save") || action == QLatin1String("delete"))
        f.prompt.answers.push_back(vbYes);

    if (action == QLatin1String("new")) f.form.press(B::Nuovo);
    if (action == QLatin1String("edit")) f.form.press(B::Modifica);
    if (action == QLatin1String("save")) f.form.press(B::Salva);
    if (action == QLatin1String("delete")) f.form.press(B::Elimina);

    QCOMPARE(int(f.form.operation()), operation);
    QCOMPARE(f.backend.log.contains(QStringLiteral("load")), reloaded);
    // Asks only whether the buttons were set at all; an action may set them more than once.
    QCOMPARE(f.hooks.buttonSettings > settings, buttonsSet);
    QCOMPARE(f.hooks.status, status);
    // The fields are open exactly while a row is being added or edited. After "edit -1" the
    // operation is 0, so they must be closed.
    QCOMPARE(f.hooks.editing, operation != 0);
    // Save is on only while a row is pending, so it shows that the buttons were set for the new
    // state and not for the one before.
    if (buttonsSet) QCOMPARE(f.hooks.buttons[B::Salva], operation != 0);
    QCOMPARE(f.prompt.unexpected, 0);
}

// Each row stops the save one step later than the row before: at the check, at the question, at
// the free key, and then not at all. The expected log is the full list of backend steps up to that
// point.
void TestRecordFormController::saveOrder_data()
{
    QTest::addColumn<bool>("checkPasses");
    QTest::addColumn<int>("answer");
    QTest::addColumn<qint64>("freeId");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("operation");

    // An answer of 0 means that none is queued, because the question must not come up. The form
    // stays in operation 1, with the row still pending.
    QTest::newRow("failed check asks nothing") << false << 0 << qint64(3) << QStringList{"check"} << 0 << 1;
    QTest::newRow("no takes no key") << true << int(vbNo) << qint64(3) << QStringList{"check"} << 1 << 1;
    // The question comes before the key is asked for, so it counts as 1 here. With key 0 neither
    // "key:" nor "write" may follow, and the form stays in the adding state.
    QTest::newRow("key 0 runs no operation")
        << true << int(vbYes) << qint64(0) << QStringList{"check", "freeId"} << 1 << 1;
    QTest::newRow("yes stores with the free key")
        << true << int(vbYes) << qint64(3)
        << QStringList{"check", "freeId", "key:3", "write", "op:Salva", "load"} << 1 << 0;
}

void TestRecordFormController::saveOrder()
{
    QFETCH(bool, checkPasses);
    QFETCH(int, answer);
    QFETCH(qint64, freeId);
    QFETCH(QStringList, log);
    QFETCH(int, questions);
    QFETCH(int, operation);

    Fixture f;
    f.startNew();
    f.hooks.checkPasses = checkPasses;
    f.backend.nextFreeId = freeId;
    // vbYes and vbNo are both different from 0, so 0 is free to mean no answer.
    if (answer) f.prompt.answers.push_back(answer);
    f.form.press(B::Salva);
    // Compares the whole log, order included. startNew() emptied it, so only the steps of this
    // save are in it.
    QCOMPARE(f.backend.log, log);
    QCOMPARE(f.prompt.shown.size(), questions);
    if (questions) QCOMPARE(f.prompt.shown[0].text, QStringLiteral("Confermi il salvataggio dei dati?"));
    QCOMPARE(int(f.form.operation()), operation);
    if (operation == 0) {
        // After a save the first row of the reloaded list is current.
        QCOMPARE(f.backend.current, 0);
        // The new row stands at the end although its key 3 is lower than 4: the list keeps its own
        // order and is not sorted by key.
        QVERIFY(f.backend.rows.last().key == 3);
    }
}

void TestRecordFormController::cancelAfterNewShowsRowBefore()
{
    Fixture f;
    // Two steps forward go from key 1 over 2 to 4. Starting away from the first row matters, since
    // a plain reload could also end on the first.
    f.form.press(B::Successivo);
    f.form.press(B::Successivo);
    QCOMPARE(f.backend.shownKey(), qint64(4));
    f.form.press(B::Nuovo);
    // With no current row in the backend, the return to key 4 has to come from what was remembered
    // when New was pressed.
    f.backend.current = -1; // the new, empty row is shown
    f.prompt.answers.push_back(vbYes);
    f.form.press(B::Annulla);
    QCOMPARE(f.prompt.shown.last().text,
             QStringLiteral("Confermi l'annullamento delle operazioni in corso?"));
    QCOMPARE(f.form.operation(), short(opBrowse));
    QCOMPARE(f.backend.shownKey(), qint64(4));
    QCOMPARE(f.hooks.status, 0);
    QVERIFY(!f.hooks.editing);
    QVERIFY(f.hooks.buttons[B::Nuovo]);
}

void TestRecordFormController::cancelAnsweredNoKeepsEditing()
{
    Fixture f;
    f.form.press(B::Modifica);
    f.prompt.answers.push_back(vbNo);
    f.form.press(B::Annulla);
    QCOMPARE(f.form.operation(), short(opEdit));
    // The answer No must stop the cancel before it reaches the backend: the row is still pending
    // and no "cancel" was logged.
    QVERIFY(f.backend.pending);
    QVERIFY(!f.backend.log.contains(QStringLiteral("cancel")));
}

void TestRecordFormController::deleteLastRowLeavesNewHelpClose()
{
    Fixture f;
    f.backend.rows = {{5, QStringLiteral("Solo")}};
    // A second init() loads the replaced list, so the form now shows the single row and Delete is
    // enabled.
    f.form.init();
    f.prompt.answers.push_back(vbYes);
    f.form.press(B::Elimina);
    QCOMPARE(f.prompt.shown.last().text, QStringLiteral("Confermi l'eliminazione del record corrente?"));
    QVERIFY(f.backend.rows.isEmpty());
    QCOMPARE(enabledList(f.hooks.buttons), QStringLiteral("Nuovo Aiuto Chiudi"));

    // Delete answered No removes nothing.
    Fixture g;
    // A second fixture starts with an empty log and three rows, so the empty log below proves that
    // the question is put before the backend is touched.
    g.prompt.answers.push_back(vbNo);
    g.form.press(B::Elimina);
    QCOMPARE(g.backend.rows.size(), 3);
    QVERIFY(g.backend.log.isEmpty());
}

// press() itself checks the enabled state, so a call that does not come from a click cannot get
// past a disabled button. Neither a question nor a backend step may result.
void TestRecordFormController::disabledButtonDoesNothing()
{
    Fixture f;
    f.form.press(B::Salva); // disabled in browsing
    f.form.press(B::Annulla);
    QVERIFY(f.backend.log.isEmpty());
    QVERIFY(f.prompt.shown.isEmpty());
    // In the adding state only cancel, save and help are on. Close, first, the finder and print
    // are tried because each would leave a trace in one of the three logs checked below.
    f.startNew();
    f.form.press(B::Chiudi);
    f.form.press(B::Primo);
    f.form.press(B::EXECodice);
    f.form.press(B::Stampa);
    QVERIFY(f.hooks.log.isEmpty());
    QVERIFY(f.backend.log.isEmpty());
    QVERIFY(f.hooks.print.log.isEmpty());
    f.form.press(B::Aiuto); // always available
    QCOMPARE(f.hooks.log, QStringList{QStringLiteral("help")});
}

void TestRecordFormController::navigation()
{
    Fixture f;
    f.form.press(B::Ultimo);
    f.form.press(B::Precedente);
    f.form.press(B::Primo);
    f.form.press(B::Successivo);
    // The number names the kind of move, not a distance: after last and previous the middle row is
    // shown, one step from the first, yet first logs -2.
    QCOMPARE(f.backend.log, (QStringList{"move:2", "move:-1", "move:-2", "move:1"}));
    f.form.press(B::Chiudi);
    f.form.press(B::EXECodice);
    // Both requests go to the hooks, not to the backend. The scripted "unload" does not end the
    // form, so the finder can still be pressed after it.
    QCOMPARE(f.hooks.log, (QStringList{"unload", "finder"}));
}

void TestRecordFormController::findWithPendingRow_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("operation");
    QTest::addColumn<qint64>("shown");
    // After No, key 1 is still shown and still being edited, and the find is dropped. After Yes,
    // the edit is cancelled first and then key 4 is found.
    QTest::newRow("no keeps the pending row") << int(vbNo) << 2 << qint64(1);
    QTest::newRow("yes cancels and finds") << int(vbYes) << 0 << qint64(4);
}

void TestRecordFormController::findWithPendingRow()
{
    QFETCH(int, answer);
    QFETCH(int, operation);
    QFETCH(qint64, shown);
    Fixture f;
    f.form.press(B::Modifica);
    f.prompt.answers.push_back(answer);
    f.form.fnCallFindRecord(4);
    // One question covers the whole call; the cancel made on the way to the find must not ask
    // again.
    QCOMPARE(f.prompt.shown.size(), 1);
    QCOMPARE(f.prompt.shown[0].text, QStringLiteral("Confermi l'annullamento delle operazioni in corso?"));
    QCOMPARE(int(f.form.operation()), operation);
    QCOMPARE(f.backend.pending, operation != 0);
    QCOMPARE(f.backend.shownKey(), shown);
    QCOMPARE(f.hooks.editing, operation != 0);
}

// Key 77 is not in the list. The form stays on key 2 and tells the user nothing.
void TestRecordFormController::findUnknownKeyKeepsRow()
{
    Fixture f;
    f.form.press(B::Successivo);
    f.form.fnCallFindRecord(77);
    QCOMPARE(f.backend.shownKey(), qint64(2));
    QVERIFY(f.prompt.shown.isEmpty());
}

void TestRecordFormController::refreshVariant()
{
    Fixture f;
    // With this set, the call refreshes the row shown instead of looking for the key passed: it
    // receives 0 and finds key 2. With a row pending it gives up silently, where the normal form
    // asks whether to cancel.
    f.form.setRefreshVariant(true);
    f.form.press(B::Successivo);
    f.form.fnCallFindRecord(0); // browsing: the row shown is found again
    QCOMPARE(f.backend.log.last(), QStringLiteral("find:2"));
    f.form.press(B::Modifica);
    f.backend.log.clear();
    f.form.fnCallFindRecord(0); // pending: returns at once, no question
    QVERIFY(f.prompt.shown.isEmpty());
    QVERIFY(f.backend.log.isEmpty());
    QCOMPARE(f.form.operation(), short(opEdit));
}

// Unlike the cancel button, a direct call asks no question. The pending row is dropped before the
// reload.
void TestRecordFormController::cancelUpdateDropsPendingAndReloads()
{
    Fixture f;
    f.form.press(B::Modifica);
    f.backend.log.clear();
    f.form.fnCancelUpdate();
    QCOMPARE(f.backend.log, (QStringList{"cancel", "load"}));
    QVERIFY(f.prompt.shown.isEmpty());
}

void TestRecordFormController::printWalksRowsAndRestoresShown_data()
{
    QTest::addColumn<bool>("designer");
    QTest::addColumn<int>("rows"); // PrintRows
    QTest::addColumn<QStringList>("printed");
    // The star marks the first row printed, not the row shown: key 3 is shown in every case, but
    // when all rows are printed the star is on key 7.
    QTest::newRow("preview") << false << int(PrintRows::All) << QStringList{"row:7*", "row:3", "row:9"};
    QTest::newRow("designer") << true << int(PrintRows::All) << QStringList{"row:7*", "row:3", "row:9"};
    QTest::newRow("the row shown") << false << int(PrintRows::Shown) << QStringList{"row:3*"};
    QTest::newRow("from the row shown")
        << false << int(PrintRows::FromShown) << QStringList{"row:3*", "row:9"};
}

void TestRecordFormController::printWalksRowsAndRestoresShown()
{
    QFETCH(bool, designer);
    QFETCH(int, rows);
    QFETCH(QStringList, printed);
    Fixture f;
    f.hooks.rowsToPrint = PrintRows(rows);
    // A filtered list: only the loaded rows are printed.
    f.backend.rows = {
        {7, QStringLiteral("Alfa")}, {3, QStringLiteral("Anice")}, {9, QStringLiteral("Arancio")}};
    // Loads the replaced rows; the step forward then shows key 3, the middle one. Keys 7, 3, 9 are
    // out of order on purpose of the check, since printing must follow the list and not the keys.
    f.form.init();
    f.form.press(B::Successivo);
    f.form.press(B::Stampa, designer);
    // The header comes once, before the rows, and the output is opened after the last row. The
    // flag given to press() changes only that final entry.
    QCOMPARE(f.hooks.print.log,
             QStringList{"header"} + printed +
                 QStringList{designer ? QStringLiteral("designer") : QStringLiteral("preview")});
    // Printing all rows moves through the list, so the form has to return to the row the user was
    // on.
    QCOMPARE(f.backend.shownKey(), qint64(3));
}

void TestRecordFormController::cardPrintsTheRecordShown()
{
    Fixture f;
    f.hooks.rowsToPrint = PrintRows::Shown;
    f.backend.rows = {{7, QStringLiteral("Alfa")}, {3, QStringLiteral("Anice")}};
    f.form.init();
    f.form.press(B::Successivo);
    // Forgets the load and the step forward, so that an entry found afterwards can come only from
    // printing.
    f.backend.log.clear();
    f.form.press(B::Stampa);
    QCOMPARE(f.hooks.print.log, (QStringList{"header", "row:3*", "preview"}));
    QCOMPARE(f.backend.log, QStringList{}); // no walk over the list, no find afterwards
}

// Gives key, modifiers, both native codes and platform name as plain values, so every platform's
// case can be checked on any machine.
void TestRecordFormController::shortcutTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<quint32>("virtualKey");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("button"); // -1 none

    const int cs = int(Qt::ControlModifier | Qt::ShiftModifier);
    const QString x = QStringLiteral("xcb");
    QTest::newRow("N new") << int(Qt::Key_N) << cs << 57u << 0x4eu << x << int(B::Nuovo);
    QTest::newRow("M edit") << int(Qt::Key_M) << cs << 58u << 0x4du << x << int(B::Modifica);
    QTest::newRow("A cancel") << int(Qt::Key_A) << cs << 38u << 0x41u << x << int(B::Annulla);
    QTest::newRow("S save") << int(Qt::Key_S) << cs << 39u << 0x53u << x << int(B::Salva);
    QTest::newRow("E delete") << int(Qt::Key_E) << cs << 26u << 0x45u << x << int(B::Elimina);
    QTest::newRow("P print") << int(Qt::Key_P) << cs << 33u << 0x50u << x << int(B::Stampa);
    QTest::newRow("C close") << int(Qt::Key_C) << cs << 54u << 0x43u << x << int(B::Chiudi);
    // The right modifiers are not enough: a letter without a button must give no result.
    QTest::newRow("H none") << int(Qt::Key_H) << cs << 43u << 0x48u << x << -1;
    // Italian layout on X11: Shift turns 7 8 9 0 into / ( ) =.
    QTest::newRow("it 7 first") << int(Qt::Key_Slash) << cs << 16u << 0x2fu << x << int(B::Primo);
    // Qt reports the character here, not the digit, so the key is known by its scan code: 16 to 19
    // are the keys 7, 8, 9 and 0.
    QTest::newRow("it 8 previous") << int(Qt::Key_ParenLeft) << cs << 17u << 0x28u << x << int(B::Precedente);
    QTest::newRow("it 9 next") << int(Qt::Key_ParenRight) << cs << 18u << 0x29u << x << int(B::Successivo);
    QTest::newRow("it 0 last") << int(Qt::Key_Equal) << cs << 19u << 0x3du << x << int(B::Ultimo);
    // Scan code 10 is the digit 1, as the digit table below shows, but no button belongs to it.
    QTest::newRow("it 1 none") << int(Qt::Key_Exclam) << cs << 10u << 0x21u << x << -1;
    QTest::newRow("wayland 7") << int(Qt::Key_Slash) << cs << 16u << 0x2fu << QStringLiteral("wayland")
                               << int(B::Primo);
    // US layout on X11: & * ( ).
    QTest::newRow("us 7 first") << int(Qt::Key_Ampersand) << cs << 16u << 0x26u << x << int(B::Primo);
    // A layout that reports the digit itself; Windows and macOS by their virtual keys.
    QTest::newRow("digit key") << int(Qt::Key_9) << cs << 0u << 0u << QStringLiteral("offscreen")
                               << int(B::Successivo);
    // The platform decides which code counts. Scan code 11 would be the digit 2 on X11; on Windows
    // the virtual key 0x30 is read instead and gives 0.
    QTest::newRow("windows 0") << int(Qt::Key_Equal) << cs << 11u << 0x30u << QStringLiteral("windows")
                               << int(B::Ultimo);
    QTest::newRow("cocoa 8") << int(Qt::Key_ParenLeft) << cs << 0u << 0x1cu << QStringLiteral("cocoa")
                             << int(B::Precedente);
    // Only exactly Ctrl+Shift.
    QTest::newRow("ctrl alt shift N")
        << int(Qt::Key_N) << int(cs | Qt::AltModifier) << 57u << 0x4eu << x << -1;
    QTest::newRow("ctrl N") << int(Qt::Key_N) << int(Qt::ControlModifier) << 57u << 0x6eu << x << -1;
    QTest::newRow("shift N") << int(Qt::Key_N) << int(Qt::ShiftModifier) << 57u << 0x4eu << x << -1;
    QTest::newRow("meta ctrl shift N")
        << int(Qt::Key_N) << int(cs | Qt::MetaModifier) << 57u << 0x4eu << x << -1;
    // The keypad modifier rules the key out, even though Qt reports Key_7 itself.
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(cs | Qt::KeypadModifier) << 79u << 0xffb7u << x << -1;
}

void TestRecordFormController::shortcutTable()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(quint32, scanCode);
    QFETCH(quint32, virtualKey);
    QFETCH(QString, platform);
    QFETCH(int, button);
    const auto got = fnShortcutButton(key, Qt::KeyboardModifiers(modifiers), scanCode, virtualKey, platform);
    // An empty result becomes -1, which cannot be mistaken for a button because the indexes start
    // at 0.
    QCOMPARE(got ? int(*got) : -1, button);
}

// The pages' shortcuts take the digits of the top row, whatever character Shift makes of them.
void TestRecordFormController::shortcutDigits_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<quint32>("virtualKey");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("digit"); // -1 none

    const int cs = int(Qt::ControlModifier | Qt::ShiftModifier);
    const QString x = QStringLiteral("xcb");
    QTest::newRow("digit key") << int(Qt::Key_3) << cs << 0u << 0u << QStringLiteral("offscreen") << 3;
    QTest::newRow("it 1") << int(Qt::Key_Exclam) << cs << 10u << 0x21u << x << 1;
    QTest::newRow("it 2") << int(Qt::Key_QuoteDbl) << cs << 11u << 0x22u << x << 2;
    QTest::newRow("it 5") << int(Qt::Key_Percent) << cs << 14u << 0x25u << x << 5;
    QTest::newRow("windows 4") << int(Qt::Key_Dollar) << cs << 5u << 0x34u << QStringLiteral("windows") << 4;
    QTest::newRow("cocoa 1") << int(Qt::Key_Exclam) << cs << 0u << 0x12u << QStringLiteral("cocoa") << 1;
    // The macOS codes do not run in step with the digits: 0x12 is 1, 0x17 is 5 and 0x1c is 8. They
    // cannot be worked out by subtracting a base, as 0x30 to 0x39 can on Windows.
    QTest::newRow("cocoa 5") << int(Qt::Key_Percent) << cs << 0u << 0x17u << QStringLiteral("cocoa") << 5;
    QTest::newRow("letter") << int(Qt::Key_Q) << cs << 24u << 0x51u << x << -1;
    // Both the key and the codes say 1, so it is the missing Shift that makes this fail.
    QTest::newRow("ctrl only") << int(Qt::Key_1) << int(Qt::ControlModifier) << 10u << 0x31u << x << -1;
    QTest::newRow("keypad 1") << int(Qt::Key_1) << int(cs | Qt::KeypadModifier) << 87u << 0xffb1u << x << -1;
}

void TestRecordFormController::shortcutDigits()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(quint32, scanCode);
    QFETCH(quint32, virtualKey);
    QFETCH(QString, platform);
    QFETCH(int, digit);
    // Returns a plain number, with -1 for none, because 0 is a valid digit.
    QCOMPARE(fnShortcutDigit(key, Qt::KeyboardModifiers(modifiers), scanCode, virtualKey, platform), digit);
}

void TestRecordFormController::shortcutFromKeyEvent()
{
    // A shortcut runs only an enabled button: Ctrl+Shift+N in the editing state does nothing.
    Fixture f;
    f.form.press(B::Modifica);
    // The event carries no native codes, which is enough here: a letter is recognised by its Qt
    // key.
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    const auto b = fnShortcutButton(ev);
    // Must hold before *b is used below. It also shows that the shortcut is recognised in any
    // state; refusing it is left to press().
    QVERIFY(b.has_value());
    f.backend.log.clear();
    f.form.press(*b);
    QVERIFY(f.backend.log.isEmpty());
    QCOMPARE(f.form.operation(), short(opEdit));
}

// Supplies main() and the application object. The moc file is included after it because a class
// with Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestRecordFormController)
#include "test_recordformcontroller.moc"
