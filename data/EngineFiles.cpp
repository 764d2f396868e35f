#include "EngineFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <optional>
#include <sys/stat.h>

namespace {
QMutex g_lock;
// Connection name → the database file it opened (its absolute path).
QHash<QString, QString> g_open;

struct FileId
{
    dev_t device = 0;
    ino_t number = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileId(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// The database file and the companions the engine keeps beside it, under the name it was opened by and
// under the name its links lead to (where the engine puts them).
QStringList engineFiles(const QString& database)
{
    QStringList bases{database};
    const QString resolved = QFileInfo(database).canonicalFilePath();
    if (!resolved.isEmpty() && resolved != database) bases << resolved;
    QStringList out;
    for (const QString& base : std::as_const(bases))
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            out << base + QLatin1String(suffix);
    return out;
}
} // namespace

void fnNoteEngineFileOpened(const QString& connection, const QString& path)
{
    const QMutexLocker locker(&g_lock);
    g_open.insert(connection, QFileInfo(path).absoluteFilePath());
}

void fnNoteEngineFileClosed(const QString& connection)
{
    const QMutexLocker locker(&g_lock);
    g_open.remove(connection);
}

bool fnIsOpenEngineFile(const QString& path)
{
    const std::optional<FileId> id = fileId(path);
    if (!id) return false; // nothing there to open
    QStringList databases;
    {
        const QMutexLocker locker(&g_lock);
        databases = g_open.values();
    }
    databases.removeDuplicates();
    for (const QString& database : std::as_const(databases))
        for (const QString& file : engineFiles(database))
            if (fileId(file) == id) return true;
    return false;
}
