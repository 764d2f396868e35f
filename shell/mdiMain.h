// The program's one top-level window: menus, the tool bar "Strumenti", the docked navigation pane,
// the status bar, and the work area that hosts one data window at a time.
#pragma once

#include "T4Window.h"
#include "WindowHost.h"

#include <QMainWindow>
#include <QMultiHash>
#include <functional>

class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
struct Command;

class mdiMain : public QMainWindow, public WindowHost, public T4Window
{
    Q_OBJECT
public:
    explicit mdiMain(QWidget* parent = nullptr);
    ~mdiMain() override;

    // Texts, pictures and the logged user.
    void fnInit() override;
    // "Operatore : " and the logged user's name in the status bar.
    void fnShowUser();
    // Runs the command of a tool, as a click on it does; caption is the clicked tool's text.
    void fnToolClick(const QString& tool, const QString& caption = {});
    // Hosts the navigation pane in the left band, which can be neither closed nor floated.
    void fnDockPane(QWidget* pane);

    // The exit question, then the cancel question of a window with pending work; on Yes to both every
    // window is closed and the program ends. False on a No.
    bool fnExit();
    // Asks to log off, then the cancel question of a window with pending work; on Yes to both closes
    // every window and runs the login until a user logs in or the program ends.
    void fnLogOff(const QString& caption);
    // Loads the hidden reminder window for the logged user (when the window exists in this build).
    void fnLoadReminders();
    // Shows the reminder window as a dialog.
    void fnShowReminders();

    // The login procedure run by the log-off (the real login window unless a test puts another).
    void setLoginProcedure(std::function<int()> login);

    // The menu action and the tool-bar action of a tool (nullptr where the tool is not shown).
    QAction* menuAction(const QString& tool) const;
    QAction* toolBarAction(const QString& tool) const;
    QMenu* menu(const QString& name) const;
    QToolBar* toolBar() const { return m_tbrStrumenti; }
    QDockWidget* paneDock() const { return m_tbrElementi; }
    QMdiArea* workArea() const { return m_workArea; }
    QString statusText() const;
    // True once the exit was confirmed and the program is ending.
    bool isEnding() const { return m_ending; }

    // WindowHost
    void addChild(QWidget* w) override;
    void raiseChild(QWidget* w) override;
    void removeChild(QWidget* w) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void fnApplyLanguage();
    void fnLoadGraphics();
    // Enables the tools whose window exists in this build.
    void fnEnableTools();
    QAction* makeAction(const QString& tool, const QString& text);
    // Adds tools in order, kSeparator between groups, keeping each action by tool in store.
    void addTools(QWidget* bar, const QStringList& tools, QString (*caption)(const QString&),
                  QHash<QString, QAction*>& store);
    void runCommand(const Command& command, const QString& caption);
    void dropHalfLoaded(const Command& command);
    void openFilled(const QString& window);
    void openHelp(const QString& page);
    bool confirmExit();

    QMdiArea* m_workArea = nullptr;
    QToolBar* m_tbrStrumenti = nullptr;
    QDockWidget* m_tbrElementi = nullptr;
    QLabel* m_lblUser = nullptr;
    QHash<QString, QMenu*> m_menus;         // by the drop-down's name
    QHash<QString, QAction*> m_menuActions; // by tool, also the menu-bar titles
    QHash<QString, QAction*> m_barActions;  // by tool
    std::function<int()> m_login;
    bool m_ending = false;
};

// The window's caption for a program version: the bare title from version 4 on.
QString fnMainCaption(int major, int minor, int revision);
