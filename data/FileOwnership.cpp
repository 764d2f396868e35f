/*
 * Copies the mode, owner and group of one file to another. The form taking paths reads the model
 * with stat() and opens the target, then leaves the change to the form taking a descriptor;
 * failures come back as false with the reason in errno.
 */
#include "FileOwnership.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool fnReadOwnership(const QString& path, FileOwnership* ownership)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    *ownership = {mode_t(st.st_mode & 07777), st.st_uid, st.st_gid};
    return true;
}

bool fnKeepModeAndOwner(int fd, const FileOwnership& ownership)
{
    // An id of -1 tells fchown() to leave that one unchanged; with both unknown the call is
    // skipped.
    if ((ownership.owner != uid_t(-1) || ownership.group != gid_t(-1)) &&
        ::fchown(fd, ownership.owner, ownership.group) != 0) {
        if (errno != EPERM) return false;
        // Not ours to give away: the group at least, when the user belongs to it.
        if (ownership.group != gid_t(-1) && ::fchown(fd, uid_t(-1), ownership.group) != 0 && errno != EPERM)
            return false;
    }
    // After the owner: a change of owner clears the set-id bits.
    return ::fchmod(fd, ownership.mode) == 0;
}

bool fnKeepModeAndOwner(const QString& like, const QString& path, QString* error)
{
    FileOwnership ownership;
    const auto failed = [&](int why) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(why)));
        // Set last, since building the message may change errno.
        errno = why;
        return false;
    };
    if (!fnReadOwnership(like, &ownership)) return failed(errno);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    const bool kept = fnKeepModeAndOwner(fd, ownership);
    // Kept before close(), which may overwrite it.
    const int why = errno;
    ::close(fd);
    return kept || failed(why);
}
