#include "TemporaryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRandomLength = 6;
const QString kSuffix = QStringLiteral(".tmp");

// "<final>.XXXXXX.tmp" for a file name of that folder.
bool isTemporaryOf(const QString& name, const QString& finalName)
{
    return name.size() == finalName.size() + 1 + kRandomLength + kSuffix.size() &&
           name.startsWith(finalName + QLatin1Char('.')) && name.endsWith(kSuffix);
}

// The file and what was made beside it under its name: the engine's log, shared memory and journal,
// libzip's own temporary.
void removeWithFollowers(const QDir& dir, const QString& name)
{
    for (const QString& other : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (other.startsWith(name + QLatin1Char('-')) || other.startsWith(name + QLatin1Char('.')))
            QFile::remove(dir.filePath(other));
    QFile::remove(dir.filePath(name));
}

} // namespace

TemporaryFile::TemporaryFile(const QString& finalPath)
{
    const QByteArray pattern = QFile::encodeName(QFileInfo(finalPath).absoluteFilePath() + QLatin1Char('.') +
                                                 QString(kRandomLength, QLatin1Char('X')) + kSuffix);
    // A run that removes stale files may take a new one in the instant before its lock: then try again.
    for (int attempt = 0; attempt < 5 && m_fd < 0; ++attempt) {
        QByteArray name = pattern;
        const int fd = ::mkostemps(name.data(), int(kSuffix.size()), O_CLOEXEC);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        struct stat opened, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::stat(name.constData(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev) {
            m_fd = fd;
            m_path = QFile::decodeName(name);
            return;
        }
        ::close(fd);
    }
    m_error = EEXIST;
}

TemporaryFile::~TemporaryFile()
{
    if (m_fd < 0) return;
    // Removed while still locked, so that no other run finds it free in between.
    if (!m_released) {
        const QFileInfo info(m_path);
        removeWithFollowers(info.dir(), info.fileName());
    }
    ::close(m_fd);
}

QString TemporaryFile::errorString() const
{
    return QString::fromLocal8Bit(std::strerror(m_error));
}

void TemporaryFile::removeStale(const QString& finalPath)
{
    const QFileInfo target(finalPath);
    const QDir dir = target.dir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isTemporaryOf(name, target.fileName())) continue;
        const int fd = ::open(QFile::encodeName(dir.filePath(name)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // Its maker is gone when the lock is free.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) removeWithFollowers(dir, name);
        ::close(fd);
    }
}
