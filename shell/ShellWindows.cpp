/*
 * Pairs each window name with a factory, so registering builds no window; a widget comes into
 * being when its factory is called.
 */
#include "ShellWindows.h"

#include "HelpWindow.h"
#include "Platform.h"
#include "WindowManager.h"
#include "frmAboutBox.h"
#include "frmCalendar.h"
#include "frmGestioneUtenti.h"
#include "frmPreferenzeGenerali.h"
#include "frmTView.h"
#include "frmWebBrowser.h"

void registerShellWindows()
{
    // The pane's name is the constant that StartupSequence::fnRun passes to fnLoadForm, so both
    // sides agree on it.
    registerWindow(QString::fromLatin1(kNavigationPane), [] { return new frmTView; });
    registerWindow(QStringLiteral("frmCalendar"), [] { return new frmCalendar; });
    registerWindow(QStringLiteral("frmGestioneUtenti"), [] { return new frmGestioneUtenti; });
    registerWindow(QStringLiteral("frmPreferenzeGenerali"), [] { return new frmPreferenzeGenerali; });
    registerWindow(QStringLiteral("frmWebBrowser"), [] { return new frmWebBrowser; });
    registerWindow(QStringLiteral("frmAboutBox"), [] { return new frmAboutBox; });
    setHelpWindow(&fnShowHelpWindow);
}
