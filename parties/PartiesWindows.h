// Makes the windows of the parties and their reference tables known to the window manager by their
// names.
#pragma once

void registerPartiesWindows();
