#include "OrdalinStart.h"

#include "Startup.h"

void fnOrdalinStart()
{
    // Without the translation the program still works, in Qt's English.
    fnLoadQtTranslation();
}
