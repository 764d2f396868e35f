// The checks that Tavendo4 runs before anyone can log in: one instance, an archive that exists and is
// tidy, the archive's format version and a screen wide enough.
#pragma once

#include "SingleInstance.h"

#include <QString>
#include <functional>

class QWidget;

// -1 once the archive's version is accepted or the conversion window has converted it; 0 at start.
extern int bArchivioOK;

// False when the archive is missing or cannot be read (a message for each, titled with its path, has been
// shown; only when its folder is there without an archive has the settings file been moved aside to
// "Tavendo4.ini.bak", so that the next start takes the defaults, and the message says so), is being rewritten
// by a conversion or maintenance (its archive lock is held exclusive: a message says so) or is no usable
// archive file (empty, truncated, not an archive: the failure message saying so); the caller ends. Otherwise
// takes the archive lock shared for the rest of the run (fnArchiveLock()) and tidies the archive: rows
// without a name or with key 0 that no other row names.
bool fnCheckDatabase();

// Sets bArchivioOK to -1 when tblUpdate holds iVersion. An archive of a later version is refused with a
// message titled with its path (nothing is converted down); one of an earlier or no version goes to the
// conversion window. Always returns 0.
int fnCheckVersion(int iVersion);
// The conversion window, run modally; it sets bArchivioOK to -1 if and only if it converted the
// archive. Without one, an archive to convert stays unusable.
void setConversionWindow(std::function<void()> run);

// Horizontal resolution of the primary screen in pixels (the whole screen, panels included).
int fnScreenWidth();
// Tests pretend another width; 0 restores the real one.
void setScreenWidthOverride(int width);
// Places a top-level window in the middle of the primary screen's available area (without panels).
void fnCenterForm(QWidget* frm);

// Loads Qt's own Italian texts (standard dialogs, context menus, the print dialog); false when the
// translation is not installed, which is said on standard error.
bool fnLoadQtTranslation();

// Start-up steps that come before the login, in order: lock, settings, language, archive, version,
// screen. 0 when the start-up may go on, otherwise the exit code; every failure has then shown its
// message (a second instance none) and written one line on standard error. A lock of another machine is
// shown, and the user may go on without it; with no settings file and settings moved aside that name
// another archive, the start offers to put them back when that archive is there again, and otherwise asks
// before it opens the Data folder's archive.
int fnStartupChecks();
