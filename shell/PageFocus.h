// The focus after a page of a window is shown: what the user types goes into the page on screen.
#pragma once

class QWidget;

// Gives the focus to the first box of page, in Tab order, that Tab would stop at (enabled, shown), one
// that takes typing before a locked one; a page without any takes the focus itself. Never leaves it on
// a page hidden meanwhile, whose boxes would receive the keys typed next.
void fnFocusPage(QWidget* page);
