#include "CatalogueWindows.h"

#include "CodeTableDescriptor.h"
#include "WindowManager.h"
#include "frmCodeTable.h"

void registerCatalogueWindows()
{
    for (const CodeTableDescriptor& d : codeTables()) {
        const CodeTableDescriptor* desc = &d;
        registerWindow(d.window, [desc]() -> QWidget* { return new frmCodeTable(*desc); });
    }
}
