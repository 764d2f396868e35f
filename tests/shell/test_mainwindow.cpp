// The main window: the command table against the user's rights, the one data window, exit, log-off,
// the one-time notice, the start windows and the navigation pane's double-click.
#include "CommandTable.h"
#include "Config.h"
#include "ItemKeys.h"
#include "Language.h"
#include "Platform.h"
#include "ProfileFile.h"
#include "RecordFinder.h"
#include "RecordingUrlOpener.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "ShellWindows.h"
#include "StartupSequence.h"
#include "T4Window.h"
#include "TestSupport.h"
#include "WindowManager.h"
#include "frmTView.h"
#include "mdiMain.h"

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <stdexcept>

namespace {
// The tests compare these texts whole with what the prompt recorded, so a changed word or
// punctuation mark in a message of the program fails them.
const QString kRefused = QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!");
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");
const QString kExitQuestion = QStringLiteral("Confermi l'uscita dall'applicazione?");
const QString kConfirm = QStringLiteral("Confermi l'operazione?");
const QString kCancelQuestion = QStringLiteral("Confermi l'annullamento delle operazioni in corso?");

// What the fake windows went through, by window name.
struct Trace
{
    QHash<QString, int> inits;
    QHash<QString, int> cancels;
    QHash<QString, int> refreshes;
    QList<qint64> found; // keys passed to the article window
    QStringList steps;   // members of the under-stock list, in the order they ran
    // Assigning a fresh Trace empties every member, also one added later.
    void clear() { *this = Trace{}; }
};
// Global because the windows are made by registered factories and may be destroyed before a test
// checks them: the counts must outlive the windows. init() empties it for each test.
Trace trace;

// Stands in for the modeless data windows. A non-zero operation means pending work, which is what
// makes the program ask the cancel question before it closes or replaces the window.
class FakeWindow : public QWidget, public T4Window, public RecordFinder
{
public:
    explicit FakeWindow(const QString& name, int operation = 0) : m_operation(operation)
    {
        // The object name is the key of the trace counters and what the tests compare with
        // frmCurrentChild(); the title is what the cancel question is expected to carry.
        setObjectName(name);
        setWindowTitle(name);
    }
    int Operation() const override { return m_operation; }
    void fnInit() override { ++trace.inits[objectName()]; }
    // Counts the cancel and drops the pending work, as a real window does when the user answers
    // Yes; a test that expects the edit to survive checks that this count stays 0.
    void fnCancelUpdate() override
    {
        ++trace.cancels[objectName()];
        m_operation = 0;
    }
    void fnCallFindRecord(qint64 lID) override { trace.found.append(lID); }
    // Lets a test pretend that the user is at work without any record behind it: the tests use 1
    // for a new row and 2 for an edit.
    void setOperation(int operation) { m_operation = operation; }

private:
    int m_operation;
};

// Stands in for the modal windows. It is closed again before the command returns, so its traces
// are the fnInit count here and the title that ScriptedPrompt records.
class FakeDialog : public QDialog, public T4Window
{
public:
    explicit FakeDialog(const QString& name)
    {
        setObjectName(name);
        setWindowTitle(name);
    }
    void fnInit() override { ++trace.inits[objectName()]; }
};

// The reminder window has a class of its own because it must be refreshed after it is loaded.
// Q_OBJECT with Q_INVOKABLE makes fnRefresh callable by name through the meta-object, without the
// caller knowing this class.
class FakeReminders : public QDialog, public T4Window
{
    Q_OBJECT
public:
    FakeReminders()
    {
        setObjectName(QStringLiteral("frmPromemoria"));
        setWindowTitle(QStringLiteral("frmPromemoria"));
    }
    void fnInit() override { ++trace.inits[objectName()]; }
    Q_INVOKABLE void fnRefresh() { ++trace.refreshes[objectName()]; }
};

// Fills its list only when asked: its fnInit leaves the list empty.
class FakeUnderStock : public QDialog, public T4Window
{
    Q_OBJECT
public:
    FakeUnderStock()
    {
        setObjectName(QStringLiteral("frmSottoscorta"));
        setWindowTitle(QStringLiteral("frmSottoscorta"));
    }
    // Appends a step instead of counting: the test needs the order of fnInit and fnSelectRecord,
    // which two counters could not show.
    void fnInit() override { trace.steps.append(QStringLiteral("fnInit")); }
    Q_INVOKABLE void fnSelectRecord() { trace.steps.append(QStringLiteral("fnSelectRecord")); }
};

// Its construction succeeds and its fnInit throws, so the command fails half way, when a window
// object already exists and has to be taken away again.
class FailingWindow : public QWidget, public T4Window
{
public:
    void fnInit() override { throw std::runtime_error("the window could not read its data"); }
};

// Rights of the session, as letters: L lettura, D documenti, P preferenze, U gestione utenti.
void grant(const QString& rights, const QString& user = QStringLiteral("Mario Rossi"))
{
    // Clears the former user first, then sets each of the four rights from its letter: "LD" gives
    // read and documents and withdraws preferences and user management, and an empty text gives
    // none of them.
    session().clearUser();
    // -1 is also what the login procedures of the log-off tests return for a user who got in,
    // against 0 for a login window that was closed.
    session().bLoginOK = -1;
    session().sNominativo = user;
    session().bLettura = rights.contains(QLatin1Char('L'));
    session().bDocumenti = rights.contains(QLatin1Char('D'));
    session().bPreferenze = rights.contains(QLatin1Char('P'));
    session().bGestioneUtenti = rights.contains(QLatin1Char('U'));
}

// Objects handed to deleteLater() go only when their deferred-delete events are handled, and no
// event loop runs between the steps of a test. The null receiver delivers those events for all
// objects, so that counts of open windows afterwards leave out the closed ones.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records the addresses handed to the desktop instead of opening them.
const QStringList kModelessWindows = {"frmAnagrafiche",     "frmDocFiscali",    "frmArticoli",
                                      "frmAgenda",          "frmGestioneCassa", "frmGestioneUtenti",
                                      "frmAnagraficaDitta", "frmWebBrowser",    "frmStatistiche"};
// Used twice: initTestCase registers these names as dialogs, and commandNeedsRights looks here to
// know whether to script a dialog and where to look for the opened window.
const QStringList kModalWindows = {"frmCaricoScarico", "frmPreferenzeGenerali", "frmAboutBox"};
} // namespace

// Each test runs on a fresh program folder, prompt and main window, with all four rights granted.
// A test queues its answers before it triggers a command, since the questions are asked and
// answered inside that call, and then reads what the prompt showed and what the fake windows
// traced.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // The factories are registered once for the whole run; only the windows they make belong to a
    // single test. Each lambda holds its own copy of the name, so one line of code serves all the
    // names of a list.
    void initTestCase()
    {
        registerShellWindows();
        for (const QString& name : kModelessWindows)
            registerWindow(name, [name] { return new FakeWindow(name); });
        for (const QString& name : kModalWindows)
            registerWindow(name, [name] { return new FakeDialog(name); });
        registerWindow(QStringLiteral("frmPromemoria"), [] { return new FakeReminders; });
        registerWindow(QStringLiteral("frmOperazioniMagazzino"), [] { return new FailingWindow; });
        // The tools of windows that have no factory are expected to be disabled, so a name added
        // here can change what toolsOfMissingWindowsDisabled finds.
        registerWindow(QStringLiteral("frmSottoscorta"), [] { return new FakeUnderStock; });
    }

    void init()
    {
        // The folder comes first, since the steps after it work on the program's files and
        // settings, and the prompt before the main window, so that no message can reach a real
        // dialog.
        m_folder = std::make_unique<TestProgramFolder>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        fnResetLanguage();
        trace.clear();
        // Rights are in place before the main window is built; a test that needs fewer calls
        // grant() again, which works because rights are looked up when a command is triggered.
        grant(QStringLiteral("LDPU"));
        m_main = std::make_unique<mdiMain>();
        m_main->fnInit();
        m_main->show();
    }

    // Takes down in the reverse order of init(): the open windows and their deferred deletes go
    // while the main window still exists, then the main window while the prompt is still there to
    // answer, and the folder last.
    void cleanup()
    {
        fnCloseAllForms();
        flushDeletes();
        m_main.reset();
        m_prompt.reset();
        m_folder.reset();
    }

    // One row for each tool and set of rights. The documents rows show that two rights are needed
    // together: "LD" opens the window, "LPU" lacks D and "D" lacks L, and both are refused.
    void commandNeedsRights_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("fromToolBar");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("opens");

        QTest::newRow("archive with read right") << "mnuARAnagrafiche" << false << "L"
                                                 << "frmAnagrafiche" << true;
        QTest::newRow("archive without read right") << "mnuARAnagrafiche" << false << "DPU"
                                                    << "frmAnagrafiche" << false;
        QTest::newRow("documents, menu, both rights") << "mnuARDocFiscali" << false << "LD"
                                                      << "frmDocFiscali" << true;
        QTest::newRow("documents, menu, no documents right") << "mnuARDocFiscali" << false << "LPU"
                                                             << "frmDocFiscali" << false;
        QTest::newRow("documents, tool bar, no documents right") << "mnuARDocFiscali" << true << "LPU"
                                                                 << "frmDocFiscali" << false;
        QTest::newRow("documents, tool bar, no read right") << "mnuARDocFiscali" << true << "D"
                                                            << "frmDocFiscali" << false;
        QTest::newRow("till needs documents") << "mnuTLCassa" << true << "L"
                                              << "frmGestioneCassa" << false;
        QTest::newRow("chart needs documents") << "mnuTLStatistiche" << false << "L"
                                               << "frmStatistiche" << false;
        QTest::newRow("chart with both rights") << "mnuTLStatistiche" << true << "LD"
                                                << "frmStatistiche" << true;
        QTest::newRow("users with both rights") << "mnuPFUtenti" << false << "LU"
                                                << "frmGestioneUtenti" << true;
        QTest::newRow("users without user right") << "mnuPFUtenti" << false << "LDP"
                                                  << "frmGestioneUtenti" << false;
        QTest::newRow("company record without preferences") << "mnuPFAnagrafica" << false << "LDU"
                                                            << "frmAnagraficaDitta" << false;
        // Only P is granted here, so the row would fail if the tool also asked for the read right
        // as the company record and the archives do.
        QTest::newRow("general preferences need no read right") << "mnuPFGenerali" << false << "P"
                                                                << "frmPreferenzeGenerali" << true;
        QTest::newRow("general preferences without preferences") << "mnuPFGenerali" << false << "LDU"
                                                                 << "frmPreferenzeGenerali" << false;
        QTest::newRow("stock posting, modal") << "mnuMGCaricoScarico" << true << "L"
                                              << "frmCaricoScarico" << true;
        QTest::newRow("stock posting without read right") << "mnuMGCaricoScarico" << false << ""
                                                          << "frmCaricoScarico" << false;
        // An empty set of rights: this row and the next hold the tools that must open for a user
        // who may do nothing else.
        QTest::newRow("web browser needs no right") << "mnuTLWebBrowser" << true << ""
                                                    << "frmWebBrowser" << true;
        QTest::newRow("about box needs no right") << "mnuHLAbout" << false << ""
                                                  << "frmAboutBox" << true;
    }

    // Every missing right refuses with one message and opens nothing; granted rights open the window,
    // from the menu and from the tool bar alike.
    void commandNeedsRights()
    {
        QFETCH(QString, tool);
        QFETCH(bool, fromToolBar);
        QFETCH(QString, rights);
        QFETCH(QString, window);
        QFETCH(bool, opens);
        grant(rights);
        const bool modal = kModalWindows.contains(window);
        // A modal window runs inside trigger(), so its answer must be queued beforehand. It is
        // queued only when the window should open; a refused command has nothing to use it up.
        if (modal && opens) m_prompt->dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); });

        QAction* action = fromToolBar ? m_main->toolBarAction(tool) : m_main->menuAction(tool);
        QVERIFY(action);
        // A missing right does not grey the tool out: the action stays enabled and the refusal
        // comes as a message when it is triggered.
        QVERIFY(action->isEnabled());
        action->trigger();

        if (opens) {
            QVERIFY(m_prompt->shown.isEmpty());
            QCOMPARE(trace.inits.value(window), 1);
            // The modal window is already closed when trigger() returns, so the recorded title
            // proves that it was shown; a modeless one is still there as the current child.
            if (modal)
                QCOMPARE(m_prompt->dialogTitles, QStringList{window});
            else
                QCOMPARE(frmCurrentChild()->objectName(), window);
        } else {
            QCOMPARE(m_prompt->shown.size(), 1);
            QCOMPARE(m_prompt->shown.first().text, kRefused);
            QCOMPARE(m_prompt->shown.first().icon, MsgIcon::Critical);
            // The refusal must come before any window is built: neither an fnInit nor a loaded
            // form may be left behind by it.
            QCOMPARE(trace.inits.value(window), 0);
            QVERIFY(!fnIsFormLoaded(window));
            QVERIFY(m_prompt->dialogTitles.isEmpty());
        }
    }

    // A refusal leaves the data window that is open as it was, edit included.
    void refusalKeepsCurrentWindow()
    {
        m_main->fnToolClick(QStringLiteral("mnuARAnagrafiche"));
        auto* parties = dynamic_cast<FakeWindow*>(frmCurrentChild());
        QVERIFY(parties);
        parties->setOperation(2);
        // The window was opened with the full rights of init(); only now is the documents right
        // withdrawn, so the next command is refused while an edit is pending.
        grant(QStringLiteral("L"));

        m_main->toolBarAction(QStringLiteral("mnuARDocFiscali"))->trigger();

        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown.first().text, kRefused);
        // Compares the pointers: the same window object must still be current, not a new one of
        // the same name.
        QCOMPARE(frmCurrentChild(), parties);
        QCOMPARE(parties->Operation(), 2);
        QCOMPARE(trace.cancels.value(QStringLiteral("frmAnagrafiche")), 0);
    }

    // The tool of the window already open brings it forward without the cancel question or a new fnInit;
    // another window asks first, and No keeps the edit.
    void oneDataWindowAtATime()
    {
        m_main->fnToolClick(QStringLiteral("mnuMGArticoli"));
        auto* articles = dynamic_cast<FakeWindow*>(frmCurrentChild());
        QVERIFY(articles);
        articles->setOperation(2);

        // The window has an edit pending, yet no answer is queued: asking for the window that is
        // already open must not lead to any question.
        m_main->menuAction(QStringLiteral("mnuMGArticoli"))->trigger();
        QVERIFY(m_prompt->shown.isEmpty());
        // Still the one fnInit of the first opening; a second would reload the window and lose
        // what the user was typing.
        QCOMPARE(trace.inits.value(QStringLiteral("frmArticoli")), 1);
        QCOMPARE(m_main->workArea()->subWindowList().size(), 1);
        QVERIFY(m_main->workArea()->subWindowList().first()->isMaximized());

        m_prompt->answers.push_back(vbNo);
        m_main->fnToolClick(QStringLiteral("mnuTLAgenda"));
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown.first().text, kCancelQuestion);
        QCOMPARE(frmCurrentChild(), articles);
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmAgenda")));

        // The No before left operation 2 in place, so the same command asks again and this time
        // may replace the window.
        m_prompt->answers.push_back(vbYes);
        m_main->fnToolClick(QStringLiteral("mnuTLAgenda"));
        // The replaced window may still be waiting for its deferred delete; without this it could
        // be counted among the sub-windows below.
        flushDeletes();
        // One cancel after two questions: the No must not have called fnCancelUpdate.
        QCOMPARE(trace.cancels.value(QStringLiteral("frmArticoli")), 1);
        QCOMPARE(frmCurrentChild()->objectName(), QStringLiteral("frmAgenda"));
        QCOMPARE(m_main->workArea()->subWindowList().size(), 1);
    }

    // The working window has no close box or system menu of its own; a close by the work area asks the
    // cancel question while work is pending, and No keeps the window with its edit.
    void workAreaCloseAsksFirst_data()
    {
        // "asked" says whether the cancel question is expected, "stays" whether the window is
        // still open afterwards. Operation 0 closes without a question, so the answer of that row
        // is never queued.
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("stays");
        QTest::newRow("browsing") << 0 << int(vbYes) << false << false;
        QTest::newRow("editing, No") << 2 << int(vbNo) << true << true;
        QTest::newRow("new row, Yes") << 1 << int(vbYes) << true << false;
    }
    void workAreaCloseAsksFirst()
    {
        QFETCH(int, operation);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, stays);
        m_main->fnToolClick(QStringLiteral("mnuMGArticoli"));
        auto* articles = dynamic_cast<FakeWindow*>(frmCurrentChild());
        QVERIFY(articles);
        articles->setOperation(operation);
        // value(0) gives a null pointer for an empty list, which the next check reports, where
        // first() would not be allowed.
        QMdiSubWindow* sub = m_main->workArea()->subWindowList().value(0);
        QVERIFY(sub);
        // None of these hints may be set: without the parentheses around the three flags, & would
        // bind to the first one alone.
        QVERIFY(!(sub->windowFlags() &
                  (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)));

        if (asked) m_prompt->answers.push_back(answer);
        sub->close();
        flushDeletes();
        QCOMPARE(m_prompt->shown.size(), asked ? 1 : 0);
        if (asked) QCOMPARE(m_prompt->shown.first().text, kCancelQuestion);
        QCOMPARE(fnIsFormLoaded(QStringLiteral("frmArticoli")), stays);
        QCOMPARE(m_main->workArea()->subWindowList().size(), stays ? 1 : 0);
        // The window may be read only when it stayed; in the other rows it has been deleted and
        // the pointer is dead.
        if (stays) QCOMPARE(articles->Operation(), operation);
        // The condition groups as (operation && !stays). So "browsing" expects 0, "editing, No"
        // expects 0 because the window stays, and "new row, Yes" expects 1.
        QCOMPARE(trace.cancels.value(QStringLiteral("frmArticoli")), operation && !stays ? 1 : 0);
    }

    // The under-stock list opened from the menu lists the catalogue's articles under their minimum: it is
    // filled after its fnInit and before it shows, and unloaded when it closes.
    void underStockListIsFilledBeforeItShows()
    {
        QStringList stepsWhenShown;
        // The handler runs at the moment the dialog is shown, so the copy it takes holds just the
        // steps done before that; reading the trace after the command could not tell filling
        // before from filling after.
        m_prompt->dialogs.push_back([&stepsWhenShown](QDialog*) {
            stepsWhenShown = trace.steps;
            return int(QDialog::Accepted);
        });
        m_main->toolBarAction(QStringLiteral("mnuMGSottoscorta"))->trigger();
        QCOMPARE(m_prompt->dialogTitles, QStringList{QStringLiteral("frmSottoscorta")});
        QCOMPARE(stepsWhenShown, QStringList({QStringLiteral("fnInit"), QStringLiteral("fnSelectRecord")}));
        // Still two steps once the dialog has closed: the list is not filled a second time.
        QCOMPARE(trace.steps.size(), 2);
        QVERIFY(m_prompt->shown.isEmpty());
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmSottoscorta")));
    }

    // A command that fails on the way is reported, never passed over in silence.
    void failingCommandIsReported()
    {
        m_main->fnToolClick(QStringLiteral("mnuMGOperazioni"));
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown.first().text, kNotDone);
        // The window that threw in fnInit must be gone from all three places: the loaded forms,
        // the current child and the work area.
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmOperazioniMagazzino")));
        QVERIFY(!frmCurrentChild());
        QVERIFY(m_main->workArea()->subWindowList().isEmpty());
    }

    // The last row repeats the first tool without installing the pages, so the same command is
    // seen both opening a page and reporting a missing one.
    void helpPages_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("installed");
        QTest::newRow("contents") << "mnuHLSommario"
                                  << "HELP/INDEX.HTML" << true;
        QTest::newRow("main window guide") << "mnuHLGuida"
                                           << "HELP/finestra_principale.html" << true;
        QTest::newRow("contents missing") << "mnuHLSommario"
                                          << "HELP/INDEX.HTML" << false;
    }

    // The shipped pages open from the program folder, whatever the user's rights; a missing page is
    // reported.
    void helpPages()
    {
        QFETCH(QString, tool);
        QFETCH(QString, page);
        QFETCH(bool, installed);
        // Each test has a new program folder, so leaving this out is enough to have no help pages
        // in it.
        if (installed) m_folder->installResources();
        grant(QString());
        // Must exist before the command is triggered, as it takes the place of the desktop while
        // it lives.
        RecordingUrlOpener opener;
        m_main->menuAction(tool)->trigger();

        if (installed) {
            QVERIFY(m_prompt->shown.isEmpty());
            QCOMPARE(opener.opened.size(), 1);
            // A path the system opener can find: the page itself, not a name that merely compares equal.
            QVERIFY(QFileInfo(opener.opened.first().toLocalFile()).isFile());
            // Canonical paths resolve links, so a temporary folder reached by two routes still
            // compares equal. They are empty for a file that does not exist, and two missing files
            // would match: the isFile() check above rules that out.
            QCOMPARE(QFileInfo(opener.opened.first().toLocalFile()).canonicalFilePath(),
                     QFileInfo(m_folder->file(page)).canonicalFilePath());
        } else {
            QVERIFY(opener.opened.isEmpty());
            QCOMPARE(m_prompt->shown.size(), 1);
            QCOMPARE(m_prompt->shown.first().text, kNotDone);
        }
    }

    // Windows missing from this build leave their tools disabled; the online update stays hidden.
    void toolsOfMissingWindowsDisabled()
    {
        // These tools have no window among the factories of initTestCase. The checks after them
        // give the contrast: a tool whose window is registered, and the exit command, stay
        // enabled.
        for (const char* tool : {"mnuTLEMailer", "mnuARBanche", "mnuMGCarScarDaOrdine"}) {
            // The tool's name is the failure message, since the loop would otherwise not tell
            // which one failed.
            QVERIFY2(!m_main->menuAction(QString::fromLatin1(tool))->isEnabled(), tool);
        }
        QVERIFY(!m_main->toolBarAction(QStringLiteral("mnuTLEMailer"))->isEnabled());
        QVERIFY(m_main->menuAction(QStringLiteral("mnuARAnagrafiche"))->isEnabled());
        QVERIFY(m_main->menuAction(QStringLiteral("mnuFLEsci"))->isEnabled());
        QVERIFY(!m_main->menuAction(QStringLiteral("mnuHLLiveUpdate"))->isVisible());
    }

    // The exit question, then the cancel question of the window with pending work: a No to either keeps
    // the program open and the edit pending.
    void exitPath_data()
    {
        // The list holds the answers in the order of the questions: first the exit question, then
        // the cancel question. Its length is also the number of questions expected, so a No to the
        // first must prevent the second.
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("No keeps everything") << QList<int>{vbNo};
        QTest::newRow("Yes, then No to the cancel question keeps the edit") << QList<int>{vbYes, vbNo};
        QTest::newRow("Yes to both drops the edit and ends") << QList<int>{vbYes, vbYes};
    }

    void exitPath()
    {
        QFETCH(QList<int>, answers);
        m_main->fnToolClick(QStringLiteral("mnuARAnagrafiche"));
        auto* parties = dynamic_cast<FakeWindow*>(frmCurrentChild());
        parties->setOperation(1);
        // A second open window beside the data window: it shows whether a refused exit leaves
        // everything open and an accepted one closes everything.
        m_main->fnLoadReminders();
        QVERIFY(fnIsFormLoaded(QStringLiteral("frmPromemoria")));

        m_prompt->answers.assign(answers.begin(), answers.end());
        m_main->menuAction(QStringLiteral("mnuFLEsci"))->trigger();

        QCOMPARE(m_prompt->shown.size(), answers.size());
        QCOMPARE(m_prompt->shown.first().text, kExitQuestion);
        if (answers.size() > 1) {
            QCOMPARE(m_prompt->shown.at(1).text, kCancelQuestion);
            // The cancel question carries the title of the window whose work would be lost, not
            // that of the main window.
            QCOMPARE(m_prompt->shown.at(1).title, QStringLiteral("frmAnagrafiche"));
        }
        // A single No anywhere in the list stops the exit, with the same outcome for {No} and
        // {Yes, No}: the window, its edit and the reminders are as before, and no cancel has run.
        if (answers.contains(vbNo)) {
            QVERIFY(m_main->isVisible());
            QVERIFY(!m_main->isEnding());
            QCOMPARE(frmCurrentChild(), parties);
            QCOMPARE(parties->Operation(), 1);
            QCOMPARE(trace.cancels.value(QStringLiteral("frmAnagrafiche")), 0);
            QVERIFY(fnIsFormLoaded(QStringLiteral("frmPromemoria")));
        } else {
            // From here the data window may be destroyed, so this branch asks the trace and the
            // form list and does not touch the pointer.
            QVERIFY(!m_main->isVisible());
            QVERIFY(m_main->isEnding());
            QCOMPARE(trace.cancels.value(QStringLiteral("frmAnagrafiche")), 1);
            QVERIFY(!frmCurrentChild());
            QVERIFY(!fnIsFormLoaded(QStringLiteral("frmPromemoria")));
        }
    }

    // Log-off: the question titled with the tool's caption, the cancel question of the window being
    // edited, every window closed, then the new user in the status bar and the reminder window reloaded for
    // them.
    void logOffToNewUser()
    {
        m_main->fnToolClick(QStringLiteral("mnuMGArticoli"));
        dynamic_cast<FakeWindow*>(frmCurrentChild())->setOperation(2);
        m_main->fnLoadReminders();
        QCOMPARE(m_main->statusText(), QStringLiteral("Operatore : Mario Rossi"));

        int logins = 0;
        // Starts as true, so the check below fails both when the reminders are still open at the
        // login and when the login procedure never runs.
        bool remindersOpenAtLogin = true;
        // The procedure takes the place of the login window and runs inside the log-off command.
        // It changes the session to the new user itself, before it returns -1 for a login that
        // succeeded.
        m_main->setLoginProcedure([&] {
            ++logins;
            remindersOpenAtLogin = fnIsFormLoaded(QStringLiteral("frmPromemoria"));
            grant(QStringLiteral("L"), QStringLiteral("Anna Bianchi"));
            return -1;
        });
        // The first Yes confirms the log-off, the second drops the edit of the article window.
        m_prompt->answers = {vbYes, vbYes};
        m_main->toolBarAction(QStringLiteral("mnuFLDisconnetti"))->trigger();

        QCOMPARE(m_prompt->shown.size(), 2);
        QCOMPARE(m_prompt->shown.first().text, kConfirm);
        // The title is the bare caption of the tool that was triggered, here the tool-bar one.
        QCOMPARE(m_prompt->shown.first().title, QStringLiteral("Disconnetti"));
        QCOMPARE(m_prompt->shown.at(1).text, kCancelQuestion);
        QCOMPARE(logins, 1);
        QVERIFY(!remindersOpenAtLogin);
        QCOMPARE(trace.cancels.value(QStringLiteral("frmArticoli")), 1);
        QVERIFY(!frmCurrentChild());
        QCOMPARE(m_main->statusText(), QStringLiteral("Operatore : Anna Bianchi"));
        QVERIFY(fnIsFormLoaded(QStringLiteral("frmPromemoria")));
        // One fnInit for the reminders of Mario Rossi and one for those of Anna Bianchi: the
        // window is closed and loaded again, not kept with the former user's data. The refresh
        // count follows the same sum.
        QCOMPARE(trace.inits.value(QStringLiteral("frmPromemoria")), 2);
        QCOMPARE(trace.refreshes.value(QStringLiteral("frmPromemoria")), 2);
    }

    // Closing the login window leads to the exit question; No there shows the login again.
    void logOffLoginClosedThenNo()
    {
        // The results of two logins in turn: 0 for a window that was closed, then -1 for a user
        // who got in. The run is: Yes to the log-off, login closed, No to the exit question, login
        // again.
        std::deque<int> results = {0, -1};
        int logins = 0;
        m_main->setLoginProcedure([&] {
            ++logins;
            const int r = results.front();
            results.pop_front();
            // The session changes only with the login that succeeds, so the status bar checked
            // below can only come from the second one.
            if (r == -1) grant(QStringLiteral("L"), QStringLiteral("Anna Bianchi"));
            return r;
        });
        m_prompt->answers = {vbYes, vbNo};
        // The caption is passed with its menu accelerator mark; the title checked below must have
        // lost the "&".
        m_main->fnLogOff(QStringLiteral("&Disconnetti"));

        QCOMPARE(logins, 2);
        // Two questions only: no data window is open, so the cancel question does not come between
        // the confirmation and the exit question.
        QCOMPARE(m_prompt->shown.size(), 2);
        QCOMPARE(m_prompt->shown.at(0).title, QStringLiteral("Disconnetti"));
        QCOMPARE(m_prompt->shown.at(1).text, kExitQuestion);
        QVERIFY(m_main->isVisible());
        QCOMPARE(m_main->statusText(), QStringLiteral("Operatore : Anna Bianchi"));
    }

    // The same closed login as in the test above with Yes to the exit question: the login is not
    // shown again and the program ends.
    void logOffLoginClosedThenYes()
    {
        int logins = 0;
        m_main->setLoginProcedure([&] {
            ++logins;
            return 0;
        });
        m_prompt->answers = {vbYes, vbYes};
        m_main->fnLogOff(QStringLiteral("Disconnetti"));
        QCOMPARE(logins, 1);
        QVERIFY(m_main->isEnding());
        QVERIFY(!m_main->isVisible());
    }

    // No to the cancel question keeps the user logged in and the edit pending.
    void logOffKeepsAPendingEditOnNo()
    {
        m_main->fnToolClick(QStringLiteral("mnuMGArticoli"));
        auto* articles = dynamic_cast<FakeWindow*>(frmCurrentChild());
        articles->setOperation(2);
        int logins = 0;
        m_main->setLoginProcedure([&] {
            ++logins;
            return -1;
        });
        // Yes to the log-off, No to giving up the edit: the second answer overrules the first.
        m_prompt->answers = {vbYes, vbNo};
        m_main->fnLogOff(QStringLiteral("Disconnetti"));
        QCOMPARE(m_prompt->shown.size(), 2);
        QCOMPARE(m_prompt->shown.at(1).text, kCancelQuestion);
        // The cancel question must come before the login, otherwise a new user could already be in
        // the session when the log-off is called off.
        QCOMPARE(logins, 0);
        QCOMPARE(frmCurrentChild(), articles);
        QCOMPARE(articles->Operation(), 2);
        QCOMPARE(trace.cancels.value(QStringLiteral("frmArticoli")), 0);
    }

    // No to the first question stops at once: no login, and the data window stays open.
    void logOffAnsweredNo()
    {
        m_main->fnToolClick(QStringLiteral("mnuARAnagrafiche"));
        int logins = 0;
        m_main->setLoginProcedure([&] {
            ++logins;
            return -1;
        });
        m_prompt->answers.push_back(vbNo);
        m_main->fnLogOff(QStringLiteral("Disconnetti"));
        QCOMPARE(logins, 0);
        QCOMPARE(frmCurrentChild()->objectName(), QStringLiteral("frmAnagrafiche"));
    }

    // The notice comes when the setting is missing, 0 or not a number; any other number given
    // here, 1 or 7, keeps it away. No stores 1, while Yes writes nothing: a missing setting stays
    // missing and a 0 stays 0, so the notice comes again at the next start.
    void upgradeNotice_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: no settings file
        QTest::addColumn<int>("answer");          // 0: no notice expected
        QTest::addColumn<QString>("stored");

        QTest::newRow("first start, No") << QByteArray() << int(vbNo) << "1";
        QTest::newRow("first start, Yes") << QByteArray() << int(vbYes) << "";
        QTest::newRow("0, No") << QByteArray("[UPG]\nUpg01=0\n") << int(vbNo) << "1";
        QTest::newRow("0, Yes") << QByteArray("[UPG]\nUpg01=0\n") << int(vbYes) << "0";
        QTest::newRow("1") << QByteArray("[UPG]\nUpg01=1\n") << 0 << "1";
        // Nothing is asked and the 7 stays as it is, so the setting is not tidied to 1.
        QTest::newRow("other number") << QByteArray("[UPG]\nUpg01=7\n") << 0 << "7";
        QTest::newRow("not a number, No") << QByteArray("[UPG]\nUpg01=sì\n") << int(vbNo) << "1";
    }

    void upgradeNotice()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        // The settings file must be in the folder before the notice reads it; the rows without
        // content leave it out to act as a first start.
        if (!settings.isEmpty()) m_folder->writeFile(QStringLiteral("Tavendo4.ini"), settings);
        if (answer) m_prompt->answers.push_back(answer);

        StartupSequence::fnUpgradeNotice();

        if (answer) {
            QCOMPARE(m_prompt->shown.size(), 1);
            const auto& notice = m_prompt->shown.first();
            QCOMPARE(notice.title, QStringLiteral("Attenzione!"));
            QCOMPARE(notice.icon, MsgIcon::Exclamation);
            QCOMPARE(notice.buttons, MsgButtons::YesNo);
            // The whole text is compared, with its "\r\n" pairs and the space before the last
            // sentence, so these belong to what must be kept.
            QCOMPARE(
                notice.text,
                QStringLiteral("La funzione di gestione manuale dei numeratori relativi ai documenti fiscali "
                               "è stata riscritta e completamente automatizzata! Non è più necessario, "
                               "infatti, specificare manualmente il numero progressivo di ogni documento "
                               "fiscale, il programma proporrà automaticamente il numero progressivo per "
                               "l'anno in corso.\r\n\r\n Desiderate visualizzare nuovamente questo "
                               "messaggio all'avvio?"));
        } else {
            QVERIFY(m_prompt->shown.isEmpty());
        }
        // The default is an empty text, so "stored" is empty exactly when the setting is missing
        // or has no value.
        QCOMPARE(fnReadINI(QStringLiteral("UPG"), QStringLiteral("Upg01"), QString(), config().sIniFile),
                 stored);
    }

    // With both windows asked for, the documents open after the diary and take its place, so one
    // window is left. Without the documents right that second step does nothing, and the diary
    // stays.
    void startWindows_data()
    {
        QTest::addColumn<bool>("agenda");
        QTest::addColumn<bool>("documents");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("opened"); // the data window left open; empty for none

        QTest::newRow("diary") << true << false << "L"
                               << "frmAgenda";
        QTest::newRow("diary without read right") << true << false << "DPU"
                                                  << "";
        QTest::newRow("both: documents replace the diary") << true << true << "LD"
                                                           << "frmDocFiscali";
        QTest::newRow("documents without documents right") << true << true << "L"
                                                           << "frmAgenda";
        QTest::newRow("documents alone without documents right") << false << true << "LPU"
                                                                 << "";
        QTest::newRow("neither asked") << false << false << "LDPU"
                                       << "";
    }

    // Start windows open only with the rights their tools ask for, and never with a message.
    void startWindows()
    {
        QFETCH(bool, agenda);
        QFETCH(bool, documents);
        QFETCH(QString, rights);
        QFETCH(QString, opened);
        // Both settings are written in each row, so none depends on what the configuration held
        // before.
        config().bAvvioAgenda = agenda;
        config().bAvvioDocFiscali = documents;
        grant(rights);

        StartupSequence::fnOpenStartWindows();
        // When both windows opened, the replaced diary may still await its deferred delete and
        // would raise the count below to 2.
        flushDeletes();

        QVERIFY(m_prompt->shown.isEmpty());
        // Some rows leave no window open, so the current child can be null and then counts as an
        // empty name.
        QCOMPARE(frmCurrentChild() ? frmCurrentChild()->objectName() : QString(), opened);
        QCOMPARE(m_main->workArea()->subWindowList().size(), opened.isEmpty() ? 0 : 1);
    }

    // The whole start-up after the login: the main window shows with the pane docked, the start
    // window open and the reminder window loaded and refreshed for the user.
    void startUpSequence()
    {
        // Drops the main window made by init(), because fnRun builds one itself and hands it over
        // to be kept and cleaned up as the usual one.
        m_main.reset();
        // The stored 1 keeps the one-time notice away: no answer is queued for it, and the test
        // expects no message at all.
        m_folder->writeFile(QStringLiteral("Tavendo4.ini"), "[UPG]\nUpg01=1\n");
        config().bAvvioAgenda = true;
        config().bAvvioDocFiscali = false;

        m_main = StartupSequence::fnRun(0);

        QVERIFY(m_main->isVisible());
        // Frame and status bar within the part of the screen that panels leave free.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(m_main->frameGeometry()));
        QVERIFY(m_prompt->shown.isEmpty());
        auto* pane = qobject_cast<frmTView*>(m_main->paneDock()->widget());
        QVERIFY(pane);
        // The pane can be neither closed nor torn off by the user, so both features must be
        // missing.
        QVERIFY(!(m_main->paneDock()->features() &
                  (QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable)));
        QCOMPARE(m_main->dockWidgetArea(m_main->paneDock()), Qt::LeftDockWidgetArea);
        QCOMPARE(frmCurrentChild()->objectName(), QStringLiteral("frmAgenda"));
        QCOMPARE(trace.refreshes.value(QStringLiteral("frmPromemoria")), 1);
        QCOMPARE(m_main->statusText(), QStringLiteral("Operatore : Mario Rossi"));

        // Closing all windows keeps the pane.
        fnCloseAllForms(m_main.get());
        flushDeletes();
        // The same pane object as before, still in its dock and still counted as loaded, although
        // all the other windows were told to close.
        QCOMPARE(m_main->paneDock()->widget(), pane);
        QVERIFY(fnIsFormLoaded(pane));
    }

    // Only a double-click on an article, with the article window open, passes a key on. A group
    // node, empty space or a closed article window must lead to no call, which "found" writes as
    // 0.
    void paneDoubleClick_data()
    {
        QTest::addColumn<bool>("articlesOpen");
        QTest::addColumn<QString>("select"); // node text to select; empty: none
        QTest::addColumn<qint64>("found");   // 0: no call

        QTest::newRow("article node") << true << "Bullone" << qint64(42);
        QTest::newRow("another article") << true << "1-Tassello" << qint64(7);
        QTest::newRow("group node") << true << "B" << qint64(0);
        QTest::newRow("no selection") << true << "" << qint64(0);
        QTest::newRow("article window closed") << false << "Bullone" << qint64(0);
    }

    // Uses a pane of its own, outside the main window's dock, with nodes of known keys; the result
    // is read from the trace of the fake article window.
    void paneDoubleClick()
    {
        QFETCH(bool, articlesOpen);
        QFETCH(QString, select);
        QFETCH(qint64, found);
        frmTView pane;
        // The height leaves free space under the four nodes, which the row without a selection
        // needs for its click near the bottom edge.
        pane.resize(213, 400);
        QTreeWidget* tree = pane.tvwMain();
        // The two group nodes take the character code of their letter as key, 66 for "B" and 49
        // for "1", and are added before the articles.
        for (const QString& letter : {QStringLiteral("B"), QStringLiteral("1")})
            QVERIFY(pane.fnAddNode(QStringLiteral("ART"), QStringLiteral("00"), letter.at(0).unicode(), 0,
                                   letter));
        QVERIFY(
            pane.fnAddNode(QStringLiteral("ART"), QStringLiteral("01"), 42, 42, QStringLiteral("Bullone")));
        QVERIFY(
            pane.fnAddNode(QStringLiteral("ART"), QStringLiteral("01"), 7, 7, QStringLiteral("1-Tassello")));
        // visualItemRect() is empty for a node inside a collapsed branch, so without expanding the
        // tree the click on an article would miss it.
        tree->expandAll();
        pane.show();
        if (articlesOpen) m_main->fnToolClick(QStringLiteral("mnuMGArticoli"));

        QTreeWidgetItem* target = nullptr;
        if (!select.isEmpty()) {
            // The recursive search finds nodes below the top level too, and the exact match keeps
            // "B" from finding "Bullone" as well; one hit is required, so the click has a single
            // target.
            const auto items = tree->findItems(select, Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(items.size(), 1);
            target = items.first();
            tree->setCurrentItem(target);
        }
        // A real double-click on the node, or on the empty space below the nodes.
        const QPoint at =
            target ? tree->visualItemRect(target).center() : QPoint(5, tree->viewport()->height() - 5);
        // Without a target nothing may be left selected, or the double-click on empty space could
        // be taken for one on that node.
        if (!target) tree->clearSelection();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);

        // Compares the whole list, so a second call for the same double-click fails as well as a
        // wrong key.
        QCOMPARE(trace.found, found ? QList<qint64>{found} : QList<qint64>{});
    }

private:
    // Declared in the order in which init() fills them, so that even without cleanup() the main
    // window would go first and the folder last.
    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<mdiMain> m_main;
};

// The .moc file is included after this because classes with Q_OBJECT are defined in this source
// file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
