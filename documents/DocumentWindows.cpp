/*
 * Ties each window name to a function that builds the window, so that other code can open it
 * knowing just the name, as frmDocFiscali does for the search and the duplication. Nothing is
 * built while registering.
 */
#include "DocumentWindows.h"

#include "WindowManager.h"
#include "frmCercaDocumenti.h"
#include "frmDocFiscali.h"
#include "frmDuplicaDocumento.h"
#include "frmGestioneCassa.h"
#include "frmStatistiche.h"

void registerDocumentWindows()
{
    registerWindow(QStringLiteral("frmDocFiscali"), []() -> QWidget* { return new frmDocFiscali; });
    registerWindow(QStringLiteral("frmCercaDocumenti"), []() -> QWidget* { return new frmCercaDocumenti; });
    registerWindow(QStringLiteral("frmDuplicaDocumento"),
                   []() -> QWidget* { return new frmDuplicaDocumento; });
    registerWindow(QStringLiteral("frmGestioneCassa"), []() -> QWidget* { return new frmGestioneCassa; });
    registerWindow(QStringLiteral("frmStatistiche"), []() -> QWidget* { return new frmStatistiche; });
}
