// Opens, tracks and closes the program's windows: the registry of windows by name, the one working
// child window of the main window, modal windows, and closing everything at log-off and exit.
#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class WindowHost;

// Builds a new instance of a window.
using WindowFactory = std::function<QWidget*()>;

// Window modes of fnOpenForm.
enum FormMode { fmChild = 0, fmModal = 1 };

// The navigation pane: outside the one-working-window rule and never closed by the manager.
inline constexpr const char* kNavigationPane = "frmTView";

// Makes a window known by name; a second registration of the same name replaces the first.
void registerWindow(const QString& name, WindowFactory factory);
bool isWindowRegistered(const QString& name);

// The main window that hosts the working children (not owned). Without one, working windows show
// as top-level windows.
void setWindowHost(WindowHost* host);
WindowHost* windowHost();

// Opens a window by name: iMode fmChild makes it the working child (after the current one agreed
// to be left), fmModal runs it modally and unloads it when it closes. objArg, when valid, goes to
// fnInit. False when the window did not open (unknown name, current child kept, not a dialog).
bool fnOpenForm(const QString& name, int iMode = fmChild, const QVariant& objArg = {});
// The same for a window the caller built. In fmChild the manager takes it over; in fmModal it stays
// the caller's, so that the caller can read it after it has closed.
bool fnOpenForm(QWidget* frm, int iMode = fmChild, const QVariant& objArg = {});

// Loads a registered window without showing it (the one already loaded, if any); nullptr when the
// name is unknown. fnInit is the caller's business.
QWidget* fnLoadForm(const QString& name);
// The loaded window of that name, or nullptr.
QWidget* fnFindForm(const QString& name);

// True when frm may be left: nothing pending, or the user agreed to drop it (which cancels it).
bool fnQueryCancel(QWidget* frm);
// Cancels the pending work of every loaded window but frmKeep and the navigation pane and unloads
// them. A window that fails is unloaded all the same and the others follow. With bAsk, every such
// window with pending work first asks the cancel question; a No closes nothing and answers false.
bool fnCloseAllForms(QWidget* frmKeep = nullptr, bool bAsk = false);
// Unloads frm: it stops being loaded (and being the working child), leaves the host and is hidden;
// a window the manager owns is deleted. Every window's close handler ends with it.
void fnUnloadForm(QWidget* frm);
// The same, clearing the caller's variable.
template <class T> void fnUnloadForm(QPointer<T>& frm)
{
    QWidget* w = frm.data();
    frm.clear();
    fnUnloadForm(w);
}
bool fnIsFormLoaded(const QString& name);
bool fnIsFormLoaded(const QWidget* frm);

// The working child window, or nullptr; it never outlives its window.
QWidget* frmCurrentChild();
