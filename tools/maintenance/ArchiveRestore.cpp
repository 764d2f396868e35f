#include "ArchiveRestore.h"

#include "ArchiveChecks.h"
#include "ArchiveLock.h"
#include "MaintenanceSupport.h"
#include "PlainConnection.h"
#include "TemporaryFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace MaintenanceSupport;

namespace {

qint64 g_entryLimit = 0;
ArchiveRestore::Rename g_renameForTests;
ArchiveRestore::FileStep g_fileStepForTests;

const QString kAside = QStringLiteral(".restore-bak");
const QString kArchiveName = QStringLiteral("dbTavendo4.db");

qint64 entryLimit()
{
    return g_entryLimit > 0 ? g_entryLimit : ArchiveRestore::kEntryLimit;
}

void fileStep(const QString& step)
{
    static QMutex steps;
    const QMutexLocker one(&steps);
    if (g_fileStepForTests) g_fileStepForTests(step);
}

bool systemRename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool exists(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString asideName(const QString& path)
{
    return path + kAside;
}

// Removes a file of the keep-aside name.
void clearAside(const QString& path)
{
    ::unlink(QFile::encodeName(asideName(path)).constData());
}

// The mode a new file gets from this process: what any program the user runs would give it.
mode_t newFileMode()
{
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return 0666 & ~mask;
}

// The engine's companions by the end of a name, whatever its letter case (a share may ignore case).
enum class Companion { None, Log, SharedMemory, Journal };
Companion companionKind(const QString& name)
{
    if (name.endsWith(QLatin1String("-wal"), Qt::CaseInsensitive)) return Companion::Log;
    if (name.endsWith(QLatin1String("-shm"), Qt::CaseInsensitive)) return Companion::SharedMemory;
    if (name.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive)) return Companion::Journal;
    return Companion::None;
}

// The name a companion belongs to: "dbTavendo4.db" for "dbTavendo4.db-wal".
QString companionOwner(const QString& name)
{
    return name.left(name.lastIndexOf(QLatin1Char('-')));
}

// Folds the engine's log and journal of the database at path into it, so that no committed change lives
// in a file beside it; false when the engine cannot (a damaged file).
bool foldLog(const QString& path)
{
    const QStringList beside = companions(path);
    if (std::none_of(beside.cbegin(), beside.cend(), [](const QString& c) { return exists(c); })) return true;
    // The engine would write into a file that is not one of its own, or is cut short, as it opened it.
    // Read by a descriptor of its own: this process has no connection to the file open here, so closing
    // the descriptor ends no lock of the engine's.
    if (!fnArchiveFileProblem(path).isEmpty()) return false;
    {
        PlainConnection db(path, PlainConnection::Mode::ReadWrite);
        if (!db.isOpen()) return false;
        QSqlQuery q(db.db());
        // Its first read rolls a hot journal back; the checkpoint writes the log's pages into the file.
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || !q.next()) return false;
        q.finish();
        if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !q.next() ||
            q.value(0).toInt() != 0)
            return false;
    }
    // Closed: an emptied log and its shared memory go; a journal left must be empty.
    for (const QString& c : beside)
        if (QFileInfo(c).size() > 0) return false;
    for (const QString& c : beside)
        ::unlink(QFile::encodeName(c).constData());
    return true;
}

} // namespace

struct ArchiveRestore::Entry
{
    enum class Kind {
        Folder,
        File,
        Archive, // a database of the program other than the print database
        Print,   // the print database
        Log,     // the log of a database of the zip: folded into its temporary, never written
        Skipped, // shared memory: never written
    };
    zip_uint64_t index = 0;
    QString name;   // as the zip holds it
    QString target; // its path in the folder
    Kind kind = Kind::File;
    qint64 declared = 0;
    int log = -1;         // the entry of its log, for a database
    bool existed = false; // a file of that name is there: it is kept aside until the end
    FileOwnership ownership;
    std::unique_ptr<TemporaryFile> temporary;
    // How far the swap went, for the roll-back.
    enum class Aside { None, Linked, Moved } aside = Aside::None;
    QStringList companionsAside;
    bool installed = false;

    bool written() const { return kind == Kind::File || kind == Kind::Archive || kind == Kind::Print; }
    bool database() const { return kind == Kind::Archive || kind == Kind::Print; }
};

ArchiveRestore::ArchiveRestore(const QString& zip, const QString& folder,
                               ArchiveMaintenance::Progress progress)
    : m_zip(zip), m_root(QFileInfo(folder).absoluteFilePath()), m_progress(std::move(progress))
{
}

ArchiveRestore::~ArchiveRestore()
{
    removeMadeLocks();
}

void ArchiveRestore::setEntryLimitForTests(qint64 bytes)
{
    g_entryLimit = bytes;
}

void ArchiveRestore::setRenameForTests(Rename rename)
{
    g_renameForTests = std::move(rename);
}

void ArchiveRestore::setFileStepForTests(FileStep step)
{
    g_fileStepForTests = std::move(step);
}

bool ArchiveRestore::prepare(MaintenanceError* error)
{
    if (m_prepared) return true;
    m_entries.clear();
    m_locks.clear();
    m_prepared = check(error) && lockArchives(error);
    if (!m_prepared) {
        removeMadeLocks();
        m_entries.clear();
        m_locks.clear();
    }
    return m_prepared;
}

QStringList ArchiveRestore::replacedFiles() const
{
    QStringList files;
    for (const Entry& entry : m_entries)
        if (entry.written() && entry.existed) files << native(entry.target);
    return files;
}

bool ArchiveRestore::run(MaintenanceError* error)
{
    if (!prepare(error)) return false;
    recoverEarlierRuns();
    if (!extract(error) || !swapIn(error)) {
        rollBack();
        removeMadeLocks();
        return false;
    }
    m_madeLocks.clear(); // they go with the archives restored
    if (m_progress) m_progress(100);
    return true;
}

namespace {

// Why the entry cannot be written at relative below root, or an empty text: a name the file system
// refuses, a part of the path that is a symbolic link (it could lead anywhere) or the wrong kind of file.
QString pathProblem(const QDir& root, const QString& relative, bool folder)
{
    const QByteArray rootName = QFile::encodeName(root.absolutePath());
    const long nameMax = ::pathconf(rootName.constData(), _PC_NAME_MAX);
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = root.absolutePath();
    bool exists = true;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        path += QLatin1Char('/') + parts[k];
        // Its temporary file and the names that keep a replaced file aside ("-journal.restore-bak")
        // take up to 20 characters more.
        constexpr int kRoom = 20;
        if (QFile::encodeName(parts[k]).size() + kRoom > (nameMax > 0 ? nameMax : 255) ||
            QFile::encodeName(path).size() + kRoom >= PATH_MAX)
            return QStringLiteral("il file system non accetta il nome %1 (%2)")
                .arg(relative, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
        if (!exists) continue;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            const int why = errno;
            if (why != ENOENT)
                return QStringLiteral("%1: %2").arg(native(path), QString::fromLocal8Bit(std::strerror(why)));
            exists = false;
            continue;
        }
        const bool last = k == parts.size() - 1;
        if (S_ISLNK(st.st_mode))
            return QStringLiteral("il percorso di %1 passa per il collegamento simbolico %2")
                .arg(relative, native(path));
        if ((!last || folder) && !S_ISDIR(st.st_mode))
            return QStringLiteral("%1 esiste e non è una cartella").arg(native(path));
        if (last && !folder && S_ISDIR(st.st_mode))
            return QStringLiteral("%1 è una cartella").arg(native(path));
        if (last && !folder && !S_ISREG(st.st_mode))
            return QStringLiteral("%1 non è un file ordinario").arg(native(path));
    }
    return {};
}

} // namespace

bool ArchiveRestore::check(MaintenanceError* error)
{
    QStringList names;
    if (!ArchiveMaintenance::zipEntries(m_zip, &names, error)) return false;
    const QString refused = QStringLiteral("Il file %1 non può essere ripristinato: %2.");
    if (!QFileInfo(m_root.absolutePath()).isDir())
        return fail(error, kNoFileError,
                    QStringLiteral("La cartella %1 non è stata trovata.").arg(native(m_root.absolutePath())));
    // Said here, before the lock files that it would refuse too.
    if (::access(QFile::encodeName(m_root.absolutePath()).constData(), W_OK | X_OK) != 0) {
        const int why = errno;
        return fail(
            error, why,
            QStringLiteral("La cartella %1 non è scrivibile: nessun file vi può essere ripristinato (%2).")
                .arg(native(m_root.absolutePath()), QString::fromLocal8Bit(std::strerror(why))));
    }

    ZipHandle za = ZipFiles::open(m_zip, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!za) return false;
    // libzip refuses a zip holding one name twice: no entry replaces another here.
    for (qsizetype i = 0; i < names.size(); ++i) {
        Entry entry;
        entry.index = zip_uint64_t(i);
        entry.name = names[i];
        entry.target = m_root.absoluteFilePath(entry.name);
        const QString file = QFileInfo(entry.name).fileName();
        // A folder named like a companion would stand where the engine looks for its file: the folders
        // of a journal or a log are refused, those of a shared memory left out with what they hold.
        const QStringList parts = entry.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const qsizetype folders = entry.name.endsWith(QLatin1Char('/')) ? parts.size() : parts.size() - 1;
        bool inSharedMemory = false;
        for (qsizetype k = 0; k < folders; ++k) {
            const Companion kind = companionKind(parts[k]);
            if (kind == Companion::Journal || kind == Companion::Log)
                return fail(
                    error, ZIP_ER_INCONS,
                    refused.arg(
                        native(m_zip),
                        QStringLiteral("la cartella %1 ha il nome del %2 di un archivio, che non viene "
                                       "mai ripristinato")
                            .arg(QStringList(parts.mid(0, k + 1)).join(QLatin1Char('/')) + QLatin1Char('/'),
                                 kind == Companion::Journal ? QStringLiteral("giornale")
                                                            : QStringLiteral("registro"))));
            inSharedMemory = inSharedMemory || kind == Companion::SharedMemory;
        }
        if (inSharedMemory)
            entry.kind = Entry::Kind::Skipped;
        else if (entry.name.endsWith(QLatin1Char('/')))
            entry.kind = Entry::Kind::Folder;
        else if (companionKind(entry.name) == Companion::Journal)
            // The engine would play it into whatever file then has its owner's name.
            return fail(error, ZIP_ER_INCONS,
                        refused.arg(native(m_zip),
                                    QStringLiteral("%1 è il giornale di un archivio, che non viene mai "
                                                   "ripristinato")
                                        .arg(entry.name)));
        else if (companionKind(entry.name) == Companion::Log)
            entry.kind = Entry::Kind::Log;
        else if (companionKind(entry.name) == Companion::SharedMemory)
            entry.kind = Entry::Kind::Skipped;
        else if (file.compare(QLatin1String("dbPrint.db"), Qt::CaseInsensitive) == 0)
            entry.kind = Entry::Kind::Print;
        else if (file.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            entry.kind = Entry::Kind::Archive;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), entry.index, 0, &st) != 0)
            return ZipFiles::fail(error, za.get(), native(m_zip));
        entry.declared =
            (st.valid & ZIP_STAT_SIZE) ? qint64(qMin<zip_uint64_t>(st.size, zip_uint64_t(LLONG_MAX))) : 0;
        if (entry.kind != Entry::Kind::Folder && entry.declared > entryLimit())
            return fail(
                error, EFBIG,
                refused.arg(native(m_zip),
                            QStringLiteral("%1 dichiara %2 byte, oltre il limite di %3 byte: potrebbe "
                                           "riempire il disco")
                                .arg(entry.name)
                                .arg(entry.declared)
                                .arg(entryLimit())));
        if (entry.written() || entry.kind == Entry::Kind::Folder) {
            const QString problem = pathProblem(m_root, entry.name, entry.kind == Entry::Kind::Folder);
            if (!problem.isEmpty()) return fail(error, ZIP_ER_INCONS, refused.arg(native(m_zip), problem));
        }
        if (entry.written()) {
            entry.existed = fnReadOwnership(entry.target, &entry.ownership);
            if (!entry.existed) entry.ownership = {newFileMode()};
        }
        m_entries.push_back(std::move(entry));
    }
    // A log goes with the database of its name in the zip: the exact name, else the one name that
    // differs only in letter case.
    QHash<QString, int> databases, databasesByCase;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        if (!m_entries[i].database()) continue;
        databases.insert(m_entries[i].name, i);
        databasesByCase.insert(m_entries[i].name.toLower(),
                               databasesByCase.contains(m_entries[i].name.toLower()) ? -1 : i);
    }
    for (int i = 0; i < int(m_entries.size()); ++i) {
        Entry& log = m_entries[i];
        if (log.kind != Entry::Kind::Log) continue;
        const QString owner = companionOwner(log.name);
        const int database = databases.value(owner, databasesByCase.value(owner.toLower(), -1));
        if (database < 0 || m_entries[database].log >= 0)
            return fail(
                error, ZIP_ER_INCONS,
                refused.arg(native(m_zip), QStringLiteral("%1 è il registro di un archivio che il backup non "
                                                          "contiene: non viene mai ripristinato da solo")
                                               .arg(log.name)));
        m_entries[database].log = i;
    }
    if (std::none_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.written(); }))
        return fail(error, ZIP_ER_NOENT,
                    QStringLiteral("Il file %1 non contiene alcun file da ripristinare.").arg(native(m_zip)));
    return true;
}

// Nobody may have an archive open while its file changes, nor open one the restore is writing: the
// folder's archive (when there is one) and every archive of the zip are held exclusively from before the
// first question.
bool ArchiveRestore::lockArchives(MaintenanceError* error)
{
    QStringList archives;
    if (QFileInfo::exists(m_root.absoluteFilePath(kArchiveName)))
        archives << m_root.absoluteFilePath(kArchiveName);
    for (const Entry& entry : m_entries)
        if (entry.kind == Entry::Kind::Archive && QFileInfo(QFileInfo(entry.target).absolutePath()).isDir())
            archives << entry.target;
    // One lock file for names that a share which ignores case takes as one.
    QSet<QString> taken;
    for (const QString& archive : std::as_const(archives)) {
        if (taken.contains(archive.toLower())) continue;
        taken.insert(archive.toLower());
        const bool made = !exists(ArchiveLock::lockPath(archive));
        m_locks.push_back(std::make_unique<ArchiveLock>(archive));
        if (!holdExclusive(*m_locks.back(), error)) return false;
        if (made) m_madeLocks << archive;
    }
    return true;
}

// The lock files this restore made for archives that are not there: a restore that did not happen leaves
// none beside the archives it never wrote. Each goes while it is still held.
void ArchiveRestore::removeMadeLocks()
{
    for (const QString& archive : std::as_const(m_madeLocks))
        if (!exists(archive)) ::unlink(QFile::encodeName(ArchiveLock::lockPath(archive)).constData());
    m_madeLocks.clear();
}

// What a restore killed part-way left aside, under the locks: an old file whose name the new one never
// took comes back with its companions; one that the new file replaced goes, with them.
void ArchiveRestore::recoverEarlierRuns()
{
    QSet<QString> folders{m_root.absolutePath()};
    for (const Entry& entry : m_entries)
        if (entry.written()) folders.insert(QFileInfo(entry.target).absolutePath());
    for (const QString& folder : std::as_const(folders)) {
        const QDir dir(folder);
        if (!dir.exists()) continue;
        QStringList files, companionFiles;
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!name.endsWith(kAside)) continue;
            const QString original = name.chopped(kAside.size());
            (companionKind(original) == Companion::None ? files : companionFiles) << original;
        }
        const auto putBack = [&](const QString& companion) {
            const QString path = dir.filePath(companion);
            // A companion made since (the archive was used meanwhile) is the one that counts.
            if (exists(path) || !systemRename(asideName(path), path)) clearAside(path);
        };
        const QSet<QString> owners(files.cbegin(), files.cend());
        for (const QString& file : std::as_const(files)) {
            const QString path = dir.filePath(file);
            bool oldBack = true;
            if (sameFile(path, asideName(path)))
                clearAside(path); // the old file never lost its name
            else if (!exists(path))
                oldBack = systemRename(asideName(path), path);
            else {
                clearAside(path); // the new file has its name
                oldBack = false;
            }
            for (const QString& companion : std::as_const(companionFiles)) {
                if (companionOwner(companion) != file) continue;
                if (oldBack)
                    putBack(companion);
                else
                    clearAside(dir.filePath(companion));
            }
        }
        // Companions kept aside for a file that was not there before: with the new file in place they
        // go, without it they come back.
        for (const QString& companion : std::as_const(companionFiles)) {
            if (owners.contains(companionOwner(companion))) continue;
            if (exists(dir.filePath(companionOwner(companion))))
                clearAside(dir.filePath(companion));
            else
                putBack(companion);
        }
    }
}

bool ArchiveRestore::makeFolders(const QString& relative, MaintenanceError* error)
{
    QString path;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = path.isEmpty() ? part : path + QLatin1Char('/') + part;
        if (m_root.exists(path)) continue;
        if (!m_root.mkdir(path)) return failErrno(error, native(m_root.filePath(path)));
        m_madeFolders << path;
        fileStep(QStringLiteral("mkdir %1").arg(path));
    }
    return true;
}

bool ArchiveRestore::extract(MaintenanceError* error)
{
    ZipHandle za = ZipFiles::open(m_zip, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!za) return false;
    qint64 total = 0;
    QHash<QString, QStringList> namesByFolder;
    for (const Entry& entry : m_entries) {
        total += entry.declared;
        if (entry.written()) {
            const QFileInfo target(entry.target);
            namesByFolder[target.absolutePath()] << target.fileName();
        }
    }
    // What a restore killed half-way left, each folder read once.
    for (auto it = namesByFolder.cbegin(); it != namesByFolder.cend(); ++it)
        TemporaryFile::removeStale(it.key(), it.value());
    qint64 written = 0;
    for (Entry& entry : m_entries) {
        if (entry.kind == Entry::Kind::Folder) {
            if (!makeFolders(entry.name, error)) return false;
            continue;
        }
        if (!entry.written()) continue;
        const qsizetype slash = entry.name.lastIndexOf(QLatin1Char('/'));
        if (slash > 0 && !makeFolders(entry.name.left(slash), error)) return false;
        if (!extractFile(entry, za.get(), total, &written, error)) return false;
        if (entry.database() && entry.log >= 0 && !extractLog(entry, za.get(), error)) return false;
        if (entry.database() && !checkDatabase(entry, error)) return false;
    }
    // Every new file on the disk before any takes a name, many at once.
    QThreadPool syncing;
    syncing.setMaxThreadCount(16);
    std::atomic_int failed{0};
    QtConcurrent::blockingMap(&syncing, m_entries, [&failed](const Entry& entry) {
        if (!entry.temporary) return;
        const int fd = ::open(QFile::encodeName(entry.temporary->path()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) failed = errno;
        if (fd >= 0) ::close(fd);
    });
    if (failed != 0) return failErrno(error, native(m_root.absolutePath()), failed);
    return true;
}

namespace {

// Copies the entry at index into the open file fd, within the size limit; false with the error.
bool copyEntry(zip_t* za, zip_uint64_t index, const QString& name, const QString& zipName, int fd,
               const QString& path, const std::function<void(qint64)>& wrote, MaintenanceError* error)
{
    ZipEntryHandle in(zip_fopen_index(za, index, 0));
    if (!in) return ZipFiles::fail(error, za, zipName);
    static constexpr qint64 kBuffer = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[kBuffer]);
    qint64 size = 0;
    for (;;) {
        // The engine checks the entry's CRC at its end: a damaged entry fails its last read.
        const zip_int64_t n = zip_fread(in.get(), buffer.get(), zip_uint64_t(kBuffer));
        if (n < 0) return ZipFiles::fail(error, zip_file_get_error(in.get()), zipName);
        if (n == 0) break;
        size += n;
        // Its header may say less than it holds.
        if (size > entryLimit())
            return fail(error, EFBIG,
                        QStringLiteral("Il file %1 non può essere ripristinato: %2 supera il limite di %3 "
                                       "byte: potrebbe riempire il disco.")
                            .arg(zipName, name)
                            .arg(entryLimit()));
        for (qint64 done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer.get() + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return failErrno(error, native(path));
            done += w;
        }
        if (wrote) wrote(n);
    }
    return true;
}

} // namespace

bool ArchiveRestore::extractFile(Entry& entry, zip_t* za, qint64 total, qint64* written,
                                 MaintenanceError* error)
{
    entry.temporary = std::make_unique<TemporaryFile>(entry.target);
    TemporaryFile& out = *entry.temporary;
    if (!out.isOpen())
        return fail(
            error, out.error(),
            QStringLiteral("Impossibile creare il file %1: %2").arg(native(entry.target), out.errorString()));
    const auto wrote = [&](qint64 n) {
        *written += n;
        if (m_progress && total > 0) m_progress(int(qMin<qint64>(99, *written * 100 / total)));
    };
    if (!copyEntry(za, entry.index, entry.name, native(m_zip), out.handle(), entry.target, wrote, error))
        return false;
    // With the mode, owner and group of the file it replaces.
    if (!fnKeepModeAndOwner(out.handle(), entry.ownership)) return failErrno(error, native(entry.target));
    // A backup may hold more files than a process may keep open; the folder's lock keeps other runs away.
    out.close();
    fileStep(QStringLiteral("write %1").arg(out.path()));
    return true;
}

// The log that came with a database goes beside its temporary, where the engine reads it.
bool ArchiveRestore::extractLog(const Entry& database, zip_t* za, MaintenanceError* error)
{
    const Entry& log = m_entries[size_t(database.log)];
    const QString path = database.temporary->path() + QStringLiteral("-wal");
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return failErrno(error, native(path));
    const bool copied = copyEntry(za, log.index, log.name, native(m_zip), fd, path, {}, error);
    ::close(fd);
    fileStep(QStringLiteral("write %1").arg(path));
    return copied;
}

// A database of the zip must be whole, with its own log folded in; an archive must be one that the
// start-up opens or converts.
bool ArchiveRestore::checkDatabase(const Entry& entry, MaintenanceError* error) const
{
    const QString what = QStringLiteral("Il file %1 del backup non è un archivio integro").arg(entry.name);
    const QString path = entry.temporary->path();
    if (entry.log >= 0) {
        {
            PlainConnection db(path, PlainConnection::Mode::ReadWrite);
            if (!db.isOpen())
                return fail(error, sqlNumber(db.openError()),
                            what + QStringLiteral(": ") + sqlText(db.openError()));
            QSqlQuery q(db.db());
            if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !q.next())
                return fail(error, sqlNumber(q.lastError()),
                            what + QStringLiteral(": ") + sqlText(q.lastError()));
        }
        // A log the engine did not take (its file is not in write-ahead mode) goes too.
        for (const QString& companion : companions(path))
            ::unlink(QFile::encodeName(companion).constData());
        fileStep(QStringLiteral("fold %1").arg(path));
    }
    PlainConnection db(path, PlainConnection::Mode::Immutable);
    if (!db.isOpen())
        return fail(error, sqlNumber(db.openError()), what + QStringLiteral(": ") + sqlText(db.openError()));
    if (!checkFile(db.db(), QStringLiteral("PRAGMA integrity_check"), what, error)) return false;
    if (entry.kind != Entry::Kind::Archive) return true;
    const ArchiveKind kind = fnArchiveKind(db.db(), kArchiveVersion);
    switch (kind.kind) {
    case ArchiveKind::Current:
    case ArchiveKind::Older:
        return true;
    case ArchiveKind::Later:
        return fail(error, SQLITE_CANTOPEN,
                    QStringLiteral("Il file %1 del backup è un archivio di una versione successiva del "
                                   "programma: %2.")
                        .arg(entry.name, kind.problem));
    case ArchiveKind::Refused:
        break;
    }
    return fail(error, SQLITE_NOTFOUND,
                QStringLiteral("Il file %1 del backup non è un archivio del programma: %2.")
                    .arg(entry.name, kind.problem));
}

bool ArchiveRestore::swapIn(MaintenanceError* error)
{
    const auto rename = [](const QString& from, const QString& to) {
        return g_renameForTests ? g_renameForTests(from, to) : systemRename(from, to);
    };
    // No committed change may live in a file that the swap moves: each database replaced takes its log
    // in first. One the engine cannot open (damaged) goes aside with its companions, and comes back
    // with them on a failure.
    for (const Entry& entry : m_entries)
        if (entry.database() && entry.existed && foldLog(entry.target))
            fileStep(QStringLiteral("fold %1").arg(entry.target));
    for (Entry& entry : m_entries) {
        if (!entry.written()) continue;
        const QByteArray target = QFile::encodeName(entry.target);
        const QByteArray aside = QFile::encodeName(asideName(entry.target));
        if (entry.existed) {
            clearAside(entry.target);
            // A second name keeps the old file while its name goes on without a gap; where the file
            // system has no such names, it moves aside.
            if (::link(target.constData(), aside.constData()) == 0)
                entry.aside = Entry::Aside::Linked;
            else if (systemRename(entry.target, asideName(entry.target)))
                entry.aside = Entry::Aside::Moved;
            else
                return failErrno(error, native(asideName(entry.target)));
            fileStep(QStringLiteral("aside %1").arg(entry.target));
        }
        // The old file's log and shared memory must not be read with the new file.
        for (const QString& companion : companions(entry.target)) {
            if (!exists(companion)) continue;
            clearAside(companion);
            if (!systemRename(companion, asideName(companion))) return failErrno(error, native(companion));
            entry.companionsAside << companion;
            fileStep(QStringLiteral("aside %1").arg(companion));
        }
        errno = 0;
        if (!rename(entry.temporary->path(), entry.target))
            return failErrno(error, native(entry.target), errno != 0 ? errno : EIO);
        entry.temporary->release();
        entry.installed = true;
        fileStep(QStringLiteral("rename %1").arg(entry.target));
    }
    // Every new file has its name: what they replaced goes, the companions before the file they belong
    // to, so that a run killed meanwhile still finds which file they were kept with. Many at once: a file
    // system that hands freed blocks back to the disk waits on each deletion.
    QThreadPool deleting;
    deleting.setMaxThreadCount(16);
    QtConcurrent::blockingMap(&deleting, m_entries, [](const Entry& entry) {
        for (const QString& companion : entry.companionsAside) {
            clearAside(companion);
            fileStep(QStringLiteral("clear %1").arg(companion));
        }
        if (entry.aside != Entry::Aside::None) {
            clearAside(entry.target);
            fileStep(QStringLiteral("clear %1").arg(entry.target));
        }
    });
    m_entries.clear();
    m_madeFolders.clear();
    return true;
}

void ArchiveRestore::rollBack()
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        Entry& entry = *it;
        const QString aside = asideName(entry.target);
        if (entry.aside == Entry::Aside::None && entry.installed)
            QFile::remove(entry.target);
        else if (entry.aside == Entry::Aside::Moved ||
                 (entry.aside == Entry::Aside::Linked && entry.installed))
            systemRename(aside, entry.target);
        else if (entry.aside == Entry::Aside::Linked)
            clearAside(entry.target); // the file never lost its name
        for (const QString& companion : std::as_const(entry.companionsAside))
            systemRename(asideName(companion), companion);
        entry.temporary.reset();
    }
    m_entries.clear();
    for (auto it = m_madeFolders.crbegin(); it != m_madeFolders.crend(); ++it)
        m_root.rmdir(*it);
    m_madeFolders.clear();
}
