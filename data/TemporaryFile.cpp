#include "TemporaryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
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

// The final name of a temporary file name ("<final>.XXXXXX.tmp"), or an empty text.
QString finalNameOf(const QString& name)
{
    const qsizetype extra = 1 + kRandomLength + kSuffix.size();
    if (name.size() <= extra || !name.endsWith(kSuffix) || name[name.size() - extra] != QLatin1Char('.'))
        return {};
    return name.left(name.size() - extra);
}

// What the engine makes beside a file it opens under the file's name: its log, shared memory and journal.
void removeWithCompanions(const QString& path)
{
    for (const char* companion : {"-wal", "-shm", "-journal"})
        ::unlink(QFile::encodeName(path + QLatin1String(companion)).constData());
    ::unlink(QFile::encodeName(path).constData());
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
    // Removed while still locked, so that no other run finds it free in between.
    if (!m_released && !m_path.isEmpty()) removeWithCompanions(m_path);
    close();
}

void TemporaryFile::close()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

QString TemporaryFile::errorString() const
{
    return QString::fromLocal8Bit(std::strerror(m_error));
}

void TemporaryFile::removeStale(const QString& finalPath)
{
    const QFileInfo target(finalPath);
    removeStale(target.absolutePath(), {target.fileName()});
}

void TemporaryFile::removeStale(const QString& folder, const QStringList& names)
{
    const QSet<QString> finals(names.cbegin(), names.cend());
    const QDir dir(folder);
    // Sorted: what was made beside a file ("<name>-wal", libzip's "<name>.XXXXXX") follows its name.
    const QStringList listing = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : listing) {
        if (!finals.contains(finalNameOf(name))) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // Its maker is gone when the lock is free.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            for (const QString& prefix : {name + QLatin1Char('-'), name + QLatin1Char('.')})
                for (auto it = std::lower_bound(listing.cbegin(), listing.cend(), prefix);
                     it != listing.cend() && it->startsWith(prefix); ++it)
                    QFile::remove(dir.filePath(*it));
            ::unlink(path.constData());
        }
        ::close(fd);
    }
}
