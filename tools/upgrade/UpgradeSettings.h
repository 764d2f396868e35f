// Schemora's settings file and the paths it names: the archive to upgrade and the new one beside it.
#pragma once

#include <QString>

struct UpgradeSettings
{
    QString appName; // shown in the caption after the tool's name
    QString archive; // the archive to upgrade
    QString target;  // the new archive, the archive's path followed by ".upg"

    enum Problem { None, NoSettingsFile, NoArchive, NoTarget };

    // Reads "Schemora.ini" in the program folder, section [CFG]: APPNAME, DBPATH (a folder relative to
    // the program folder, with "\" or "/"; empty for the program folder) and DBFILE. The first thing
    // missing is returned; the paths are filled as far as they could be.
    Problem load();
    // The message that ends the start for a problem.
    static QString problemText(Problem problem);
};
