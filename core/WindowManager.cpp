/*
 * Keeps one process-wide list of loaded windows, in load order, and a pointer to the working
 * child. Both fnOpenForm overloads end in openForm, which finds or builds the window, settles with
 * the current child, lists the window, prepares it and then runs it modally or shows it.
 * fnUnloadForm is the way back: it drops the list entry before it hides or deletes anything.
 * Preparing, asking and closing call into window code that may unload or delete windows, so
 * pointers are guarded and positions are looked up again after such calls.
 */
#include "WindowManager.h"

#include "Language.h"
#include "PlatformKeys.h"
#include "PromptService.h"
#include "T4Window.h"
#include "WindowHost.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QList>
#include <exception>

namespace {
struct LoadedWindow
{
    // Turns null by itself when the window is deleted elsewhere, for instance by its close box;
    // prune() later drops the entry.
    QPointer<QWidget> w;
    QString name;
    bool child = false; // shown as a working child (fmChild)
    bool owned = false; // deleted when unloaded
};

struct Registry
{
    QHash<QString, WindowFactory> factories;
    QList<LoadedWindow> loaded; // in load order
    QPointer<QWidget> current;
    WindowHost* host = nullptr;

    // Removing entries shifts the later ones, so a position from an earlier indexOf is not valid
    // after another lookup.
    void prune()
    {
        loaded.removeIf([](const LoadedWindow& e) { return e.w.isNull(); });
    }
    int indexOf(const QWidget* w)
    {
        prune();
        for (int i = 0; i < loaded.size(); ++i)
            if (loaded[i].w == w) return i;
        return -1;
    }
    int indexOf(const QString& name)
    {
        prune();
        // Two windows built by callers can share a name; the one loaded first is found.
        for (int i = 0; i < loaded.size(); ++i)
            if (loaded[i].name == name) return i;
        return -1;
    }
};

Registry& registry()
{
    // Built on first use, so windows may be registered during static initialisation.
    static Registry r;
    return r;
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The hourglass for the time a window takes to load and prepare itself.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void bringToFront(QWidget* w)
{
    if (WindowHost* host = registry().host) {
        host->raiseChild(w);
        return;
    }
    w->showMaximized();
    w->raise();
    w->activateWindow();
}

void showAsChild(QWidget* w)
{
    if (WindowHost* host = registry().host) {
        host->addChild(w);
        return;
    }
    bringToFront(w);
}

void initWindow(QWidget* w, const QVariant& arg)
{
    // T4Window is not a QWidget, so this casts across to the other base; a plain widget gives null
    // and is simply not prepared.
    auto* t = dynamic_cast<T4Window*>(w);
    if (!t) return;
    if (arg.isValid())
        t->fnInit(arg);
    else
        t->fnInit();
}

QWidget* createWindow(const QString& name)
{
    Registry& r = registry();
    const auto it = r.factories.constFind(name);
    if (it == r.factories.constEnd()) return nullptr;
    QWidget* w = (*it)();
    // Gives the window its registered name, so that nameOf() later yields the same name instead of
    // the class name.
    if (w && w->objectName().isEmpty()) w->setObjectName(name);
    return w;
}

bool openForm(const QString& name, QWidget* given, int iMode, const QVariant& objArg)
{
    Registry& r = registry();
    int i = given ? r.indexOf(given) : r.indexOf(name);
    // A window already shown is only brought forward: fnInit does not run again and objArg is not
    // delivered. One loaded by fnLoadForm has child still false and goes on to be prepared and
    // shown.
    if (i >= 0 && r.loaded[i].child) {
        bringToFront(r.loaded[i].w);
        return true;
    }
    QPointer<QWidget> w = i >= 0 ? r.loaded[i].w.data() : given;
    if (!w && !r.factories.contains(name)) {
        qWarning("Window manager: no window is registered as \"%s\"", qPrintable(name));
        return false;
    }

    const bool working = iMode == fmChild && name != QLatin1String(kNavigationPane);
    if (working && r.current && r.current != w) {
        if (!fnQueryCancel(r.current)) return false;
        fnUnloadForm(r.current.data());
    }

    bool loadedNow = false;
    {
        // The block ends before a dialog runs, so the hourglass does not stay on during the modal
        // loop.
        WaitCursor wait;
        if (!w) w = createWindow(name);
        if (!w) return false;
        if (r.indexOf(w) < 0) {
            // A caller's modal dialog stays the caller's; everything else belongs to the manager now.
            const bool owned = iMode == fmChild || !given;
            r.loaded.append({w, name, false, owned});
            loadedNow = true;
        }
        // Set before fnInit, so the window is already frmCurrentChild() while it prepares itself,
        // and unloading itself there clears the pointer again.
        if (working) r.current = w;
        initWindow(w, objArg);
        if (w) fnPlatformKeys(w);
    }
    if (!w) return false; // the window gave up while preparing itself

    if (iMode == fmModal) {
        QPointer<QDialog> dlg = qobject_cast<QDialog*>(w.data());
        if (!dlg) {
            qWarning("Window manager: \"%s\" cannot run modally, it is no dialog", qPrintable(name));
            // A window that was loaded before this call stays loaded.
            if (loadedNow) fnUnloadForm(w.data());
            return false;
        }
        prompt().execDialog(dlg);
        // If the dialog's own close handler has already unloaded it, this second call finds no
        // entry and just hides it.
        if (loadedNow && dlg) fnUnloadForm(dlg.data());
        return true;
    }

    // An unloaded window awaits deleteLater and still has a non-null pointer, so the list, not w,
    // tells whether it is still loaded.
    i = r.indexOf(w);
    if (i < 0) return false; // unloaded while preparing itself
    r.loaded[i].child = true;
    // The close box unloads a working window even if it has no close handler of its own.
    if (r.loaded[i].owned) w->setAttribute(Qt::WA_DeleteOnClose);
    showAsChild(w);
    return true;
}
} // namespace

void registerWindow(const QString& name, WindowFactory factory)
{
    registry().factories.insert(name, std::move(factory));
}

bool isWindowRegistered(const QString& name)
{
    return registry().factories.contains(name);
}

void setWindowHost(WindowHost* host)
{
    registry().host = host;
}

WindowHost* windowHost()
{
    return registry().host;
}

bool fnOpenForm(const QString& name, int iMode, const QVariant& objArg)
{
    return openForm(name, nullptr, iMode, objArg);
}

bool fnOpenForm(QWidget* frm, int iMode, const QVariant& objArg)
{
    if (!frm) return false;
    return openForm(nameOf(frm), frm, iMode, objArg);
}

QWidget* fnLoadForm(const QString& name)
{
    Registry& r = registry();
    if (QWidget* w = fnFindForm(name)) return w;
    QWidget* w = createWindow(name);
    // Listed as not yet a child, so a later fnOpenForm by this name reuses it and still runs
    // fnInit.
    if (w) r.loaded.append({w, name, false, true});
    return w;
}

QWidget* fnFindForm(const QString& name)
{
    Registry& r = registry();
    const int i = r.indexOf(name);
    return i >= 0 ? r.loaded[i].w.data() : nullptr;
}

namespace {
// The cancel question of a window with pending work; true when there is none or the user agreed.
bool agreesToDrop(QWidget* frm)
{
    // Asks without cancelling anything, which lets fnCloseAllForms question several windows before
    // it changes the first.
    auto* t = dynamic_cast<T4Window*>(frm);
    return !t || t->Operation() == 0 || fnShowMessage(Msg::Annulla, t->caption()) == vbYes;
}
} // namespace

bool fnQueryCancel(QWidget* frm)
{
    if (!agreesToDrop(frm)) return false;
    if (auto* t = dynamic_cast<T4Window*>(frm); t && t->Operation() != 0) t->fnCancelUpdate();
    return true;
}

bool fnCloseAllForms(QWidget* frmKeep, bool bAsk)
{
    Registry& r = registry();
    r.prune();
    // fnUnloadForm removes entries from r.loaded, so the loops walk a copy; its guarded pointers
    // still turn null if closing one window deletes another.
    const QList<LoadedWindow> snapshot = r.loaded;
    const auto closes = [frmKeep](const LoadedWindow& e) {
        return e.w && e.w != frmKeep && e.name != QLatin1String(kNavigationPane);
    };
    // Every window with pending work asks first; one No and nothing is closed.
    if (bAsk)
        for (const LoadedWindow& e : snapshot)
            if (closes(e) && !agreesToDrop(e.w.data())) return false;
    for (const LoadedWindow& e : snapshot) {
        QWidget* w = e.w.data();
        if (!closes(e)) continue;
        // Whatever goes wrong in one window, no window of the user who leaves may survive.
        if (auto* t = dynamic_cast<T4Window*>(w)) {
            try {
                t->fnCancelUpdate();
            } catch (const std::exception& ex) {
                qWarning("Window manager: \"%s\" failed to cancel its work: %s", qPrintable(e.name),
                         ex.what());
            } catch (...) {
                qWarning("Window manager: \"%s\" failed to cancel its work", qPrintable(e.name));
            }
        }
        // Tested again because fnCancelUpdate may have deleted the window.
        if (e.w) fnUnloadForm(e.w.data());
    }
    return true;
}

void fnUnloadForm(QWidget* frm)
{
    if (!frm) return;
    Registry& r = registry();
    bool owned = false;
    bool child = false;
    const int i = r.indexOf(frm);
    if (i >= 0) {
        owned = r.loaded[i].owned;
        child = r.loaded[i].child;
        // Removed before the host, done() or hide() can run other code: a nested fnUnloadForm for
        // the same window then finds no entry and does not delete it twice.
        r.loaded.removeAt(i);
    }
    if (r.current == frm) r.current = nullptr;
    if (child && r.host) r.host->removeChild(frm);
    auto* dlg = qobject_cast<QDialog*>(frm);
    if (dlg && dlg->isVisible())
        dlg->done(QDialog::Rejected); // ends a modal run as well
    else
        frm->hide();
    // Deletion waits for the event loop, since frm's own close handler may be what is calling.
    if (owned) frm->deleteLater();
}

bool fnIsFormLoaded(const QString& name)
{
    return registry().indexOf(name) >= 0;
}

bool fnIsFormLoaded(const QWidget* frm)
{
    return frm && registry().indexOf(frm) >= 0;
}

QWidget* frmCurrentChild()
{
    return registry().current.data();
}
