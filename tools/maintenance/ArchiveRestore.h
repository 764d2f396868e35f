// The restore of a backup zip file into a folder, in three steps with one place that undoes them:
// checking every entry, the folder and the paths below it before anything is written; extracting each
// file to a temporary beside its target, its size watched and an SQLite file checked whole; swapping
// them in, the files they replace kept aside under "<name>.restore-bak" until every new file has its name.
#pragma once

#include "ArchiveMaintenance.h"
#include "ZipFiles.h"

#include <QDir>
#include <functional>
#include <memory>
#include <vector>

class ArchiveLock;
class TemporaryFile;

class ArchiveRestore
{
public:
    // An entry larger than this, declared or written, is refused: a zip file built to fill the disk.
    static constexpr qint64 kEntryLimit = qint64(16) << 30;

    ArchiveRestore(const QString& zip, const QString& folder, ArchiveMaintenance::Progress progress);
    ~ArchiveRestore();
    ArchiveRestore(const ArchiveRestore&) = delete;
    ArchiveRestore& operator=(const ArchiveRestore&) = delete;

    // True when every file of the zip has its name in the folder. On failure the folder is as it was.
    bool run(MaintenanceError* error);

    // Tests use a smaller limit (0 puts kEntryLimit back) and a rename that fails where they say
    // (nullptr puts the system's back) for the step that gives the new files their names.
    static void setEntryLimitForTests(qint64 bytes);
    using Rename = std::function<bool(const QString& from, const QString& to)>;
    static void setRenameForTests(Rename rename);

private:
    struct Entry;

    bool check(MaintenanceError* error);
    bool extract(MaintenanceError* error);
    bool extractFile(Entry& entry, zip_t* zip, qint64 total, qint64* written, MaintenanceError* error);
    bool checkDatabase(const Entry& entry, MaintenanceError* error) const;
    bool swapIn(MaintenanceError* error);
    void rollBack();
    bool makeFolders(const QString& relative, MaintenanceError* error);

    QString m_zip;
    QDir m_root;
    ArchiveMaintenance::Progress m_progress;
    std::vector<Entry> m_entries;
    QStringList m_madeFolders; // relative to the root, in the order they were made
    std::vector<std::unique_ptr<ArchiveLock>> m_locks;
};
