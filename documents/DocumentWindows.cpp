#include "DocumentWindows.h"

#include "WindowManager.h"

void registerDocumentWindows() {}
