/*
 * Guards an archive with an flock on a sibling lock file, shared or exclusive, without waiting for
 * other holders. Both lock calls go through take(), which opens the descriptor on first use and
 * records the mode once the lock is granted. The descriptor stays open until destruction, so a
 * release and a later lock work on the same open file. The free functions at the end share one
 * process-wide instance.
 */
#include "ArchiveLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

ArchiveLock::ArchiveLock(const QString& archivePath) : m_archivePath(archivePath) {}

ArchiveLock::~ArchiveLock()
{
    if (m_fd >= 0) ::close(m_fd); // closing the descriptor drops the lock
}

QString ArchiveLock::lockPath(const QString& archivePath)
{
    return archivePath + QStringLiteral(".lock");
}

bool ArchiveLock::open()
{
    if (m_fd >= 0) return true;
    const QByteArray path = QFile::encodeName(lockPath(m_archivePath));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Saved because the second open overwrites errno: when that one reports only ENOENT, the
    // reason the file could not be created is the useful one.
    const int createError = errno;
    // flock needs no write access: a lock file left in a folder that became read-only still works.
    if (m_fd < 0) m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0) return true;
    // No lock file to fall back on: why it could not be made is what counts (a read-only folder).
    const int why = errno == ENOENT ? createError : errno;
    m_error =
        QStringLiteral("%1: %2").arg(lockPath(m_archivePath), QString::fromLocal8Bit(std::strerror(why)));
    return false;
}

ArchiveLock::Result ArchiveLock::take(int operation, Mode mode)
{
    m_error.clear();
    if (!open()) return Result::Error;
    // LOCK_NB turns a conflict into an immediate EWOULDBLOCK; only a call interrupted by a signal
    // is repeated.
    int rc = 0;
    do
        rc = ::flock(m_fd, operation | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_mode = mode;
        return Result::Ok;
    }
    if (errno == EWOULDBLOCK) {
        m_error = mode == Mode::Exclusive
                      ? QStringLiteral("l'archivio è in uso da un altro programma")
                      : QStringLiteral("l'archivio è in corso di conversione o di manutenzione");
        return Result::Busy;
    }
    m_error =
        QStringLiteral("%1: %2").arg(lockPath(m_archivePath), QString::fromLocal8Bit(std::strerror(errno)));
    return Result::Error;
}

ArchiveLock::Result ArchiveLock::lockShared()
{
    if (m_mode == Mode::Shared) return Result::Ok;
    return take(LOCK_SH, Mode::Shared);
}

ArchiveLock::Result ArchiveLock::lockExclusive()
{
    if (m_mode == Mode::Exclusive) return Result::Ok;
    const bool wasShared = m_mode == Mode::Shared;
    const Result result = take(LOCK_EX, Mode::Exclusive);
    if (result == Result::Ok || !wasShared) return result;
    // flock may drop the shared lock while it tries the upgrade.
    const QString why = m_error;
    // None until the retake succeeds, so the mode does not claim a lost lock; take() also clears
    // m_error, hence the saved text.
    m_mode = Mode::None;
    take(LOCK_SH, Mode::Shared);
    m_error = why;
    return result;
}

void ArchiveLock::release()
{
    if (m_fd >= 0) ::flock(m_fd, LOCK_UN);
    m_mode = Mode::None;
}

namespace {
std::unique_ptr<ArchiveLock> g_archiveLock;
}

ArchiveLock* fnArchiveLock()
{
    return g_archiveLock.get();
}

ArchiveLock::Result fnTakeArchiveLock(const QString& archivePath)
{
    // Another path destroys the old object, which drops its lock and invalidates pointers got from
    // fnArchiveLock().
    if (!g_archiveLock || g_archiveLock->archivePath() != archivePath)
        g_archiveLock = std::make_unique<ArchiveLock>(archivePath);
    return g_archiveLock->lockShared();
}

void fnReleaseArchiveLock()
{
    g_archiveLock.reset();
}
