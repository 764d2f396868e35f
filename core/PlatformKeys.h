// The keys that the windows take for granted from their desktop, the same in every window and dialog:
// - Enter on a focused push or tool button presses it (Enter in a box goes on to the box and its
//   window as before: the look-ups, the default button where a dialog has one);
// - Tab and Shift+Tab leave a grid for the next and previous control, and a grid that takes the focus
//   marks its current row (the first row when it had none);
// - in a list box a space searches like any other character instead of opening the list, and Tab
//   in an open list takes the highlighted item, closes the list and moves on.
#pragma once

class QWidget;

// Gives window and every control under it, now and later, the keys above. Calling it again is harmless.
void fnPlatformKeys(QWidget* window);
