// The lock file beside an archive, taken with flock: every program that works on the archive holds it
// shared, so several users work at once; a conversion, an upgrade, a compaction or a restore holds it
// exclusive, so nobody works on a file that is being rewritten.
#pragma once

#include <QString>

class ArchiveLock
{
public:
    enum class Mode { None, Shared, Exclusive };
    enum class Result {
        Ok,    // the lock is held in the mode asked
        Busy,  // another holder is in the way (nothing waited)
        Error, // the lock file cannot be opened or locked; errorString() says why
    };

    // Locks nothing yet; the lock file is lockPath(archivePath).
    explicit ArchiveLock(const QString& archivePath);
    ~ArchiveLock(); // releases the lock and closes the file
    ArchiveLock(const ArchiveLock&) = delete;
    ArchiveLock& operator=(const ArchiveLock&) = delete;

    // The lock file of an archive: its path with ".lock" added ("dbTavendo4.db.lock").
    static QString lockPath(const QString& archivePath);

    // Takes the lock shared without waiting; an exclusive lock held by this object becomes shared.
    Result lockShared();
    // Takes the lock exclusive without waiting. A shared lock held by this object is upgraded on the
    // same descriptor (a second descriptor of this process would be refused by its own shared lock);
    // when the upgrade fails the shared lock is taken again, so the holder keeps working as before.
    Result lockExclusive();
    // Gives the lock back (the file stays, to be locked again).
    void release();

    Mode mode() const { return m_mode; }
    QString archivePath() const { return m_archivePath; }
    QString errorString() const { return m_error; }

private:
    bool open();
    Result take(int operation, Mode mode);

    QString m_archivePath;
    QString m_error;
    int m_fd = -1;
    Mode m_mode = Mode::None;
};

// The lock that this process holds on the archive it works on, from the start-up's archive check to the
// end. nullptr before the check took it.
ArchiveLock* fnArchiveLock();
// Takes the process's shared lock on archivePath (a lock on another archive is given back first).
ArchiveLock::Result fnTakeArchiveLock(const QString& archivePath);
// Gives the process's lock back (tests, and a start-up that ends).
void fnReleaseArchiveLock();
