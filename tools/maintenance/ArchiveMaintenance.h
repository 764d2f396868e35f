// Ordalin's three operations on an archive file, with no window: compaction in place, a backup into a
// zip file and the restore of a zip file into a folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Why an operation failed: inUse when another program holds the archive, else a number and the
// description to show.
struct MaintenanceError
{
    int number = 0;
    QString description;
    bool inUse = false;
};

namespace ArchiveMaintenance {

// Told the percentage done (0..100) from time to time; called on the working thread.
using Progress = std::function<void(int)>;

// Checks the archive, copies it compacted into a new file beside it and puts the copy in its place
// with the archive's permissions. The archive is left as it was on any failure, with no file added.
// Holds the archive lock exclusively while it works, and first removes the temporary files that a
// compaction killed half-way left beside the archive.
bool compact(const QString& archive, const Progress& progress, MaintenanceError* error);

// Compacts the archive, then stores it as the one entry of a new zip file (0600) that takes zip's
// name, replacing a file of that name. The archive lock is held exclusively throughout. Temporary files
// of a backup killed half-way beside zip are removed first.
bool backup(const QString& archive, const QString& zip, const Progress& progress, MaintenanceError* error);

// The zip step of the backup alone, for an archive nobody writes.
bool zipArchive(const QString& archive, const QString& zip, const Progress& progress,
                MaintenanceError* error);

// The paths, relative to the target folder, of the files and folders of a zip file: every entry is
// checked first, and a zip holding any entry that could land outside the folder or that is not a
// plain file or folder is refused as a whole.
bool zipEntries(const QString& zip, QStringList* entries, MaintenanceError* error);

// Restores every file of zip into folder (ArchiveRestore): nothing is replaced unless every entry passes
// its checks (a plain name below the folder, not through a symbolic link, within the size limit; a file
// named like a database of the program a whole SQLite file, an archive one that the start-up opens or
// converts) and every file takes its name; otherwise the folder is left as it was. The engine's journals
// are refused and its logs and shared memory never written: a log that comes with its database is folded
// into it. A restored file keeps the mode, owner and group of the file it replaces; a replaced database
// takes its own log in first; the archives are held with the archive lock meanwhile.
bool unzipArchive(const QString& zip, const QString& folder, const Progress& progress,
                  MaintenanceError* error);

// Renames from over to in one step, replacing a file of that name.
bool replaceFile(const QString& from, const QString& to, MaintenanceError* error);

} // namespace ArchiveMaintenance
