/*
 * Gives the window manager a name and a factory for each organizer window, so it can create them
 * by name.
 */
#include "OrganizerWindows.h"

#include "WindowManager.h"
#include "frmAgenda.h"
#include "frmEMailer.h"
#include "frmPromemoria.h"

void registerOrganizerWindows()
{
    registerWindow(QStringLiteral("frmAgenda"), [] { return new frmAgenda; });
    registerWindow(QStringLiteral("frmPromemoria"), [] { return new frmPromemoria; });
    registerWindow(QStringLiteral("frmEMailer"), [] { return new frmEMailer; });
}
