#include "ArchiveConversion.h"

#include "Archive.h"
#include "ArchiveCopy.h"
#include "ArchiveLock.h"
#include "DocumentTotals.h"
#include "FileOwnership.h"
#include "Language.h"
#include "ListPrice.h"
#include "Numbers.h"
#include "PlainConnection.h"
#include "Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {
constexpr int kOtherError = -1;
const QString kEuro = QStringLiteral("E");

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

Decimal money(const QVariant& v)
{
    return v.isNull() ? Decimal() : Decimal::fromRaw(v.toLongLong());
}

Decimal real(const QVariant& v, int decimals)
{
    return v.isNull() ? Decimal() : Decimal::fromDouble(v.toDouble()).rounded(decimals);
}

// Percent by key of a lookup table; a key that is not there reads as 0.
QHash<qint64, Decimal> percentages(const QSqlDatabase& db, const QString& sql, DbError* err)
{
    QHash<qint64, Decimal> values;
    QSqlQuery q = sqlExec(db, sql, {}, err);
    while (q.next())
        values.insert(q.value(0).toLongLong(), real(q.value(1), 5));
    return values;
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
    if (!recomputeDocuments(target)) return failAndClean(m_errorNumber, m_errorString);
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
    line(QStringLiteral("Rinomino l'archivio di origine in %1").arg(bak));
    const QByteArray archiveName = QFile::encodeName(m_archive);
    const QByteArray bakName = QFile::encodeName(bak);
    const QFileInfo oldBak(bak);
    if ((oldBak.exists() || oldBak.isSymLink()) && !oldBak.isDir() && ::unlink(bakName.constData()) != 0)
        return failAndClean(kOtherError, QStringLiteral("%1: %2").arg(bak, systemError()));
    // A hard link keeps the old archive under both names until the new one takes its name; where links
    // are not available, a copy.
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

// The amounts of every document and its rows. In an archive of the older layout curPrzIVAInclusaE holds a
// row's price with VAT before the row discount; each field is written with the meaning it has now, and the
// header totals are the document window's.
bool ArchiveConversion::recomputeDocuments(const QString& target)
{
    // The caller logs the failure once it has removed the new archive.
    const auto dbFail = [this](DbError err) {
        m_errorNumber = int(err);
        m_errorString = engineErrorText();
        return false;
    };
    QSqlDatabase db = Archive::database(target);
    Transaction work(db);
    if (!work.ok()) return dbFail(work.error());
    DbError err = DbError::None;
    const QHash<qint64, Decimal> rates =
        percentages(work.db(), QStringLiteral("SELECT IDAliquota, dAliquota FROM tblAliquoteIVA"), &err);
    if (err != DbError::None) return dbFail(err);
    const QHash<qint64, Decimal> discounts =
        percentages(work.db(), QStringLiteral("SELECT IDSconto, dSconto FROM tblSconti"), &err);
    if (err != DbError::None) return dbFail(err);

    struct Document
    {
        qint64 row;
        qint64 key;
        Decimal transport, transportRate, discount, deposit;
    };
    std::vector<Document> documents;
    {
        QSqlQuery q =
            sqlExec(work.db(),
                    QStringLiteral("SELECT rowid, IDDocFiscale, curPrzTraspE, IDAlqTrasp, IDSconto, "
                                   "curAccontoE FROM tblDocumentiFiscali ORDER BY IDDocFiscale"),
                    {}, &err);
        if (err != DbError::None) return dbFail(err);
        while (q.next())
            documents.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), money(q.value(2)),
                                 rates.value(q.value(3).toLongLong()),
                                 discounts.value(q.value(4).toLongLong()), money(q.value(5))});
    }
    const QString rowsSql = QStringLiteral("SELECT rowid, IDAliquota, IDSconto, curPrzIVAInclusaE, iQuantita "
                                           "FROM tblRighe WHERE IDDocFiscale = ?");
    const QString rowUpdate =
        QStringLiteral("UPDATE tblRighe SET curPrzIVAEsclusaE = ?, curPrzIVAInclusaE = ?, "
                       "curPrzUnitarioE = ?, curTotaleE = ? WHERE rowid = ?");
    // The totals, and the transport price and the deposit as they were read (an empty one becomes 0).
    const FieldMap<DocumentTotals>& totalFields = DocumentTotals::fieldMap();
    const QString documentUpdate =
        QStringLiteral("UPDATE tblDocumentiFiscali SET %1, curPrzTraspE = ?, curAccontoE = ? WHERE rowid = ?")
            .arg(totalFields.assignments());
    int shown = -1;
    for (size_t i = 0; i < documents.size(); ++i) {
        const Document& doc = documents[i];
        TotalsInput totals{{}, doc.transport, doc.transportRate, doc.discount, doc.deposit};
        struct Row
        {
            qint64 row;
            Decimal rate, discount, gross, quantity;
        };
        std::vector<Row> rows;
        {
            QSqlQuery q = sqlExec(work.db(), rowsSql, {doc.key}, &err);
            if (err != DbError::None) return dbFail(err);
            while (q.next())
                rows.push_back({q.value(0).toLongLong(), rates.value(q.value(1).toLongLong()),
                                discounts.value(q.value(2).toLongLong()), money(q.value(3)),
                                real(q.value(4), 3)});
        }
        // The document's amounts must stay in range: a total past it would make its sums nonsense.
        std::optional<Decimal> sum = doc.transport;
        for (const Row& r : rows) {
            const QVariant gross = QVariant::fromValue(r.gross);
            const QVariant discount = QVariant::fromValue(r.discount);
            const Decimal net = r.rate > Decimal() ? netOfGross(r.gross, r.rate) : r.gross;
            const bool discounted = r.discount > Decimal();
            const Decimal grossAfter = discounted ? fnSubSconto(gross, discount, kEuro) : r.gross;
            const Decimal netAfter =
                discounted ? fnSubSconto(QVariant::fromValue(net), discount, kEuro) : net;
            const std::optional<Decimal> product = checkedRowTotal(grossAfter, r.quantity);
            if (product) sum = Decimal::checkedAdd(*sum, *product);
            if (!product || !sum) {
                m_errorNumber = int(DbError::RuleRefused);
                m_errorString =
                    lng(Lng::ConversioneArchivio::ImportoEccessivo)
                        .arg(QStringLiteral("tblDocumentiFiscali"), QStringLiteral("IDDocFiscale"))
                        .arg(doc.key);
                return false;
            }
            const Decimal total = *product;
            err = sqlExecCached(work.db(), rowUpdate,
                                {net.raw(), grossAfter.raw(), netAfter.raw(), total.raw(), r.row});
            if (err != DbError::None) return dbFail(err);
            totals.lines.push_back({r.rate, grossAfter, r.quantity});
        }
        err = sqlExecCached(work.db(), documentUpdate,
                            totalFields.storedValues(computeTotals(totals))
                                << doc.transport.raw() << doc.deposit.raw() << doc.row);
        if (err != DbError::None) return dbFail(err);
        const int percent = int((i + 1) * 100 / documents.size());
        if (percent != shown && onProgress) onProgress(percent);
        shown = percent;
    }
    if (!work.commit()) return dbFail(work.error());
    return true;
}
