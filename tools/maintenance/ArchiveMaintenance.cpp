#include "ArchiveMaintenance.h"

#include "ArchiveLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QThread>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace ArchiveMaintenance {

namespace {

constexpr int kNoFileError = 2; // what the system says of a missing file

bool fail(MaintenanceError* error, int number, const QString& description)
{
    if (error) *error = {number, description, false};
    return false;
}

// True, with the error, when the archive is not there.
bool missing(const QString& archive, MaintenanceError* error)
{
    if (QFileInfo(archive).isFile()) return false;
    fail(error, kNoFileError,
         QStringLiteral("Il file %1 non è stato trovato.").arg(QDir::toNativeSeparators(archive)));
    return true;
}

bool failErrno(MaintenanceError* error, const QString& what)
{
    const int number = errno;
    return fail(error, number, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(number)));
}

bool failZip(MaintenanceError* error, zip_error_t* ze, const QString& what)
{
    const int number = zip_error_code_zip(ze);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(ze));
    zip_error_fini(ze);
    return fail(error, number, what + QStringLiteral(": ") + text);
}

bool failZip(MaintenanceError* error, zip_t* za, const QString& what)
{
    zip_error_t* ze = zip_get_error(za);
    return fail(error, zip_error_code_zip(ze),
                what + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(ze)));
}

// The zip file at path opened with libzip's flags; nullptr with the error when it cannot be.
zip_t* openZip(const QString& path, int flags, MaintenanceError* error)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        failZip(error, &ze, QDir::toNativeSeparators(path));
    }
    return za;
}

// A plain connection of this thread to one file, closed (and, for a file in write-ahead mode,
// checkpointed with its -wal and -shm removed by the engine) when it goes.
class Connection
{
public:
    explicit Connection(const QString& file)
        : m_name(QStringLiteral("ordalin:%1:%2").arg(QUuid::createUuid().toString(QUuid::Id128), file))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        m_open = db.open();
        m_error = db.lastError();
    }
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool open() const { return m_open; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    QSqlError openError() const { return m_error; }
    void close()
    {
        if (m_name.isEmpty()) return;
        {
            QSqlDatabase d = db();
            if (d.isOpen()) QSqlQuery(d).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            d.close();
        }
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
    }

private:
    QString m_name;
    bool m_open = false;
    QSqlError m_error;
};

int sqlNumber(const QSqlError& e)
{
    bool ok = false;
    const int n = e.nativeErrorCode().toInt(&ok);
    return ok && n != 0 ? n : 1;
}

QString sqlText(const QSqlError& e)
{
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// "ok", or what the engine found wrong with the file.
bool checkFile(const QSqlDatabase& db, const QString& pragma, const QString& what, MaintenanceError* error)
{
    QSqlQuery q(db);
    if (!q.exec(pragma))
        return fail(error, sqlNumber(q.lastError()), what + QStringLiteral(": ") + sqlText(q.lastError()));
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    if (problems == QStringList{QStringLiteral("ok")}) return true;
    return fail(error, SQLITE_CORRUPT,
                what + QStringLiteral(": ") + problems.mid(0, 5).join(QStringLiteral("; ")));
}

// A file the engine would read together with the archive: its write-ahead log and shared memory.
QStringList companions(const QString& file)
{
    return {file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")};
}

// Removes the companions a closed file left, empty ones only: a log that still holds pages belongs
// to a file someone else has open, and then nothing may take the file's name.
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

// A new empty file of mode 0600 with a unique name beside target; empty when none could be made.
QString temporaryBeside(const QString& target, MaintenanceError* error)
{
    QTemporaryFile file(target + QStringLiteral(".XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open()) {
        fail(error, file.error(),
             QDir::toNativeSeparators(target) + QStringLiteral(": ") + file.errorString());
        return {};
    }
    return file.fileName();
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

bool compactUnlocked(const QString& archive, const Progress& progress, MaintenanceError* error)
{
    const QFileInfo info(archive);
    const QString copy = temporaryBeside(info.absoluteFilePath(), error);
    if (copy.isEmpty()) return false;
    bool done = false;
    {
        Connection source(info.absoluteFilePath());
        if (!source.open()) {
            QFile::remove(copy);
            return fail(error, sqlNumber(source.openError()), sqlText(source.openError()));
        }
        if (!checkFile(source.db(), QStringLiteral("PRAGMA integrity_check"),
                       QStringLiteral("L'archivio è danneggiato e non può essere riparato"), error)) {
            source.close();
            QFile::remove(copy);
            return false;
        }
        VacuumWatch watch{copy, qMax<qint64>(1, info.size()), &progress, {}};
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
        done = q.exec();
        if (progress && handle) sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        if (!done) fail(error, sqlNumber(q.lastError()), sqlText(q.lastError()));
        q.finish();
    }
    if (done) {
        Connection check(copy);
        done = check.open() && checkFile(check.db(), QStringLiteral("PRAGMA quick_check"),
                                         QStringLiteral("La copia compattata non è integra"), error);
        check.close();
        if (done) clearCompanions(copy, nullptr);
    }
    if (done && !QFile::setPermissions(copy, QFile::permissions(info.absoluteFilePath())))
        done = failErrno(error, QDir::toNativeSeparators(copy));
    done = done && clearCompanions(info.absoluteFilePath(), error) &&
           replaceFile(copy, info.absoluteFilePath(), error);
    if (!done) {
        for (const QString& c : companions(copy))
            QFile::remove(c);
        QFile::remove(copy);
        return false;
    }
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

namespace {

constexpr int kInUse = 3356; // the number the older engine gave a file opened by another program

// Takes the archive lock exclusively: false with the error when a program works on the archive.
bool holdExclusive(ArchiveLock& lock, MaintenanceError* error)
{
    switch (lock.lockExclusive()) {
    case ArchiveLock::Result::Ok:
        return true;
    case ArchiveLock::Result::Busy:
        if (error)
            *error = {
                kInUse,
                QStringLiteral("L'archivio %1 è in uso.").arg(QDir::toNativeSeparators(lock.archivePath())),
                true};
        return false;
    case ArchiveLock::Result::Error:
        break;
    }
    return fail(error, EACCES, lock.errorString());
}

} // namespace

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
    const QString building = temporaryBeside(target, error);
    if (building.isEmpty()) return false;
    const auto discard = [&building] { QFile::remove(building); };

    zip_t* za = openZip(building, ZIP_CREATE | ZIP_TRUNCATE, error);
    if (!za) {
        discard();
        return false;
    }
    zip_source_t* src = zip_source_file(za, QFile::encodeName(source.absoluteFilePath()).constData(), 0, -1);
    zip_int64_t index = -1;
    if (src) {
        index = zip_file_add(za, source.fileName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) zip_source_free(src);
    }
    // Fast deflate: the archive compresses well at level 1 and the backup is the slow part.
    if (index < 0 || zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0) {
        failZip(error, za, QDir::toNativeSeparators(zip));
        zip_discard(za);
        discard();
        return false;
    }
    ZipProgress state{&progress};
    if (progress) zip_register_progress_callback_with_state(za, 0.01, zipProgress, nullptr, &state);
    if (zip_close(za) != 0) {
        failZip(error, za, QDir::toNativeSeparators(zip));
        zip_discard(za);
        discard();
        return false;
    }
    if (!QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner)) {
        failErrno(error, QDir::toNativeSeparators(building));
        discard();
        return false;
    }
    if (!replaceFile(building, target, error)) {
        discard();
        return false;
    }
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
    zip_t* za = openZip(zip, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!za) return false;
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        const QString problem = entryProblem(za, zip_uint64_t(i), name);
        if (!problem.isEmpty()) {
            zip_discard(za);
            return fail(error, kRefusedEntry,
                        QStringLiteral("Il file %1 non può essere ripristinato: %2.")
                            .arg(QDir::toNativeSeparators(zip), problem));
        }
        names << name;
    }
    zip_discard(za);
    if (entries) *entries = names;
    return true;
}

bool unzipArchive(const QString& zip, const QString& folder, const Progress& progress,
                  MaintenanceError* error)
{
    QStringList names;
    if (!zipEntries(zip, &names, error)) return false;
    const QDir root(folder);
    if (!root.exists())
        return fail(
            error, kNoFileError,
            QStringLiteral("La cartella %1 non è stata trovata.").arg(QDir::toNativeSeparators(folder)));

    // An archive that the zip replaces must be free: nobody may have it open while its file changes.
    std::vector<std::unique_ptr<ArchiveLock>> locks;
    for (const QString& name : names) {
        const QString target = root.absoluteFilePath(name);
        if (!name.endsWith(QLatin1String(".db")) || !QFileInfo(target).isFile()) continue;
        locks.push_back(std::make_unique<ArchiveLock>(target));
        if (!holdExclusive(*locks.back(), error)) return false;
    }

    zip_t* za = openZip(zip, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!za) return false;
    QStringList madeFolders;
    QList<QPair<QString, QString>> extracted; // temporary file, target
    const auto undo = [&] {
        for (const auto& [temporary, target] : extracted)
            QFile::remove(temporary);
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            root.rmdir(*it);
        zip_discard(za);
        return false;
    };
    const auto makeFolder = [&](const QString& relative) {
        QString path;
        for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path = path.isEmpty() ? part : path + QLatin1Char('/') + part;
            if (root.exists(path)) continue;
            if (!root.mkdir(path)) return false;
            madeFolders << path;
        }
        return true;
    };

    qint64 total = 0;
    for (int i = 0; i < names.size(); ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0) total += qint64(st.size);
    }
    qint64 written = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (name.endsWith(QLatin1Char('/'))) {
            if (!makeFolder(name)) {
                failErrno(error, QDir::toNativeSeparators(root.filePath(name)));
                return undo();
            }
            continue;
        }
        const int slash = name.lastIndexOf(QLatin1Char('/'));
        if (slash > 0 && !makeFolder(name.left(slash))) {
            failErrno(error, QDir::toNativeSeparators(root.filePath(name.left(slash))));
            return undo();
        }
        const QString target = root.absoluteFilePath(name);
        if (QFileInfo(target).isDir()) {
            fail(error, EISDIR, QStringLiteral("%1 è una cartella").arg(QDir::toNativeSeparators(target)));
            return undo();
        }
        const QString temporary = temporaryBeside(target, error);
        if (temporary.isEmpty()) return undo();
        extracted.append({temporary, target});
        QFile out(temporary);
        zip_file_t* in = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!in || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (in)
                zip_fclose(in);
            else
                failZip(error, za, QDir::toNativeSeparators(zip));
            if (!in) return undo();
            fail(error, out.error(),
                 QDir::toNativeSeparators(temporary) + QStringLiteral(": ") + out.errorString());
            return undo();
        }
        bool ok = true;
        for (;;) {
            // The engine checks the entry's CRC at its end: a damaged entry fails its last read.
            const zip_int64_t n = zip_fread(in, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                zip_error_t* ze = zip_file_get_error(in);
                fail(error, zip_error_code_zip(ze),
                     QDir::toNativeSeparators(zip) + QStringLiteral(": ") +
                         QString::fromLocal8Bit(zip_error_strerror(ze)));
                ok = false;
                break;
            }
            if (n == 0) break;
            if (out.write(buffer.constData(), n) != n) {
                fail(error, out.error(),
                     QDir::toNativeSeparators(temporary) + QStringLiteral(": ") + out.errorString());
                ok = false;
                break;
            }
            written += n;
            if (progress && total > 0) progress(int(qMin<qint64>(99, written * 100 / total)));
        }
        zip_fclose(in);
        if (ok && !out.flush()) ok = fail(error, out.error(), out.errorString());
        out.close();
        if (!ok) return undo();
    }
    zip_discard(za);
    za = nullptr;
    // Every file was read whole: now they take their names. A replaced archive's old log and shared
    // memory go first, so that the new file is never read with them.
    for (const auto& [temporary, target] : extracted) {
        for (const QString& c : companions(target))
            if (QFileInfo::exists(c) && !QFile::remove(c)) {
                failErrno(error, QDir::toNativeSeparators(c));
                for (const auto& pair : extracted)
                    QFile::remove(pair.first);
                return false;
            }
        if (!replaceFile(temporary, target, error)) {
            for (const auto& pair : extracted)
                QFile::remove(pair.first);
            return false;
        }
    }
    if (progress) progress(100);
    return true;
}

} // namespace ArchiveMaintenance
