#include "DocumentWindows.h"

#include "WindowManager.h"
#include "frmDocFiscali.h"

void registerDocumentWindows()
{
    registerWindow(QStringLiteral("frmDocFiscali"), []() -> QWidget* { return new frmDocFiscali; });
}
