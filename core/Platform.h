// Thin procedures over the desktop: file, folder and printer dialogs, opening addresses and help pages,
// dialling through the modem, and the program's one printer.
#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QUrl;
class QWidget;

// Hands an address to the desktop; tests install one that records instead.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when the desktop could not take the address. onFailure, when given, runs if the desktop
    // reports soon after taking it that it opened nothing (no program for that kind of address).
    virtual bool openUrl(const QUrl& url, const std::function<void()>& onFailure = {}) = 0;
};
UrlOpener& urlOpener();
// Installs an opener (not owned); nullptr restores the desktop one.
void setUrlOpener(UrlOpener* opener);

// Opens the help page of the program's HELP folder named page ("index.html") on the desktop; when the
// desktop opens nothing, the program's own help window shows it. When neither can (no such page, no
// browser at all) the standard "not done" message says so.
bool fnShowHelp(QWidget* frm, const QString& page);
// The program's own window for help pages: shows page (a file URL of the HELP folder) over owner's
// window; false when the program has no browser of its own. Installed by the main program's windows.
using HelpWindow = std::function<bool(QWidget* owner, const QUrl& page)>;
void setHelpWindow(HelpWindow window);
// Opens sTarget, with sPrefix ("http://", "mailto:") in front unless it already starts with a scheme.
// Only http, https and mailto addresses and the pages under the program's HELP folder are opened;
// anything else, or an empty target, opens nothing. True when something was handed to the desktop.
bool fnShellOpen(QWidget* frm, const QString& sTarget, const QString& sPrefix = {});
// The address fnShellOpen would open, or an empty URL when it would open nothing.
QUrl fnShellTarget(const QString& sTarget, const QString& sPrefix = {});

// An existing file chosen in the program folder through the filter ("desc|pattern|..."); empty when
// cancelled.
QString fnOpenFileDialog(QWidget* frm, const QString& sFilter);
// A folder chosen by the user, ending with a separator unless bTrailingSeparator is false; empty when
// cancelled.
QString fnBrowseFolder(QWidget* frm, const QString& sTitle, bool bTrailingSeparator = true);
// The printer dialog on the program's printer; without any printer installed a message says so.
void fnPrinterSetup(QWidget* frm);
// The text shown when no printer is installed.
QString noPrinterText();
// The printer every print of the program goes to.
QPrinter& programPrinter();

// Dials sNumber on the modem of the configured serial port: "ATDT", the number's dial characters and a
// carriage return. Errors are not shown (no modem, port busy); true when the command was written.
bool fnDialNumber(const QString& sNumber);
// The dial characters of sNumber ("/", "-", ".", blanks and anything a modem would not dial removed).
QString fnDialString(const QString& sNumber);

// Gives frm the program's icon.
void fnSetFormIcons(QWidget* frm);
