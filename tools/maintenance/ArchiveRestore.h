// The restore of a backup zip file into a folder, in three steps with one place that undoes them:
// checking every entry, the folder and the paths below it before anything is written, and taking the
// archive locks; extracting each file to a temporary beside its target, its size watched, a database's
// own log folded into it and an archive checked as the start-up would take it; swapping them in, the
// target archives' logs folded first and the files they replace kept aside under "<name>.restore-bak"
// until every new file has its name. No log, journal or shared memory of the engine is ever written.
#pragma once

#include "ArchiveMaintenance.h"
#include "FileOwnership.h"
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
    ~ArchiveRestore(); // gives the locks back, removing those it made for archives that are not there
    ArchiveRestore(const ArchiveRestore&) = delete;
    ArchiveRestore& operator=(const ArchiveRestore&) = delete;

    // Checks the zip's entries and the folder and takes the archive locks (the folder's dbTavendo4.db
    // when it is there, and every archive of the zip), held until the object goes; nothing is written but the
    // lock files. False with the error (inUse when another program holds an archive).
    bool prepare(MaintenanceError* error);
    // The files of the folder that the restore replaces (after prepare()).
    QStringList replacedFiles() const;

    // True when every file of the zip has its name in the folder (prepare() first, when not done). On
    // failure the folder is as it was, its archives with every committed change.
    bool run(MaintenanceError* error);

    // Tests use a smaller limit (0 puts kEntryLimit back), a rename that fails where they say (nullptr
    // puts the system's back) for the step that gives the new files their names, and a call after each
    // step that changes a file of the folder (to end the process there).
    static void setEntryLimitForTests(qint64 bytes);
    using Rename = std::function<bool(const QString& from, const QString& to)>;
    static void setRenameForTests(Rename rename);
    using FileStep = std::function<void(const QString& step)>;
    static void setFileStepForTests(FileStep step);

private:
    struct Entry;

    bool check(MaintenanceError* error);
    bool lockArchives(MaintenanceError* error);
    void recoverEarlierRuns();
    bool extract(MaintenanceError* error);
    bool extractFile(Entry& entry, zip_t* zip, qint64 total, qint64* written, MaintenanceError* error);
    bool extractLog(const Entry& database, zip_t* zip, MaintenanceError* error);
    bool checkDatabase(const Entry& entry, MaintenanceError* error) const;
    bool swapIn(MaintenanceError* error);
    void rollBack();
    bool makeFolders(const QString& relative, MaintenanceError* error);
    void removeMadeLocks();

    QString m_zip;
    QDir m_root;
    ArchiveMaintenance::Progress m_progress;
    bool m_prepared = false;
    std::vector<Entry> m_entries;
    QStringList m_madeFolders; // relative to the root, in the order they were made
    std::vector<std::unique_ptr<ArchiveLock>> m_locks;
    QStringList m_madeLocks; // the archives whose lock file this restore made
};
