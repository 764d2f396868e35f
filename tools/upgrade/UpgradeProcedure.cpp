#include "UpgradeProcedure.h"

#include "ArchiveCopy.h"
#include "ArchiveLock.h"
#include "BackupName.h"
#include "FileOwnership.h"
#include "Language.h"
#include "OlderArchiveDocuments.h"
#include "PlainConnection.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

UpgradeProcedure::Rename g_renameForTests;

bool systemRename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// "<path>: <the system's description of the error>".
QString fileError(const QString& path, int number)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

UpgradeProcedure::UpgradeProcedure(const QString& archive, const QString& target, PriceBase base)
    : m_archive(QFileInfo(archive).absoluteFilePath()), m_target(QFileInfo(target).absoluteFilePath()),
      m_base(base)
{
}

void UpgradeProcedure::setRenameForTests(Rename rename)
{
    g_renameForTests = std::move(rename);
}

void UpgradeProcedure::stop()
{
    m_stop = true;
    if (ArchiveCopy* copy = m_copy.load()) copy->cancel();
}

bool UpgradeProcedure::fail(int number, const QString& description)
{
    m_failure = {number, description};
    return false;
}

bool UpgradeProcedure::run()
{
    m_failure = {};
    // Nobody may work on the archive while it is replaced: every Tavendo4 and Ordalin holds this lock.
    ArchiveLock lock(m_archive);
    switch (lock.lockExclusive()) {
    case ArchiveLock::Result::Ok:
        break;
    case ArchiveLock::Result::Busy:
        return fail(int(DbError::OpenedExclusively),
                    QStringLiteral("L'archivio %1 è in uso: chiudere Tavendo4 e Ordalin e riprovare.")
                        .arg(QDir::toNativeSeparators(m_archive)));
    case ArchiveLock::Result::Error:
        return fail(int(DbError::Other), lock.errorString());
    }
    if (!QFileInfo(m_target).isFile())
        return fail(
            int(DbError::FileNotFound),
            QStringLiteral("Impossibile trovare il file '%1'.").arg(QDir::toNativeSeparators(m_target)));
    // The old archive is kept under ".bak": a file there already (an earlier upgrade's copy of the shop's
    // books) is in the way, and nothing is done; the archive's own second name, left by a run stopped
    // between its two renames, is not.
    const QString backup = m_archive + QStringLiteral(".bak");
    if (fnIsSameFile(backup, m_archive)) {
        if (::unlink(QFile::encodeName(backup).constData()) != 0) {
            const int number = errno;
            return fail(number, fileError(backup, number));
        }
    } else if (const QFileInfo existing(backup); existing.exists() || existing.isSymLink()) {
        return fail(EEXIST, QStringLiteral("Il file %1 esiste già: spostarlo in un'altra cartella e ripetere "
                                           "l'aggiornamento.")
                                .arg(QDir::toNativeSeparators(backup)));
    }
    bool olderLayout = false;
    if (!copyTables(&olderLayout)) return false;
    // The rows of an archive of the older layout change meaning, and every document is worked out again
    // from them, as the main program's conversion does.
    if (olderLayout) {
        if (onStatus) onStatus(QStringLiteral("Ricalcolo degli importi dei documenti in corso..."));
        if (OlderArchiveFailure why; !fnConvertOlderDocuments(Archive::database(m_target), onProgress, &why))
            return fail(why.number, why.description);
    }
    // A target made by an earlier program lacks the indexes of the windows' sort orders.
    if (QString problem; !fnEnsureSortIndexes(Archive::database(m_target), &problem))
        return fail(int(DbError::Other),
                    QStringLiteral("Impossibile creare gli indici dell'archivio: %1").arg(problem));
    if (QString problem; !fnEnsureAddedFields(Archive::database(m_target), &problem))
        return fail(int(DbError::Other),
                    QStringLiteral("Impossibile aggiungere i campi dell'archivio: %1").arg(problem));

    if (onStatus) onStatus(QStringLiteral("Aggiornameno dei prezzi in corso..."));
    clearEngineErrorText();
    qint64 tooLarge = 0;
    const DbError priced =
        fnUpdatePrices(Archive::database(m_target), m_base, onProgress, &m_stop, &tooLarge);
    if (m_stop) return fail(0, {});
    if (priced == DbError::RuleRefused)
        return fail(int(priced), lng(Lng::ConversioneArchivio::ImportoEccessivo)
                                     .arg(QStringLiteral("tblMagazzino"), QStringLiteral("IDMagArticolo"))
                                     .arg(tooLarge));
    if (priced != DbError::None) return fail(int(priced), engineErrorText());
    return closeArchives() && exchangeFiles();
}

bool UpgradeProcedure::copyTables(bool* olderLayout)
{
    ArchiveCopy copy(m_archive, m_target);
    copy.onTable = [this](const QString& table) {
        if (onStatus) onStatus(QStringLiteral("Copia della tabella %1 in corso...").arg(table));
    };
    copy.onProgress = onProgress;
    m_copy = &copy;
    if (m_stop) copy.cancel();
    const bool copied = copy.run();
    m_copy = nullptr;
    if (m_stop || copy.cancelled()) return fail(0, {});
    if (!copied) return fail(copy.errorNumber(), copy.errorString());
    *olderLayout = copy.sourceOlderLayout();
    return true;
}

bool UpgradeProcedure::closeArchives()
{
    // Both files whole and alone: no log or shared memory may be read later with another file.
    {
        QSqlDatabase db = Archive::database(m_target);
        if (db.isOpen()) sqlExec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    Archive::close(m_target);
    // The old archive's log, if it has one, goes into it by a connection that leaves its journal mode as
    // it is: a file without a log stays the same byte for byte.
    PlainConnection(m_archive, PlainConnection::Mode::ReadWrite).close();
    // Reached by name only now that no connection of this process has either file open.
    for (const QString& file : {m_target, m_archive}) {
        for (const QString& companion : {file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
            const QFileInfo info(companion);
            if (!info.exists()) continue;
            if (info.size() > 0 && companion.endsWith(QLatin1String("-wal")))
                return fail(int(DbError::Locked),
                            QStringLiteral("Il file %1 non è stato riportato nell'archivio.")
                                .arg(QDir::toNativeSeparators(companion)));
            QFile::remove(companion);
        }
    }
    return true;
}

bool UpgradeProcedure::exchangeFiles()
{
    // The old archive stays as ".bak" by a second name of the same file, so that the archive's name never
    // goes empty: a start of Tavendo4 that found no archive would delete its settings file.
    const QString backup = m_archive + QStringLiteral(".bak");
    // The new archive takes the mode, owner and group of the one it replaces: it holds the users' password
    // hashes, and a file made with this process's mask may be readable by every user.
    if (QString why; !fnKeepModeAndOwner(m_archive, m_target, &why)) {
        const int number = errno != 0 ? errno : EIO;
        return fail(number, why);
    }
    if (::link(QFile::encodeName(m_archive).constData(), QFile::encodeName(backup).constData()) != 0) {
        const int number = errno;
        return fail(number, fileError(backup, number));
    }
    errno = 0;
    const bool renamed =
        g_renameForTests ? g_renameForTests(m_target, m_archive) : systemRename(m_target, m_archive);
    if (!renamed) {
        const int number = errno != 0 ? errno : EIO;
        ::unlink(QFile::encodeName(backup).constData());
        return fail(number, fileError(m_archive, number));
    }
    // It keeps whatever the old archive held, clear passwords included: for its owner's eyes only.
    QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner);
    if (onStatus)
        onStatus(QStringLiteral("Il file %1 conserva l'archivio di origine così com'era, con le sue vecchie "
                                "password: custodirlo con cura.")
                     .arg(QDir::toNativeSeparators(backup)));
    return true;
}
