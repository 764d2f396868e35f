#include "WarehouseWindows.h"

#include "WindowManager.h"
#include "frmCaricoScarico.h"
#include "frmSottoscorta.h"

void registerWarehouseWindows()
{
    registerWindow(QStringLiteral("frmCaricoScarico"), [] { return new frmCaricoScarico; });
    registerWindow(QStringLiteral("frmSottoscorta"), [] { return new frmSottoscorta; });
}
