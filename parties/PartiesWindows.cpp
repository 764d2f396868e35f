#include "PartiesWindows.h"

#include "WindowManager.h"
#include "frmCodiciComuni.h"

void registerPartiesWindows()
{
    registerWindow(QStringLiteral("frmCodiciComuni"), [] { return new frmCodiciComuni; });
}
