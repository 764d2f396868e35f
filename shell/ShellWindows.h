// Makes the windows of the shell known to the window manager by name.
#pragma once

void registerShellWindows();
