#include "WarehouseWindows.h"

#include "WindowManager.h"

void registerWarehouseWindows() {}
