/*
 * Defines a registration function with an empty body; calling it registers nothing.
 */
#include "DocumentsWindows.h"

#include "WindowManager.h"

void registerDocumentsWindows() {}
