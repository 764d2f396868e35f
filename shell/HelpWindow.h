// The program's own window for help pages, for when the desktop has no browser that opens them.
#pragma once

class QUrl;
class QWidget;

// Shows page in the help window over owner's window (the active window when owner is none), making the
// window on first use and keeping it for the next page. False when the program has no browser of its own
// (a build without the web engine): the page would only go back to the desktop.
bool fnShowHelpWindow(QWidget* owner, const QUrl& page);
