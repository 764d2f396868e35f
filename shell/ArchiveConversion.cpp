#include "ArchiveConversion.h"

#include "Archive.h"
#include "ArchiveCopy.h"
#include "ArchiveLock.h"
#include "BackupName.h"
#include "Clock.h"
#include "FileOwnership.h"
#include "Language.h"
#include "OlderArchiveDocuments.h"
#include "PlainConnection.h"
#include "PriceUpdate.h"
#include "Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {
constexpr int kOtherError = -1;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

void removeFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}
} // namespace

ArchiveConversion::ArchiveConversion(const QString& archivePath) : m_archive(archivePath) {}

void ArchiveConversion::line(const QString& text, bool ticked, bool select)
{
    if (onLine) onLine(text, ticked, select);
}

void ArchiveConversion::tick()
{
    if (onTick) onTick();
}

bool ArchiveConversion::fail(int number, const QString& description)
{
    m_errorNumber = number;
    m_errorString = description;
    line(QStringLiteral("[%1] %2").arg(number).arg(description));
    return false;
}

bool ArchiveConversion::run()
{
    m_errorNumber = 0;
    m_errorString.clear();
    line(QStringLiteral("*** INIZIO AGGIORNAMENTO N. 1 ***"), true);

    // The process's shared lock is upgraded on its own descriptor; without one a lock of our own.
    ArchiveLock* lock = fnArchiveLock();
    std::unique_ptr<ArchiveLock> own;
    if (!lock || lock->archivePath() != m_archive) {
        own = std::make_unique<ArchiveLock>(m_archive);
        lock = own.get();
    }
    const ArchiveLock::Mode before = lock->mode();
    const ArchiveLock::Result locked = lock->lockExclusive();
    if (locked == ArchiveLock::Result::Busy)
        return fail(int(DbError::OpenedExclusively),
                    QStringLiteral("L'archivio è in uso da un'altra copia del programma: chiuderle tutte e "
                                   "ripetere l'aggiornamento."));
    if (locked == ArchiveLock::Result::Error) return fail(kOtherError, lock->errorString());
    const bool ok = steps();
    if (before == ArchiveLock::Mode::Shared)
        lock->lockShared();
    else
        lock->release();
    return ok;
}

bool ArchiveConversion::steps()
{
    const QString target = fnNewArchiveBuildName(m_archive);
    // Marks the new archive as being built, so that a start meanwhile does not take it for a leftover.
    QLockFile building(fnNewArchiveBuildLock(target));
    building.setStaleLockTime(0);
    if (!building.tryLock(0))
        return fail(kOtherError,
                    QStringLiteral("%1: %2").arg(QFileInfo(target).absolutePath(),
                                                 QStringLiteral("la cartella non è scrivibile")));
    const auto failAndClean = [&](int number, const QString& description) {
        Archive::close(target);
        Archive::close(m_archive);
        removeFiles(target);
        return fail(number, description);
    };

    QString error;
    if (!fnCreateArchiveLayout(target, &error)) return failAndClean(kOtherError, error);
    ArchiveCopy copy(m_archive, target);
    copy.onTable = [this](const QString& table) {
        line(QStringLiteral("Copia della tabella %1...").arg(table), false, true);
    };
    copy.onProgress = [this](int percent) {
        if (onProgress) onProgress(percent);
    };
    copy.onTableDone = [this](const QString&) { tick(); };
    if (!copy.run()) return failAndClean(copy.errorNumber(), copy.errorString());

    line({});
    line(QStringLiteral("*** INIZIO RICALCOLO DEGLI IMPORTI ERRATI ***"), true);
    // The rows change meaning and every document is worked out again; the stock cards' prices without
    // VAT come from their prices with VAT, which the older layout kept alone.
    OlderArchiveFailure why;
    const auto progress = [this](int percent) {
        if (onProgress) onProgress(percent);
    };
    if (!fnConvertOlderDocuments(Archive::database(target), progress, &why))
        return failAndClean(why.number, why.description);
    qint64 tooLarge = 0;
    clearEngineErrorText();
    if (const DbError priced =
            fnUpdatePrices(Archive::database(target), PriceBase::Gross, progress, nullptr, &tooLarge);
        priced == DbError::RuleRefused)
        return failAndClean(int(priced),
                            lng(Lng::ConversioneArchivio::ImportoEccessivo)
                                .arg(QStringLiteral("tblMagazzino"), QStringLiteral("IDMagArticolo"))
                                .arg(tooLarge));
    else if (priced != DbError::None)
        return failAndClean(int(priced), engineErrorText());
    line({});
    line(QStringLiteral("*** FINE RICALCOLO DEGLI IMPORTI ERRATI ***"), true);

    line(QStringLiteral("Chiudo gli archivi di origine/destinazione..."));
    // The old archive must be whole in its own file before it is kept: every write still in its log goes
    // into it, and no log of the old file may be left for the new one to read. The connection leaves its
    // journal mode as it is.
    Archive::close(m_archive);
    {
        PlainConnection old(m_archive, PlainConnection::Mode::ReadWrite);
        bool whole = false;
        {
            QSqlQuery q(old.db());
            whole = old.isOpen() && q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && q.next() &&
                    q.value(0).toInt() == 0;
        }
        if (!whole)
            return failAndClean(int(DbError::Locked),
                                QStringLiteral("%1: l'archivio è ancora in uso").arg(m_archive));
    }
    Archive::close(target);
    // Both files are reached by name only now that no connection of this process has either open: removing
    // the log of an open connection would leave it writing into a file nobody else reads.
    for (const QString& path : {m_archive, target}) {
        if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
            return failAndClean(int(DbError::Locked),
                                QStringLiteral("%1: l'archivio è ancora in uso").arg(path));
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
    fnKeepModeAndOwner(m_archive, target);
    tick();

    const QString bak = m_archive + QStringLiteral(".bak");
    const QByteArray archiveName = QFile::encodeName(m_archive);
    const QByteArray bakName = QFile::encodeName(bak);
    // A ".bak" already there may be the only copy of older books (an upgrade's): it is set aside under
    // its date, never deleted. One that is the archive itself under a second name (a conversion stopped
    // between its two renames) is only that name. A folder of that name stops the run below.
    const QFileInfo oldBak(bak);
    if (fnIsSameFile(bak, m_archive)) {
        if (::unlink(bakName.constData()) != 0)
            return failAndClean(kOtherError, QStringLiteral("%1: %2").arg(bak, systemError()));
    } else if ((oldBak.exists() || oldBak.isSymLink()) && !oldBak.isDir()) {
        QString why;
        const QString aside = fnSetAsideBackup(bak, Clock::now(), &why);
        if (aside.isEmpty()) return failAndClean(kOtherError, why);
        line(QStringLiteral("Il file %1 già presente è stato rinominato in %2").arg(bak, aside), true);
    }
    line(QStringLiteral("Rinomino l'archivio di origine in %1").arg(bak));
    // A hard link keeps the old archive under both names until the new one takes its name; where links
    // are not available, a copy (the file is closed by every connection of this process since above).
    if (::link(archiveName.constData(), bakName.constData()) != 0) {
        const QString why = systemError();
        if (QFileInfo(bak).isDir() || !QFile::copy(m_archive, bak)) {
            return failAndClean(kOtherError, QStringLiteral("%1: %2").arg(bak, why));
        }
    }
    tick();

    line(QStringLiteral("Rinomino i nuovo archivio in %1").arg(m_archive));
    if (::rename(QFile::encodeName(target).constData(), archiveName.constData()) != 0)
        return failAndClean(kOtherError, QStringLiteral("%1: %2").arg(m_archive, systemError()));
    tick();
    // It keeps whatever the old archive held, clear passwords included: for its owner's eyes only.
    QFile::setPermissions(bak, QFile::ReadOwner | QFile::WriteOwner);
    line(
        QStringLiteral("Il file %1 conserva l'archivio di origine così com'era, con le sue vecchie password: "
                       "custodirlo con cura.")
            .arg(bak));
    line(QStringLiteral("*** AGGIORNAMENTO N. 1 COMPLETATO ***"), true);
    return true;
}
