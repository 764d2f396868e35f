#include "HelpWindow.h"

#include "BrowserView.h"
#include "frmWebBrowser.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QUrl>

namespace {
QPointer<frmWebBrowser> g_window;
} // namespace

bool fnShowHelpWindow(QWidget* owner, const QUrl& page)
{
    // A child of the owner's window: a modal dialog that asked for help leaves it usable.
    QWidget* const over = owner ? owner->window() : QApplication::activeWindow();
    if (g_window && g_window->parentWidget() != over) delete g_window.data();
    if (!g_window) {
        // Made a window before it goes under the owner: its "Vai" is the default button of the help
        // window alone, never of a dialog that asked for help (the login would lose its OK to it).
        g_window = new frmWebBrowser;
        g_window->setParent(over, g_window->windowFlags() | Qt::Window);
        if (!g_window->view()->showsPages()) {
            delete g_window.data();
            return false;
        }
        g_window->fnInit();
        const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
        if (screen) g_window->resize(screen->availableSize() * 3 / 4);
    }
    g_window->txtURL->setText(page.toString());
    g_window->fnNavigate();
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return true;
}
