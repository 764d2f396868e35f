#include "SingleInstance.h"

#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
std::unique_ptr<QLockFile> g_instanceLock;

// Whether the instance named in the lock file at path (as QLockFile writes it: process number, program,
// host name, machine and boot ids, a line each) may still be running. A lock that cannot be read, or
// comes from another machine, may be.
bool lockHolderMayRun(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).toLongLong(&isNumber);
    if (!isNumber || pid <= 0) return true;
    const QByteArray host = lines.value(2), hostId = lines.value(3), bootId = lines.value(4);
    const QByteArray ourHostId = QSysInfo::machineUniqueId();
    const bool sameHost = !hostId.isEmpty() && !ourHostId.isEmpty()
                              ? hostId == ourHostId
                              : host.isEmpty() || host == QSysInfo::machineHostName().toUtf8();
    if (!sameHost) return true;
    // Written before the machine last started: the number means nothing now.
    if (!bootId.isEmpty() && bootId != QSysInfo::bootUniqueId()) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
    // The number may belong to another program by now.
    QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    running.remove(QStringLiteral(" (deleted)")); // a program replaced by an update while it runs
    return running.isEmpty() || QFileInfo(running).fileName() == QString::fromUtf8(lines.value(1));
}
} // namespace

bool fnSingleInstance()
{
    if (g_instanceLock) return true;
    auto lock = std::make_unique<QLockFile>(programPath(QStringLiteral("Tavendo4.lock")));
    // Held for the whole run, however long: only a lock whose process is gone is stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        g_instanceLock = std::move(lock);
        return true;
    }
    // A program folder that cannot hold the lock cannot tell instances apart; it does not stop the start.
    // Nor does a lock left by an instance that ended, which QLockFile removes itself unless the folder may
    // not be written.
    if (lock->error() != QLockFile::LockFailedError) {
        std::fprintf(stderr, "Tavendo4: cannot write %s; a second instance will not be noticed.\n",
                     qPrintable(lock->fileName()));
        return true;
    }
    const QString folder = QFileInfo(lock->fileName()).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0 || lockHolderMayRun(lock->fileName()))
        return false;
    std::fprintf(
        stderr,
        "Tavendo4: %s was left by an instance that has ended and cannot be removed; a second instance "
        "will not be noticed.\n",
        qPrintable(lock->fileName()));
    return true;
}

void fnReleaseSingleInstance()
{
    g_instanceLock.reset();
}
