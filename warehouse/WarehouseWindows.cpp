#include "WarehouseWindows.h"

#include "WindowManager.h"
#include "frmOperazioniMagazzino.h"

void registerWarehouseWindows()
{
    registerWindow(QStringLiteral("frmOperazioniMagazzino"),
                   []() -> QWidget* { return new frmOperazioniMagazzino; });
}
