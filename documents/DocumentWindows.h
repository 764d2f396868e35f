// Makes the documents windows known to the window manager by their names.
#pragma once

void registerDocumentWindows();
