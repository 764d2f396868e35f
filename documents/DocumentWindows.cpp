#include "DocumentWindows.h"

#include "WindowManager.h"
#include "frmGestioneCassa.h"
#include "frmStatistiche.h"

void registerDocumentWindows()
{
    registerWindow(QStringLiteral("frmGestioneCassa"), []() -> QWidget* { return new frmGestioneCassa; });
    registerWindow(QStringLiteral("frmStatistiche"), []() -> QWidget* { return new frmStatistiche; });
}
