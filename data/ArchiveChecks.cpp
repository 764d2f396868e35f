#include "ArchiveChecks.h"

#include "Archive.h"
#include "ArchiveCopy.h"
#include "EngineFiles.h"
#include "LanguageTable.h"
#include "PlainConnection.h"
#include "Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {
namespace Avvio = Lng::MessaggiDiAvvio;

// One unit of work of the clean-up; a failure rolls it back and is not reported.
void runCleanup(const QSqlDatabase& db, const QStringList& statements)
{
    Transaction work(db);
    if (!work.ok()) return;
    for (const QString& sql : statements) {
        DbError err = DbError::None;
        sqlExec(work.db(), sql, {}, &err);
        if (err != DbError::None) return;
    }
    work.commit();
}

// "No other row names the row": one NOT EXISTS for each reference to table in the archive layout,
// except those of ownedTable, whose rows go with the row.
QString unnamedBy(const QString& table, const QString& ownedTable)
{
    QStringList clauses;
    for (const Reference& r : referencesTo(table)) {
        if (r.table.compare(ownedTable, Qt::CaseInsensitive) == 0) continue;
        clauses << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 WHERE %1.%2 = %3.%4)")
                       .arg(r.table, r.field, table, archiveTable(table)->keyField);
    }
    return clauses.isEmpty() ? QStringLiteral("1") : clauses.join(QStringLiteral(" AND "));
}
} // namespace

QString fnArchiveFileProblem(const QString& path)
{
    // A pipe or a device would keep the open waiting, or give bytes that are no file's.
    if (!QFileInfo(path).isFile()) return lng(Avvio::NonApribile);
    // The archive this process has open (the one in use, chosen again in the preferences) is the engine's
    // to read: closing a descriptor of our own would end the engine's locks on it.
    if (fnIsOpenEngineFile(path)) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return lng(Avvio::NonApribile);
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return lng(Avvio::NonArchivio).arg(f.size());
    const auto big32 = [&](int at) {
        return quint32(quint8(header[at])) << 24 | quint32(quint8(header[at + 1])) << 16 |
               quint32(quint8(header[at + 2])) << 8 | quint32(quint8(header[at + 3]));
    };
    const quint32 raw = quint32(quint8(header[16])) << 8 | quint8(header[17]);
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    const qint64 pages = big32(28);
    if (pages > 0 && big32(24) == big32(92) && f.size() < pages * pageSize)
        return lng(Avvio::Troncato).arg(f.size()).arg(pages * pageSize);
    return {};
}

QString fnEngineProblem(const QSqlError& error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (!isNumber) return lng(Avvio::NonApribile);
    switch (code & 0xff) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return lng(Avvio::Bloccato);
    case 8: // SQLITE_READONLY
        return lng(Avvio::SolaLettura);
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return lng(Avvio::Danneggiato);
    case 14: // SQLITE_CANTOPEN
        return lng(Avvio::NonApribile);
    default:
        return lng(Avvio::ErroreArchivio).arg(code);
    }
}

namespace {
ArchiveKind refused(const QSqlQuery& q)
{
    return {ArchiveKind::Refused, fnEngineProblem(q.lastError()), q.lastError().text()};
}

// The first of tables that the archive lacks, or an empty text.
QString missingTable(const QSet<QString>& present, const QStringList& tables)
{
    for (const QString& table : tables)
        if (!present.contains(table.toLower())) return table;
    return {};
}
} // namespace

ArchiveKind fnArchiveKind(const QSqlDatabase& db, int currentVersion)
{
    QSet<QString> tables; // lower case: the engine's table names ignore case
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) return refused(q);
        while (q.next())
            tables.insert(q.value(0).toString().toLower());
        if (q.lastError().isValid()) return refused(q);
    }
    ArchiveKind kind{ArchiveKind::Older, lng(Avvio::SenzaVersione), {}};
    if (tables.contains(QStringLiteral("tblupdate"))) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT iVersione FROM tblUpdate"))) return refused(q);
        // An empty tblUpdate is a damaged archive, not an old one.
        if (!q.next())
            return q.lastError().isValid() ? refused(q)
                                           : ArchiveKind{ArchiveKind::Refused, lng(Avvio::VersioneVuota), {}};
        bool isNumber = false;
        const qint64 version = q.value(0).toLongLong(&isNumber);
        if (isNumber && version > currentVersion)
            return {ArchiveKind::Later,
                    lng(Avvio::VersioneDiversa).arg(version).arg(currentVersion),
                    {},
                    version};
        if (isNumber && version == currentVersion) {
            QStringList layout;
            for (const TableDef& table : archiveTables())
                layout << table.name;
            if (const QString table = missingTable(tables, layout); !table.isEmpty())
                return {ArchiveKind::Refused, lng(Avvio::TabellaMancante).arg(table), {}};
            for (const TableDef& table : archiveTables()) {
                if (table.keyField.isEmpty()) continue;
                QSqlQuery fields(db);
                fields.setForwardOnly(true);
                if (!fields.exec(QStringLiteral("SELECT 1 FROM pragma_table_info('%1') WHERE name = '%2' "
                                                "COLLATE NOCASE")
                                     .arg(table.name, table.keyField)))
                    return refused(fields);
                if (!fields.next())
                    return fields.lastError().isValid()
                               ? refused(fields)
                               : ArchiveKind{ArchiveKind::Refused,
                                             lng(Avvio::CampoMancante).arg(table.name, table.keyField),
                                             {}};
            }
            return {ArchiveKind::Current, {}, {}, version};
        }
        kind.problem = lng(Avvio::VersioneDiversa)
                           .arg(isNumber ? QString::number(version) : lng(Avvio::NessunaVersione))
                           .arg(currentVersion);
    }
    if (const QString table = missingTable(tables, ArchiveCopy::requiredTables()); !table.isEmpty())
        return {ArchiveKind::Refused, lng(Avvio::TabellaMancante).arg(table), {}};
    return kind;
}

ArchiveKind fnArchiveKindOfFile(const QString& path, int currentVersion)
{
    if (const QString problem = fnArchiveFileProblem(path); !problem.isEmpty())
        return {ArchiveKind::Refused, problem, {}};
    const PlainConnection db(path, PlainConnection::Mode::ReadOnly);
    if (!db.isOpen()) return {ArchiveKind::Refused, fnEngineProblem(db.openError()), db.openError().text()};
    return fnArchiveKind(db.db(), currentVersion);
}

void fnTidyArchive(const QSqlDatabase& db)
{
    // Rows left without their required name (or with the key that means none) by an interrupted save,
    // unless another row still names them. An article goes with its stock card; its stock log stays,
    // so an article that the log names is kept.
    const QString parties = QStringLiteral("IDAnagrafica = 0 OR (sCognomeRS IS NULL AND %1)")
                                .arg(unnamedBy(QStringLiteral("tblAnagrafiche"), {}));
    runCleanup(db, {QStringLiteral("DELETE FROM tblAnagrafiche WHERE %1").arg(parties)});
    const QString articles =
        QStringLiteral("IDArticolo = 0 OR (sDescrizione IS NULL AND %1)")
            .arg(unnamedBy(QStringLiteral("tblArticoli"), QStringLiteral("tblMagazzino")));
    runCleanup(db, {QStringLiteral("DELETE FROM tblMagazzino WHERE IDArticolo IN "
                                   "(SELECT IDArticolo FROM tblArticoli WHERE %1)")
                        .arg(articles),
                    QStringLiteral("DELETE FROM tblArticoli WHERE %1").arg(articles)});
}
