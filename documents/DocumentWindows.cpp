#include "DocumentWindows.h"

#include "WindowManager.h"
#include "frmDocFiscali.h"
#include "frmGestioneCassa.h"
#include "frmStatistiche.h"

void registerDocumentWindows()
{
    registerWindow(QStringLiteral("frmDocFiscali"), []() -> QWidget* { return new frmDocFiscali; });
    registerWindow(QStringLiteral("frmGestioneCassa"), []() -> QWidget* { return new frmGestioneCassa; });
    registerWindow(QStringLiteral("frmStatistiche"), []() -> QWidget* { return new frmStatistiche; });
}
