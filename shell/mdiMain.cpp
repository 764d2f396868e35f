/*
 * Builds the main window from the layout and command tables and turns tool clicks into commands. A
 * tool's name ties the parts together: it is the key of the action maps, the action's object name
 * and the argument of fnToolClick, which checks the user's rights, runs the command and handles
 * its failure. Data windows are opened through the window manager, which reaches the work area
 * through the host methods addChild, raiseChild and removeChild. The constructor creates the
 * actions; fnInit then gives them texts, icons and state. Every exit passes closeEvent, whose
 * questions confirmExit asks.
 */
#include "mdiMain.h"

#include "CommandTable.h"
#include "Config.h"
#include "Language.h"
#include "Login.h"
#include "MainLayout.h"
#include "Platform.h"
#include "PlatformKeys.h"
#include "ProgramVersion.h"
#include "PromptService.h"
#include "Session.h"
#include "ShowRecord.h"
#include "WindowManager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <exception>

namespace {
// The navigation band's width in pixels: the article tree's descriptions stay readable beside a data window.
constexpr int kPaneWidth = 213;

const QString kReminderWindow = QStringLiteral("frmPromemoria");

// Finds the frame that holds w; nullptr means that w is not in the work area, which dropHalfLoaded
// uses as a test.
QMdiSubWindow* subWindowOf(const QMdiArea* area, const QWidget* w)
{
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() == w) return sub;
    return nullptr;
}
} // namespace

// Version 3.2.1 gives the title followed by ' - v3.2.1beta'; 4.0.0 gives the title alone.
QString fnMainCaption(int major, int minor, int revision)
{
    const QString title = QString::fromLatin1(kProgramShortTitle);
    if (major > 3) return title;
    return title + QStringLiteral(" - v%1.%2.%3beta").arg(major).arg(minor).arg(revision);
}

mdiMain::mdiMain(QWidget* parent) : QMainWindow(parent), m_login(&fnLogin)
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(fnMainCaption(kVersionMajor, kVersionMinor, kVersionRevision));
    setMinimumSize(800, 600);
    fnPlatformKeys(this);

    m_workArea = new QMdiArea(this);
    m_workArea->setObjectName(QStringLiteral("workArea"));
    setCentralWidget(m_workArea);

    menuBar()->setObjectName(QStringLiteral("mnuMain"));
    buildMenus();
    buildToolBar();

    m_tbrElementi = new QDockWidget(QStringLiteral("Visualizzazione ad albero"), this);
    m_tbrElementi->setObjectName(QStringLiteral("tbrElementi"));
    m_tbrElementi->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_tbrElementi->setAllowedAreas(Qt::LeftDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_tbrElementi);

    statusBar()->setObjectName(QStringLiteral("sbrMain"));
    m_lblUser = new QLabel(QStringLiteral("Operatore"), this);
    m_lblUser->setObjectName(QStringLiteral("lblUser"));
    statusBar()->addWidget(m_lblUser);

    // Comes last, so that the window manager gets a host whose work area already exists.
    setWindowHost(this);
}

mdiMain::~mdiMain()
{
    // Withdraws only its own registration, so a window that has since become the host keeps its
    // place.
    if (windowHost() == this) setWindowHost(nullptr);
}

// The slot reads the action's text at the click, so a caption changed by fnApplyLanguage is the
// one the command receives.
QAction* mdiMain::makeAction(const QString& tool, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setObjectName(tool);
    // Menu and tool bar carry separate actions; both run the command of the tool.
    connect(action, &QAction::triggered, this,
            [this, action] { fnToolClick(action->objectName(), action->text()); });
    return action;
}

void mdiMain::addTools(QWidget* bar, const QStringList& tools, QString (*caption)(const QString&),
                       QHash<QString, QAction*>& store)
{
    for (const QString& tool : tools) {
        QAction* a = nullptr;
        if (tool == QLatin1String(kSeparator)) {
            // Separators belong to the bar and are not stored, so the later passes for texts,
            // icons and state skip them.
            a = new QAction(bar);
            a->setSeparator(true);
        } else {
            a = makeAction(tool, caption(tool));
            // insert replaces an equal key, so a store holds one action per tool. A tool must
            // appear once across all menus, and once on the bar, for later updates to reach it.
            store.insert(tool, a);
        }
        bar->addAction(a);
    }
}

void mdiMain::buildMenus()
{
    for (const MenuLayout& layout : menuLayout()) {
        QMenu* m = menuBar()->addMenu(fnToolCaption(layout.title));
        m->setObjectName(layout.name);
        m->menuAction()->setObjectName(layout.title);
        m_menus.insert(layout.name, m);
        m_menuActions.insert(layout.title, m->menuAction());
        addTools(m, layout.tools, &fnToolCaption, m_menuActions);
    }
}

void mdiMain::buildToolBar()
{
    m_tbrStrumenti = addToolBar(QStringLiteral("Strumenti"));
    m_tbrStrumenti->setObjectName(QStringLiteral("tbrStrumenti"));
    m_tbrStrumenti->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addTools(m_tbrStrumenti, toolBarLayout(), &fnToolBarCaption, m_barActions);
}

void mdiMain::fnInit()
{
    fnApplyLanguage();
    fnLoadGraphics();
    fnEnableTools();
    fnShowUser();
}

void mdiMain::fnApplyLanguage()
{
    for (auto it = m_menuActions.cbegin(); it != m_menuActions.cend(); ++it)
        it.value()->setText(fnToolCaption(it.key()));
    for (auto it = m_barActions.cbegin(); it != m_barActions.cend(); ++it) {
        const QString caption = fnToolBarCaption(it.key());
        it.value()->setText(caption);
        it.value()->setToolTip(caption);
    }
}

void mdiMain::fnLoadGraphics()
{
    setWindowIcon(t4Icon(IconRole::Program));
    for (const auto* actions : {&m_menuActions, &m_barActions})
        for (auto it = actions->cbegin(); it != actions->cend(); ++it) {
            IconRole role;
            if (fnToolIcon(it.key(), &role)) it.value()->setIcon(t4Icon(role));
        }
}

// Registration is checked at this moment, so windows must be registered before fnInit runs. A
// command without a window stays enabled. Rights play no part here: fnToolClick checks them at
// each click, so a change of user needs no refresh.
void mdiMain::fnEnableTools()
{
    for (const Command& c : commandTable()) {
        bool enabled = true;
        bool visible = true;
        if (c.action == CommandAction::LiveUpdate)
            visible = false; // the vendor's update service does not exist on this platform
        else if (!c.window.isEmpty())
            enabled = isWindowRegistered(c.window);
        for (QAction* a : {menuAction(c.tool), toolBarAction(c.tool)}) {
            if (!a) continue;
            a->setEnabled(enabled);
            a->setVisible(visible);
        }
    }
}

void mdiMain::fnShowUser()
{
    m_lblUser->setText(lng(Lng::StatusbarPrincipale::Operatore) + QStringLiteral(" : ") +
                       session().sNominativo);
}

QString mdiMain::statusText() const
{
    return m_lblUser->text();
}

QAction* mdiMain::menuAction(const QString& tool) const
{
    return m_menuActions.value(tool);
}

QAction* mdiMain::toolBarAction(const QString& tool) const
{
    return m_barActions.value(tool);
}

QMenu* mdiMain::menu(const QString& name) const
{
    return m_menus.value(name);
}

void mdiMain::setLoginProcedure(std::function<int()> login)
{
    m_login = std::move(login);
}

void mdiMain::fnDockPane(QWidget* pane)
{
    m_tbrElementi->setWidget(pane);
    resizeDocks({m_tbrElementi}, {kPaneWidth}, Qt::Horizontal);
}

void mdiMain::fnToolClick(const QString& tool, const QString& caption)
{
    const Command* command = fnFindCommand(tool);
    if (!command) return;
    if (fnFirstMissingRight(*command, session())) {
        fnShowOwnError(errUsrNonAbilitato);
        return;
    }
    QString failure;
    // No exception may travel on into Qt's event loop, from which a click arrives. Its text goes
    // to the log, while the user sees only a general message.
    try {
        runCommand(*command, caption);
        return;
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = lng(Lng::Comandi::ErroreSconosciuto);
    }
    // Both texts go in through one arg call, so a %1 inside the failure text is not replaced in
    // turn.
    qWarning("%s", qPrintable(lng(Lng::Comandi::NonRiuscito).arg(tool, failure)));
    dropHalfLoaded(*command);
    fnShowMessage(Msg::NonRiuscita);
}

void mdiMain::dropHalfLoaded(const Command& command)
{
    // A window that failed while preparing itself must not linger unseen as the current window.
    if (command.action != CommandAction::OpenModeless && command.action != CommandAction::OpenModal &&
        command.action != CommandAction::OpenModalFilled)
        return;
    QWidget* w = fnFindForm(command.window);
    // Only a window that is neither hosted nor visible is unloaded; one that was already open when
    // the command failed stays with its data.
    if (w && !subWindowOf(m_workArea, w) && !w->isVisible()) fnUnloadForm(w);
}

void mdiMain::runCommand(const Command& command, const QString& caption)
{
    switch (command.action) {
    case CommandAction::OpenModeless:
        fnOpenForm(command.window, fmChild);
        break;
    case CommandAction::OpenModal:
        fnOpenForm(command.window, fmModal);
        break;
    case CommandAction::OpenModalFilled:
        openFilled(command.window);
        break;
    case CommandAction::ShowReminders:
        fnShowReminders();
        break;
    case CommandAction::PrinterSetup:
        fnPrinterSetup(this);
        break;
    case CommandAction::LogOff:
        fnLogOff(caption);
        break;
    case CommandAction::Exit:
        // close() sends a close event, so this command asks the same questions as closing the
        // window from its title bar.
        close();
        break;
    case CommandAction::HelpIndex:
        openHelp(QStringLiteral("INDEX.HTML"));
        break;
    case CommandAction::HelpMainWindow:
        openHelp(QStringLiteral("finestra_principale.html"));
        break;
    case CommandAction::LiveUpdate:
        break;
    }
}

void mdiMain::openFilled(const QString& window)
{
    // The window may be deleted during the modal run; QPointer then turns null, and the test of w
    // before the selection is read relies on that.
    QPointer<QWidget> w = fnLoadForm(window);
    if (!w) return;
    if (auto* t = dynamic_cast<T4Window*>(w.data())) t->fnInit();
    QMetaObject::invokeMethod(w, "fnSelectRecord");
    if (auto* dialog = qobject_cast<QDialog*>(w.data())) prompt().execDialog(dialog);
    // A list that picks an article tells which once it has closed; the article window shows it after
    // the list is gone.
    qint64 article = 0;
    // The method is optional and so is looked up first, since calling an absent one by name makes
    // Qt print a warning. Without it article stays 0 and no article window follows.
    if (w && w->metaObject()->indexOfMethod("fnSelectedArticle()") >= 0)
        QMetaObject::invokeMethod(w, "fnSelectedArticle", Q_RETURN_ARG(qint64, article));
    // The list lives only while the window is loaded.
    fnUnloadForm(w);
    if (article > 0) fnShowRecord(QStringLiteral("frmArticoli"), article);
}

void mdiMain::openHelp(const QString& page)
{
    fnShowHelp(this, page);
}

void mdiMain::fnLoadReminders()
{
    if (!isWindowRegistered(kReminderWindow)) return;
    QWidget* w = fnLoadForm(kReminderWindow);
    if (!w) return;
    if (auto* t = dynamic_cast<T4Window*>(w)) t->fnInit();
    // The reminder window reads the logged user's due items and starts its timer.
    QMetaObject::invokeMethod(w, "fnRefresh");
}

void mdiMain::fnShowReminders()
{
    QWidget* w = fnFindForm(kReminderWindow);
    if (!w) {
        fnLoadReminders();
        // Still nullptr when the reminder window is not registered; the cast below then gives
        // nullptr too and no dialog opens.
        w = fnFindForm(kReminderWindow);
    }
    if (auto* dlg = qobject_cast<QDialog*>(w)) prompt().execDialog(dlg);
}

bool mdiMain::confirmExit()
{
    if (fnShowMessage(Msg::Esci) == vbNo) return false;
    // A pending edit is dropped only with the user's consent, as when another window replaces it.
    if (!fnCloseAllForms(this, true)) return false;
    // Set before quit(), so that a close event arriving during the shutdown is accepted without a
    // second question. It is not reset, as the windows are closed by now.
    m_ending = true;
    QCoreApplication::quit();
    return true;
}

void mdiMain::closeEvent(QCloseEvent* event)
{
    if (m_ending || confirmExit())
        event->accept();
    else
        event->ignore();
}

bool mdiMain::fnExit()
{
    return close();
}

void mdiMain::fnLogOff(const QString& caption)
{
    const QString title = caption.isEmpty() ? fnToolBarCaption(QStringLiteral("mnuFLDisconnetti")) : caption;
    if (fnShowMessage(Msg::Confermi, title) == vbNo) return;
    if (!fnCloseAllForms(this, true)) return;
    // The main window is never left in use without a logged user: the login shows until someone logs
    // in or the exit is confirmed.
    for (;;) {
        // -1 is the login's success value. Any other result leads to the exit question, and a No
        // there brings the login back: results 0, No, then -1 end the loop with the new user.
        if (m_login() == -1) {
            fnShowUser();
            // The reminder window was closed with the others, so it is loaded afresh for the new
            // user.
            fnLoadReminders();
            return;
        }
        if (fnExit()) return;
    }
}

void mdiMain::addChild(QWidget* w)
{
    // A working window has no close box, size buttons or system menu of its own, not even in the menu
    // bar while maximised: it is left through its own buttons, which know about pending work.
    QMdiSubWindow* sub = m_workArea->addSubWindow(w, Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->installEventFilter(this);
    w->show();
    sub->showMaximized();
    m_workArea->setActiveSubWindow(sub);
}

bool mdiMain::eventFilter(QObject* watched, QEvent* event)
{
    // Should the work area close a window by itself all the same, pending work asks first, as when
    // another window replaces it.
    if (event->type() == QEvent::Close) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && !fnQueryCancel(sub->widget())) {
            // Both steps are needed: ignore() tells the caller of close() that it was refused, and
            // returning true keeps the event from the frame's own handler.
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void mdiMain::raiseChild(QWidget* w)
{
    QMdiSubWindow* sub = subWindowOf(m_workArea, w);
    if (!sub) return;
    sub->showMaximized();
    sub->raise();
    m_workArea->setActiveSubWindow(sub);
}

void mdiMain::removeChild(QWidget* w)
{
    QMdiSubWindow* sub = subWindowOf(m_workArea, w);
    if (!sub) return;
    // w is released before its frame goes, or the frame would delete it as a child. Afterwards w
    // has no parent, so the caller must delete it or host it again.
    sub->setWidget(nullptr);
    w->setParent(nullptr);
    m_workArea->removeSubWindow(sub);
    // Deferred, since the removal may be running inside one of the frame's own events.
    sub->deleteLater();
}
