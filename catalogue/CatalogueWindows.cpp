/*
 * Gives the window manager a factory for each catalogue window; the code tables share one class,
 * told apart by their descriptor.
 */
#include "CatalogueWindows.h"

#include "CodeTableDescriptor.h"
#include "WindowManager.h"
#include "frmArticoli.h"
#include "frmCodeTable.h"
#include "frmPromozioni.h"

void registerCatalogueWindows()
{
    for (const CodeTableDescriptor& d : codeTables()) {
        // The pointer stays valid inside the stored lambda because codeTables returns a static
        // list.
        const CodeTableDescriptor* desc = &d;
        registerWindow(d.window, [desc]() -> QWidget* { return new frmCodeTable(*desc); });
    }
    registerWindow(QStringLiteral("frmPromozioni"), []() -> QWidget* { return new frmPromozioni; });
    registerWindow(QStringLiteral("frmArticoli"), []() -> QWidget* { return new frmArticoli; });
}
