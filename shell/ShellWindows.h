// Makes the windows of the shell known to the window manager by name, and gives the help pages the
// program's own window for when the desktop opens nothing.
#pragma once

void registerShellWindows();
