#include "BackupName.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool fnIsSameFile(const QString& a, const QString& b)
{
    struct stat first
    {
    }, second{};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

QString fnSetAsideBackup(const QString& path, const QDateTime& when, QString* error)
{
    const QString aside = path + QLatin1Char('.') + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(aside);
    const auto failed = [&](const QString& name, int number) {
        if (error) *error = QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(std::strerror(number)));
        return QString();
    };
    // A second name first and then the first one removed: a file already under the new name is never
    // replaced, and the data keeps a name at every moment.
    if (::link(from.constData(), to.constData()) != 0) {
        const int number = errno;
        if (number == EEXIST) return failed(aside, number);
        // Where the file system has no links, a rename that still replaces nothing.
        struct stat existing
        {
        };
        if (::lstat(to.constData(), &existing) == 0) return failed(aside, EEXIST);
        if (::rename(from.constData(), to.constData()) != 0) return failed(path, errno);
    } else if (::unlink(from.constData()) != 0) {
        const int number = errno;
        ::unlink(to.constData());
        return failed(path, number);
    }
    ::chmod(to.constData(), S_IRUSR | S_IWUSR);
    return aside;
}
