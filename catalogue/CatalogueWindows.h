// Makes the catalogue's windows known to the window manager by their names.
#pragma once

void registerCatalogueWindows();
