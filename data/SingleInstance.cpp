#include "SingleInstance.h"

#include "ProgramFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The locks held, by file name.
std::map<QString, std::unique_ptr<QLockFile>>& instanceLocks()
{
    static std::map<QString, std::unique_ptr<QLockFile>> locks;
    return locks;
}

const QString kTavendoLock = QStringLiteral("Tavendo4.lock");

// How long an instance may take between making its lock file and writing its name into it.
constexpr std::chrono::seconds kUnwrittenLockAge{5};

enum class Holder { Live, Ended, OtherMachine };

// Who holds the lock file at path, as QLockFile writes it: process number, program, host name, machine
// and boot ids, a line each. machine gets the name of another machine.
Holder lockHolder(const QString& path, QString* machine)
{
    QFile file(path);
    const bool readable = file.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = readable ? file.read(4096).split('\n') : QList<QByteArray>();
    bool isNumber = false;
    const qint64 pid = lines.value(0).toLongLong(&isNumber);
    if (!isNumber || pid <= 0) {
        // Empty, garbage or unreadable: an instance that is still starting, or one that ended before it
        // wrote its name.
        const QDateTime written = QFileInfo(path).lastModified().toUTC();
        const qint64 age = std::abs(written.msecsTo(QDateTime::currentDateTimeUtc()));
        return written.isValid() && age < std::chrono::milliseconds(kUnwrittenLockAge).count()
                   ? Holder::Live
                   : Holder::Ended;
    }
    const QByteArray host = lines.value(2).trimmed(), hostId = lines.value(3).trimmed(),
                     bootId = lines.value(4).trimmed();
    const QByteArray ourHostId = QSysInfo::machineUniqueId();
    const bool sameHost = !hostId.isEmpty() && !ourHostId.isEmpty()
                              ? hostId == ourHostId
                              : host.isEmpty() || host == QSysInfo::machineHostName().toUtf8();
    if (!sameHost) {
        *machine = QString::fromUtf8(host.isEmpty() ? hostId : host);
        return Holder::OtherMachine;
    }
    // Written before the machine last started: the number means nothing now.
    if (!bootId.isEmpty() && bootId != QSysInfo::bootUniqueId()) return Holder::Ended;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return Holder::Ended;
    // The number may belong to another program by now.
    QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    running.remove(QStringLiteral(" (deleted)")); // a program replaced by an update while it runs
    return running.isEmpty() || QFileInfo(running).fileName() == QString::fromUtf8(lines.value(1))
               ? Holder::Live
               : Holder::Ended;
}

// Removes a lock file whose holder has ended. The holder's own lock on the file (QLockFile's flock) is
// taken first, as QLockFile does, so a lock file still held open by a live instance is never removed.
// Returns 0, or the error number; EBUSY when the file is held after all.
int removeEndedLock(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return EBUSY;
    }
    const int result = ::unlink(name.constData()) == 0 || errno == ENOENT ? 0 : errno;
    if (fd >= 0) ::close(fd);
    return result;
}
} // namespace

InstanceLock fnSingleInstance(QString* machine)
{
    return fnInstanceLock(kTavendoLock, machine);
}

void fnReleaseSingleInstance()
{
    fnReleaseInstanceLock(kTavendoLock);
}

InstanceLock fnInstanceLock(const QString& fileName, QString* machine)
{
    std::unique_ptr<QLockFile>& held = instanceLocks()[fileName];
    if (held) return InstanceLock::Held;
    // The messages name the program by its lock.
    const QByteArray program = QFileInfo(fileName).completeBaseName().toLocal8Bit();
    auto lock = std::make_unique<QLockFile>(programPath(fileName));
    // Held for the whole run, however long: only a lock whose process is gone is stale.
    lock->setStaleLockTime(0);
    // A lock taken over may be taken by another starting instance in between: then that one is running.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (lock->tryLock(0)) {
            held = std::move(lock);
            return InstanceLock::Held;
        }
        // A program folder that cannot hold the lock cannot tell instances apart; it does not stop the
        // start.
        if (lock->error() != QLockFile::LockFailedError) {
            std::fprintf(stderr, "%s: cannot write %s; a second instance will not be noticed.\n",
                         program.constData(), qPrintable(lock->fileName()));
            return InstanceLock::Unchecked;
        }
        QString other;
        switch (lockHolder(lock->fileName(), &other)) {
        case Holder::Live:
            return InstanceLock::Running;
        case Holder::OtherMachine:
            if (machine) *machine = other;
            return InstanceLock::OtherMachine;
        case Holder::Ended:
            break;
        }
        if (const int error = removeEndedLock(lock->fileName())) {
            if (error == EBUSY) return InstanceLock::Running;
            // A folder that may only be read keeps the old lock.
            std::fprintf(
                stderr,
                "%s: %s was left by an instance that has ended and cannot be removed; a second instance "
                "will not be noticed.\n",
                program.constData(), qPrintable(lock->fileName()));
            return InstanceLock::Unchecked;
        }
    }
    return InstanceLock::Running;
}

void fnReleaseInstanceLock(const QString& fileName)
{
    instanceLocks().erase(fileName);
}
