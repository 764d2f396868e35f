#include "ShellWindows.h"

#include "WindowManager.h"
#include "frmTView.h"

void registerShellWindows()
{
    registerWindow(QString::fromLatin1(kNavigationPane), [] { return new frmTView; });
}
