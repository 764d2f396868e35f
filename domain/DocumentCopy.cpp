#include "DocumentCopy.h"

#include "DocNumbering.h"
#include "DocumentStore.h"
#include "DocumentTitle.h"
#include "DocumentTypes.h"
#include "RecordAccess.h"
#include "Schema.h"

#include <QSqlRecord>

namespace {

// Inserts a row of table with every field of the layout that source has taken by name from it, but those
// in overrides (an archive made before a field was added to the layout does not have it).
DbError insertCopy(const QSqlDatabase& db, const QString& table, const QSqlRecord& source,
                   const QHash<QString, QVariant>& overrides)
{
    const TableDef* def = archiveTable(table);
    if (!def) return DbError::TableNotFound;
    QStringList names;
    QVariantList values;
    for (const FieldDef& f : def->fields) {
        if (!source.contains(f.name)) continue;
        names << f.name;
        values << (overrides.contains(f.name) ? overrides.value(f.name) : source.value(f.name));
    }
    DbError err = DbError::None;
    sqlExec(db, fnInsertSql(table, names), values, &err);
    return err;
}

} // namespace

DbError fnDuplicaDocumento(const DocumentCopyRequest& request, DocumentCopyOutcome* outcome,
                           const std::function<void(int, int)>& progress)
{
    DocumentCopyOutcome out;
    const auto done = [&](DbError err) {
        if (outcome) *outcome = out;
        return err;
    };
    Transaction tx(Archive::archive());
    if (!tx.ok()) return done(tx.error());
    // The window checked the number; another user may have taken it since.
    DbError err = DbError::None;
    const std::optional<bool> taken =
        DocNumbering::numberTaken(request.type, request.number, request.date, 0, &err);
    if (!taken) return done(err);
    if (*taken) {
        out.refusal = DocumentCopyRefusal::NumberTaken;
        return done(DbError::RuleRefused);
    }
    QSqlQuery head =
        sqlExec(tx.db(), QStringLiteral("SELECT * FROM tblDocumentiFiscali WHERE IDDocFiscale = ?"),
                {request.source}, &err);
    if (err != DbError::None) return done(err);
    if (!head.next()) {
        out.refusal = DocumentCopyRefusal::SourceGone;
        return done(DbError::RuleRefused);
    }
    const QSqlRecord source = head.record();
    head.finish();
    const qint64 key =
        freeKey(tx.db(), QStringLiteral("tblDocumentiFiscali"), QStringLiteral("IDDocFiscale"), &err);
    if (key == 0) return done(err == DbError::None ? DbError::Other : err);

    QHash<QString, QVariant> header{{QStringLiteral("IDDocFiscale"), key},
                                    {QStringLiteral("IDTipoDocFiscale"), request.type},
                                    {QStringLiteral("lNumero"), request.number},
                                    {QStringLiteral("dtData"), fnSQLDate(request.date)},
                                    {QStringLiteral("bDefinitivo"), 0},
                                    {QStringLiteral("bMovCassa"), 0},
                                    {QStringLiteral("bStornato"), 0}};
    // A draft keeps nothing of what its source was issued with: its totals follow the tables of today.
    for (const QString& f : issuedFieldsOf(QStringLiteral("tblDocumentiFiscali")))
        header.insert(f, QVariant());
    if (request.type == tdFattura3) {
        const QDate sourceDate =
            QDate::fromString(source.value(QStringLiteral("dtData")).toString().left(10), Qt::ISODate);
        header.insert(
            QStringLiteral("sNote"),
            QStringLiteral("Rif. ") +
                fnDocumentTitle(DocumentStore::typeName(
                                    tx.db(), source.value(QStringLiteral("IDTipoDocFiscale")).toInt()),
                                source.value(QStringLiteral("lNumero")).toLongLong(), sourceDate));
    }
    err = insertCopy(tx.db(), QStringLiteral("tblDocumentiFiscali"), source, header);
    if (err != DbError::None) return done(err);

    QSqlQuery rows =
        sqlExec(tx.db(), QStringLiteral("SELECT * FROM tblRighe WHERE IDDocFiscale = ? ORDER BY IDRiga"),
                {request.source}, &err);
    if (err != DbError::None) return done(err);
    QList<QSqlRecord> list;
    while (rows.next())
        list << rows.record();
    rows.finish();
    // The rows keep their prices and the discounts' percentages they were priced with, not the rates their
    // source was issued with.
    QHash<QString, QVariant> rowOverrides;
    for (const QString& f : issuedFieldsOf(QStringLiteral("tblRighe")))
        rowOverrides.insert(f, QVariant());
    int copied = 0;
    for (const QSqlRecord& row : std::as_const(list)) {
        // The smallest free key, read after the row before was written.
        const qint64 rowKey = freeKey(tx.db(), QStringLiteral("tblRighe"), QStringLiteral("IDRiga"), &err);
        if (rowKey == 0) return done(err == DbError::None ? DbError::Other : err);
        rowOverrides.insert(QStringLiteral("IDRiga"), rowKey);
        rowOverrides.insert(QStringLiteral("IDDocFiscale"), key);
        err = insertCopy(tx.db(), QStringLiteral("tblRighe"), row, rowOverrides);
        if (err != DbError::None) return done(err);
        if (progress) progress(++copied, static_cast<int>(list.size()));
    }
    if (!tx.commit()) return done(tx.error());
    out.key = key;
    return done(DbError::None);
}
