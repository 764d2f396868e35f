// Makes the warehouse windows known to the window manager by their names.
#pragma once

void registerWarehouseWindows();
