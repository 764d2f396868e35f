#include "OrganizerWindows.h"

#include "WindowManager.h"
#include "frmEMailer.h"

void registerOrganizerWindows()
{
    registerWindow(QStringLiteral("frmEMailer"), [] { return new frmEMailer; });
}
