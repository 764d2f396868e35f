#include "ArchiveRestore.h"

#include "ArchiveLock.h"
#include "MaintenanceSupport.h"
#include "PlainConnection.h"
#include "TemporaryFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace MaintenanceSupport;

namespace {

qint64 g_entryLimit = 0;
ArchiveRestore::Rename g_renameForTests;

qint64 entryLimit()
{
    return g_entryLimit > 0 ? g_entryLimit : ArchiveRestore::kEntryLimit;
}

bool systemRename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString asideName(const QString& path)
{
    return path + QStringLiteral(".restore-bak");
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

// The print database of the program; every other SQLite file of a backup is an archive.
bool isPrintDatabase(const QString& name)
{
    return QFileInfo(name).fileName() == QLatin1String("dbPrint.db");
}

bool isDatabase(const QString& name)
{
    return name.endsWith(QLatin1String(".db"));
}

// Removes a file of Ordalin's own keep-aside name left by a restore that was killed.
void clearAside(const QString& path)
{
    ::unlink(QFile::encodeName(asideName(path)).constData());
}

} // namespace

struct ArchiveRestore::Entry
{
    zip_uint64_t index = 0;
    QString name;   // as the zip holds it
    QString target; // its path in the folder
    bool folder = false;
    qint64 declared = 0;
    bool existed = false; // a file of that name is there: it is kept aside until the end
    mode_t mode = 0;
    std::unique_ptr<TemporaryFile> temporary;
    // How far the swap went, for the roll-back.
    enum class Aside { None, Linked, Moved } aside = Aside::None;
    QStringList companionsAside;
    bool installed = false;
};

ArchiveRestore::ArchiveRestore(const QString& zip, const QString& folder,
                               ArchiveMaintenance::Progress progress)
    : m_zip(zip), m_root(QFileInfo(folder).absoluteFilePath()), m_progress(std::move(progress))
{
}

ArchiveRestore::~ArchiveRestore() = default;

void ArchiveRestore::setEntryLimitForTests(qint64 bytes)
{
    g_entryLimit = bytes;
}

void ArchiveRestore::setRenameForTests(Rename rename)
{
    g_renameForTests = std::move(rename);
}

bool ArchiveRestore::run(MaintenanceError* error)
{
    if (!check(error)) return false;
    if (!extract(error) || !swapIn(error)) {
        rollBack();
        return false;
    }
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
        entry.folder = entry.name.endsWith(QLatin1Char('/'));
        entry.target = m_root.absoluteFilePath(entry.name);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), entry.index, 0, &st) != 0)
            return ZipFiles::fail(error, za.get(), native(m_zip));
        entry.declared =
            (st.valid & ZIP_STAT_SIZE) ? qint64(qMin<zip_uint64_t>(st.size, zip_uint64_t(LLONG_MAX))) : 0;
        if (!entry.folder && entry.declared > entryLimit())
            return fail(
                error, EFBIG,
                refused.arg(native(m_zip),
                            QStringLiteral("%1 dichiara %2 byte, oltre il limite di %3 byte: potrebbe "
                                           "riempire il disco")
                                .arg(entry.name)
                                .arg(entry.declared)
                                .arg(entryLimit())));
        if (const QString problem = pathProblem(m_root, entry.name, entry.folder); !problem.isEmpty())
            return fail(error, ZIP_ER_INCONS, refused.arg(native(m_zip), problem));
        struct stat existing;
        entry.existed = !entry.folder && ::stat(QFile::encodeName(entry.target).constData(), &existing) == 0;
        entry.mode = entry.existed ? mode_t(existing.st_mode & 07777) : newFileMode();
        m_entries.push_back(std::move(entry));
    }
    if (std::none_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.folder; }))
        return fail(error, ZIP_ER_NOENT,
                    QStringLiteral("Il file %1 non contiene alcun file da ripristinare.").arg(native(m_zip)));

    // An archive that the zip replaces must be free: nobody may have it open while its file changes.
    for (const Entry& entry : m_entries) {
        if (!entry.existed || !isDatabase(entry.name)) continue;
        m_locks.push_back(std::make_unique<ArchiveLock>(entry.target));
        if (!holdExclusive(*m_locks.back(), error)) return false;
    }
    return true;
}

bool ArchiveRestore::makeFolders(const QString& relative, MaintenanceError* error)
{
    QString path;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = path.isEmpty() ? part : path + QLatin1Char('/') + part;
        if (m_root.exists(path)) continue;
        if (!m_root.mkdir(path)) return failErrno(error, native(m_root.filePath(path)));
        m_madeFolders << path;
    }
    return true;
}

bool ArchiveRestore::extract(MaintenanceError* error)
{
    ZipHandle za = ZipFiles::open(m_zip, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!za) return false;
    qint64 total = 0;
    for (const Entry& entry : m_entries)
        total += entry.declared;
    qint64 written = 0;
    for (Entry& entry : m_entries) {
        if (entry.folder) {
            if (!makeFolders(entry.name, error)) return false;
            continue;
        }
        const qsizetype slash = entry.name.lastIndexOf(QLatin1Char('/'));
        if (slash > 0 && !makeFolders(entry.name.left(slash), error)) return false;
        if (!extractFile(entry, za.get(), total, &written, error)) return false;
        if (isDatabase(entry.name) && !checkDatabase(entry, error)) return false;
    }
    return true;
}

bool ArchiveRestore::extractFile(Entry& entry, zip_t* za, qint64 total, qint64* written,
                                 MaintenanceError* error)
{
    TemporaryFile::removeStale(entry.target);
    entry.temporary = std::make_unique<TemporaryFile>(entry.target);
    const TemporaryFile& out = *entry.temporary;
    if (!out.isOpen())
        return fail(
            error, out.error(),
            QStringLiteral("Impossibile creare il file %1: %2").arg(native(entry.target), out.errorString()));
    ZipEntryHandle in(zip_fopen_index(za, entry.index, 0));
    if (!in) return ZipFiles::fail(error, za, native(m_zip));
    static constexpr qint64 kBuffer = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[kBuffer]);
    qint64 size = 0;
    for (;;) {
        // The engine checks the entry's CRC at its end: a damaged entry fails its last read.
        const zip_int64_t n = zip_fread(in.get(), buffer.get(), zip_uint64_t(kBuffer));
        if (n < 0) return ZipFiles::fail(error, zip_file_get_error(in.get()), native(m_zip));
        if (n == 0) break;
        size += n;
        // Its header may say less than it holds.
        if (size > entryLimit())
            return fail(error, EFBIG,
                        QStringLiteral("Il file %1 non può essere ripristinato: %2 supera il limite di %3 "
                                       "byte: potrebbe riempire il disco.")
                            .arg(native(m_zip), entry.name)
                            .arg(entryLimit()));
        for (qint64 done = 0; done < n;) {
            const ssize_t w = ::write(out.handle(), buffer.get() + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return failErrno(error, native(entry.target));
            done += w;
        }
        *written += n;
        if (m_progress && total > 0) m_progress(int(qMin<qint64>(99, *written * 100 / total)));
    }
    // On the disk before it takes a name, and with the mode of the file it replaces.
    if (::fsync(out.handle()) != 0 || ::fchmod(out.handle(), entry.mode) != 0)
        return failErrno(error, native(entry.target));
    return true;
}

// A file named like a database of the program must be one, whole; an archive also holds its users.
bool ArchiveRestore::checkDatabase(const Entry& entry, MaintenanceError* error) const
{
    const QString what = QStringLiteral("Il file %1 del backup non è un archivio integro").arg(entry.name);
    PlainConnection db(entry.temporary->path(), PlainConnection::Mode::Immutable);
    if (!db.isOpen())
        return fail(error, sqlNumber(db.openError()), what + QStringLiteral(": ") + sqlText(db.openError()));
    if (!checkFile(db.db(), QStringLiteral("PRAGMA integrity_check"), what, error)) return false;
    if (isPrintDatabase(entry.name)) return true;
    QSqlQuery q(db.db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                               "AND name = 'tblUtenti' COLLATE NOCASE")) ||
        !q.next())
        return fail(error, sqlNumber(q.lastError()), what + QStringLiteral(": ") + sqlText(q.lastError()));
    if (q.value(0).toInt() == 0)
        return fail(error, SQLITE_NOTFOUND,
                    QStringLiteral("Il file %1 del backup non è un archivio del programma: non contiene la "
                                   "tabella tblUtenti.")
                        .arg(entry.name));
    return true;
}

bool ArchiveRestore::swapIn(MaintenanceError* error)
{
    const auto rename = [](const QString& from, const QString& to) {
        return g_renameForTests ? g_renameForTests(from, to) : systemRename(from, to);
    };
    for (Entry& entry : m_entries) {
        if (entry.folder) continue;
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
        }
        // The old file's log and shared memory must not be read with the new file.
        for (const QString& companion : companions(entry.target)) {
            if (!QFileInfo::exists(companion)) continue;
            clearAside(companion);
            if (!systemRename(companion, asideName(companion))) return failErrno(error, native(companion));
            entry.companionsAside << companion;
        }
        errno = 0;
        if (!rename(entry.temporary->path(), entry.target))
            return failErrno(error, native(entry.target), errno != 0 ? errno : EIO);
        entry.temporary->release();
        entry.installed = true;
    }
    // Every new file has its name: what they replaced goes.
    for (const Entry& entry : m_entries) {
        if (entry.aside != Entry::Aside::None) clearAside(entry.target);
        for (const QString& companion : entry.companionsAside)
            clearAside(companion);
    }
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
