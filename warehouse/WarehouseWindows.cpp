/*
 * Registers a factory under each window's name, so the window manager can make a warehouse window
 * without knowing its class; nothing is constructed until a factory is called.
 */
#include "WarehouseWindows.h"

#include "WindowManager.h"
#include "frmCarScarDaOrdine.h"
#include "frmCaricoScarico.h"
#include "frmOperazioniMagazzino.h"
#include "frmSottoscorta.h"

void registerWarehouseWindows()
{
    registerWindow(QStringLiteral("frmCaricoScarico"), [] { return new frmCaricoScarico; });
    registerWindow(QStringLiteral("frmSottoscorta"), [] { return new frmSottoscorta; });
    registerWindow(QStringLiteral("frmCarScarDaOrdine"), [] { return new frmCarScarDaOrdine; });
    registerWindow(QStringLiteral("frmOperazioniMagazzino"),
                   []() -> QWidget* { return new frmOperazioniMagazzino; });
}
