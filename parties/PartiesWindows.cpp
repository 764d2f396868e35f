/*
 * Ties each window's name to a lambda that makes a new one, without a parent, whenever it is
 * called. The names are plain strings, so the compiler does not notice one that differs from its
 * class.
 */
#include "PartiesWindows.h"

#include "WindowManager.h"
#include "frmAnagraficaDitta.h"
#include "frmAnagrafiche.h"
#include "frmBanche.h"
#include "frmCodiciComuni.h"
#include "frmRubrica.h"
#include "frmSELSoggetti.h"

void registerPartiesWindows()
{
    registerWindow(QStringLiteral("frmCodiciComuni"), [] { return new frmCodiciComuni; });
    registerWindow(QStringLiteral("frmBanche"), [] { return new frmBanche; });
    registerWindow(QStringLiteral("frmAnagrafiche"), [] { return new frmAnagrafiche; });
    registerWindow(QStringLiteral("frmAnagraficaDitta"), [] { return new frmAnagraficaDitta; });
    registerWindow(QStringLiteral("frmRubrica"), [] { return new frmRubrica; });
    registerWindow(QStringLiteral("frmSELSoggetti"), [] { return new frmSELSoggetti; });
}
