#include "ArchiveMaintenance.h"

#include "ArchiveLock.h"
#include "ArchiveRestore.h"
#include "FileOwnership.h"
#include "MaintenanceSupport.h"
#include "PlainConnection.h"
#include "TemporaryFile.h"
#include "ZipFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>

namespace ArchiveMaintenance {

using namespace MaintenanceSupport;

namespace {

// Removes the companions a closed file left, empty ones only: a log that still holds pages belongs
// to a file someone else has open, and then nothing may take the file's name. Called with no connection
// of this process to the file open: an open one would go on writing into the log removed.
bool clearCompanions(const QString& file, MaintenanceError* error)
{
    for (const QString& c : companions(file)) {
        const QFileInfo info(c);
        if (!info.exists()) continue;
        if (c.endsWith(QLatin1String("-wal")) && info.size() > 0)
            return fail(error, SQLITE_BUSY,
                        QStringLiteral("Il file %1 contiene ancora modifiche non riportate nell'archivio.")
                            .arg(QDir::toNativeSeparators(c)));
        if (!QFile::remove(c)) return failErrno(error, QDir::toNativeSeparators(c));
    }
    return true;
}

struct VacuumWatch
{
    QString target;
    qint64 expected = 1;
    const Progress* progress = nullptr;
    QElapsedTimer clock;
};

// Called by the engine while it copies: the size the copy has reached against the archive's size.
int vacuumProgress(void* data)
{
    auto* watch = static_cast<VacuumWatch*>(data);
    if (watch->clock.elapsed() < 100) return 0;
    watch->clock.restart();
    const qint64 size = QFileInfo(watch->target).size();
    (*watch->progress)(int(qBound(qint64(0), size * 100 / watch->expected, qint64(99))));
    return 0;
}

// Copies the archive compacted into copy, which must be empty; false with the error.
bool vacuumInto(const QString& archive, const QString& copy, const Progress& progress,
                MaintenanceError* error)
{
    PlainConnection source(archive, PlainConnection::Mode::ReadWrite);
    if (!source.isOpen()) return fail(error, sqlNumber(source.openError()), sqlText(source.openError()));
    if (!checkFile(source.db(), QStringLiteral("PRAGMA integrity_check"),
                   QStringLiteral("L'archivio è danneggiato e non può essere riparato"), error))
        return false;
    VacuumWatch watch{copy, qMax<qint64>(1, QFileInfo(archive).size()), &progress, {}};
    watch.clock.start();
    // The engine's own handle, to watch the copy grow; without it the copy runs unwatched.
    const QVariant driverHandle = source.db().driver()->handle();
    sqlite3* handle = qstrcmp(driverHandle.typeName(), "sqlite3*") == 0
                          ? *static_cast<sqlite3* const*>(driverHandle.constData())
                          : nullptr;
    if (progress && handle) sqlite3_progress_handler(handle, 10000, vacuumProgress, &watch);
    QSqlQuery q(source.db());
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(copy);
    const bool done = q.exec();
    if (progress && handle) sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    if (!done) fail(error, sqlNumber(q.lastError()), sqlText(q.lastError()));
    return done;
}

bool compactUnlocked(const QString& archive, const Progress& progress, MaintenanceError* error)
{
    const QFileInfo info(archive);
    const QString path = info.absoluteFilePath();
    // What a compaction killed half-way left: nobody else compacts while the lock is held.
    TemporaryFile::removeStale(path);
    TemporaryFile copy(path);
    if (!copy.isOpen())
        return fail(error, copy.error(),
                    QDir::toNativeSeparators(path) + QStringLiteral(": ") + copy.errorString());
    if (!vacuumInto(path, copy.path(), progress, error)) return false;
    {
        PlainConnection check(copy.path(), PlainConnection::Mode::ReadWrite);
        if (!check.isOpen() || !checkFile(check.db(), QStringLiteral("PRAGMA quick_check"),
                                          QStringLiteral("La copia compattata non è integra"), error))
            return false;
    }
    clearCompanions(copy.path(), nullptr);
    // The archive's mode, owner and group: a compaction run as root must not take the shop's archive.
    if (QString why; !fnKeepModeAndOwner(path, copy.path(), &why)) return fail(error, errno, why);
    if (!clearCompanions(path, error) || !replaceFile(copy.path(), path, error)) return false;
    copy.release();
    if (progress) progress(100);
    return true;
}

} // namespace

bool replaceFile(const QString& from, const QString& to, MaintenanceError* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return failErrno(error, QDir::toNativeSeparators(to));
    return true;
}

bool compact(const QString& archive, const Progress& progress, MaintenanceError* error)
{
    if (missing(archive, error)) return false;
    ArchiveLock lock(archive);
    return holdExclusive(lock, error) && compactUnlocked(archive, progress, error);
}

bool backup(const QString& archive, const QString& zip, const Progress& progress, MaintenanceError* error)
{
    if (missing(archive, error)) return false;
    // Held through the zip too: nobody may change the archive between its compaction and its copy.
    ArchiveLock lock(archive);
    return holdExclusive(lock, error) && compactUnlocked(archive, progress, error) &&
           zipArchive(archive, zip, progress, error);
}

namespace {

struct ZipProgress
{
    const Progress* progress;
    int last = -1;
};

void zipProgress(zip_t*, double done, void* data)
{
    auto* state = static_cast<ZipProgress*>(data);
    const int percent = int(done * 100);
    if (percent == state->last) return;
    state->last = percent;
    (*state->progress)(percent);
}

} // namespace

bool zipArchive(const QString& archive, const QString& zip, const Progress& progress, MaintenanceError* error)
{
    if (missing(archive, error)) return false;
    const QFileInfo source(archive);
    const QString target = QFileInfo(zip).absoluteFilePath();
    // What a backup killed half-way left beside this zip file.
    TemporaryFile::removeStale(target);
    TemporaryFile building(target);
    if (!building.isOpen())
        return fail(error, building.error(),
                    QDir::toNativeSeparators(target) + QStringLiteral(": ") + building.errorString());

    ZipHandle za = ZipFiles::open(building.path(), ZIP_CREATE | ZIP_TRUNCATE, error);
    if (!za) return false;
    // The zip reads the archive by a descriptor of its own: only after the compaction closed its
    // connections, so that closing that descriptor ends no lock of an engine connection of this process.
    zip_source_t* src =
        zip_source_file(za.get(), QFile::encodeName(source.absoluteFilePath()).constData(), 0, -1);
    zip_int64_t index = -1;
    if (src) {
        index = zip_file_add(za.get(), source.fileName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) zip_source_free(src);
    }
    // Fast deflate: the archive compresses well at level 1 and the backup is the slow part.
    if (index < 0 || zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0)
        return ZipFiles::fail(error, za.get(), QDir::toNativeSeparators(zip));
    ZipProgress state{&progress};
    if (progress) zip_register_progress_callback_with_state(za.get(), 0.01, zipProgress, nullptr, &state);
    if (zip_close(za.get()) != 0) return ZipFiles::fail(error, za.get(), QDir::toNativeSeparators(zip));
    za.release(); // closed: written and freed
    if (!QFile::setPermissions(building.path(), QFile::ReadOwner | QFile::WriteOwner))
        return failErrno(error, QDir::toNativeSeparators(building.path()));
    if (!replaceFile(building.path(), target, error)) return false;
    building.release();
    return true;
}

namespace {

// Why an entry may not be extracted, or an empty text.
QString entryProblem(zip_t* za, zip_uint64_t index, const QString& name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty()) return QStringLiteral("una voce senza nome");
    if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || drive.match(name).hasMatch())
        return QStringLiteral("il percorso %1 esce dalla cartella di destinazione").arg(name);
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return QStringLiteral("il percorso %1 esce dalla cartella di destinazione").arg(name);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return QStringLiteral("gli attributi di %1 non sono leggibili").arg(name);
    if (opsys == ZIP_OPSYS_UNIX) {
        const mode_t type = mode_t(attributes >> 16) & S_IFMT;
        const bool folder = name.endsWith(QLatin1Char('/'));
        if (type == S_IFLNK) return QStringLiteral("%1 è un collegamento simbolico").arg(name);
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return QStringLiteral("%1 non è un file ordinario").arg(name);
        if ((type == S_IFDIR) != folder && type != 0)
            return QStringLiteral("%1 non è un file ordinario").arg(name);
    }
    return {};
}

constexpr int kRefusedEntry = ZIP_ER_INCONS;

} // namespace

bool zipEntries(const QString& zip, QStringList* entries, MaintenanceError* error)
{
    ZipHandle za = ZipFiles::open(zip, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!za) return false;
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        const QString problem = entryProblem(za.get(), zip_uint64_t(i), name);
        if (!problem.isEmpty())
            return fail(error, kRefusedEntry,
                        QStringLiteral("Il file %1 non può essere ripristinato: %2.")
                            .arg(QDir::toNativeSeparators(zip), problem));
        names << name;
    }
    if (entries) *entries = names;
    return true;
}

bool unzipArchive(const QString& zip, const QString& folder, const Progress& progress,
                  MaintenanceError* error)
{
    return ArchiveRestore(zip, folder, progress).run(error);
}

} // namespace ArchiveMaintenance
