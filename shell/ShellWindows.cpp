#include "ShellWindows.h"

#include "WindowManager.h"
#include "frmCalendar.h"
#include "frmGestioneUtenti.h"
#include "frmPreferenzeGenerali.h"
#include "frmTView.h"

void registerShellWindows()
{
    registerWindow(QString::fromLatin1(kNavigationPane), [] { return new frmTView; });
    registerWindow(QStringLiteral("frmCalendar"), [] { return new frmCalendar; });
    registerWindow(QStringLiteral("frmGestioneUtenti"), [] { return new frmGestioneUtenti; });
    registerWindow(QStringLiteral("frmPreferenzeGenerali"), [] { return new frmPreferenzeGenerali; });
}
