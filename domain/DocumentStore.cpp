#include "DocumentStore.h"

#include "ArchiveReferences.h"
#include "Config.h"
#include "DocNumbering.h"
#include "DocumentEffects.h"
#include "DocumentTitle.h"
#include "DocumentTypes.h"
#include "FieldValue.h"
#include "ProfileFile.h"
#include "RecordAccess.h"
#include "SqlLike.h"
#include "VatRate.h"

#include <QHash>
#include <QSqlRecord>

namespace {

const QString kDocuments = QStringLiteral("tblDocumentiFiscali");
const QString kRows = QStringLiteral("tblRighe");

// The text fields of a field map.
template <class S> QStringList textFields(const FieldMap<S>& map)
{
    QStringList texts;
    for (const auto& f : map.fields())
        if (f.type == FieldType::Text || f.type == FieldType::Memo) texts << f.name;
    return texts;
}

// The select list of a reading whose texts come back as stored: columns, then for each of texts the stored
// bytes of a text that is not valid UTF-8 (NULL for any other value).
QString withStoredBytes(const QString& columns, const QStringList& texts)
{
    QStringList list{columns};
    for (const QString& t : texts)
        list << sqlBytesIfNotUtf8(t);
    return list.join(QStringLiteral(", "));
}

// A row of a reading of withStoredBytes(): each of texts that is not valid UTF-8 as its stored bytes, which
// fieldFromStorage() reads as fnStoredText() does (the engine's own reading of them is another text), every
// other field as read.
struct RowAsStored
{
    const QSqlQuery& q;
    const QStringList& texts;
    int first; // the column of the first text's bytes

    QVariant bytes(int text) const { return q.value(first + text); }
    QVariant value(const QString& name) const
    {
        const int text = int(texts.indexOf(name));
        if (text >= 0) {
            const QVariant stored = bytes(text);
            if (!stored.isNull()) return stored;
        }
        return q.value(name);
    }
};

DocRow rowFrom(const FieldMap<DocRow>& fields, const RowAsStored& row)
{
    DocRow r;
    fields.readStored(r, row);
    return r;
}

// A field as the archive stores it, from its value as read and, for a text that is not valid UTF-8, its
// stored bytes.
StoredField storedField(const QVariant& value, const QVariant& bytes)
{
    StoredField f;
    if (value.isNull()) return f;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        f.kind = StoredField::Kind::Integer;
        f.integer = value.toLongLong();
        break;
    case QMetaType::Double:
        f.kind = StoredField::Kind::Real;
        f.real = value.toDouble();
        break;
    case QMetaType::QByteArray:
        f.kind = StoredField::Kind::Blob;
        f.bytes = value.toByteArray();
        break;
    default:
        f.kind = StoredField::Kind::Text;
        f.bytes = bytes.isNull() ? value.toString().toUtf8() : bytes.toByteArray();
        break;
    }
    return f;
}

// The rows of a document in key order: each in the program's form into *rows and its key into *keys (when
// given), and as stored into *stored (when given), from one reading.
DbError readRows(const QSqlDatabase& db, qint64 key, std::vector<DocRow>* rows, std::vector<qint64>* keys,
                 StoredRows* stored)
{
    // The texts the rows are read with as stored: for the stored form every field of the table (a field
    // that is no text has no such bytes), else the texts of a row.
    QStringList texts;
    if (stored) {
        const QSqlRecord fields = db.record(kRows);
        for (int i = 0; i < fields.count(); ++i)
            texts << fields.fieldName(i);
        stored->fields = texts;
    } else {
        texts = textFields(DocRow::fieldMap());
    }
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(db,
                          QStringLiteral("SELECT %1 FROM tblRighe WHERE IDDocFiscale = ? ORDER BY IDRiga")
                              .arg(withStoredBytes(QStringLiteral("*"), texts)),
                          {key}, &err);
    const int n = q.record().count() - int(texts.size());
    if (err == DbError::None && stored && n != texts.size()) return DbError::Other;
    const RowAsStored row{q, texts, n};
    // An added field the archive lacks until its next start reads as none.
    const FieldMap<DocRow> fields = DocRow::fieldMap().present(q.record());
    while (err == DbError::None && q.next()) {
        if (rows) rows->push_back(rowFrom(fields, row));
        if (keys) keys->push_back(q.value(QStringLiteral("IDRiga")).toLongLong());
        if (stored) {
            std::vector<StoredField>& fields = stored->rows.emplace_back();
            for (int i = 0; i < n; ++i)
                fields.push_back(storedField(q.value(i), row.bytes(i)));
        }
    }
    return err;
}

// ChangedByOther unless the stored rows of the document are still the rows recorded when its edit began,
// in the fields both readings hold: a field that another till's start-up added to the table since then
// (fnEnsureAddedFields) is not one the edit read.
DbError checkRows(const QSqlDatabase& db, qint64 key, const StoredRows& asRead)
{
    StoredRows now;
    const DbError err = readRows(db, key, nullptr, nullptr, &now);
    if (err != DbError::None) return err;
    if (now.rows.size() != asRead.rows.size()) return DbError::ChangedByOther;
    std::vector<std::pair<int, int>> common; // a field's place in asRead and now
    for (int i = 0; i < asRead.fields.size(); ++i) {
        const int j = int(now.fields.indexOf(asRead.fields.at(i)));
        if (j >= 0) common.emplace_back(i, j);
    }
    for (size_t r = 0; r < now.rows.size(); ++r) {
        const std::vector<StoredField>& before = asRead.rows[r];
        const std::vector<StoredField>& after = now.rows[r];
        for (const auto& [i, j] : common)
            if (size_t(i) >= before.size() || size_t(j) >= after.size() ||
                before[size_t(i)] != after[size_t(j)])
                return DbError::ChangedByOther;
    }
    return DbError::None;
}

// The rows of the document, deleted and written again in list order, each with the smallest free key
// (into *written when given).
DbError writeRows(const QSqlDatabase& db, qint64 key, const std::vector<DocRow>& rows,
                  std::vector<qint64>* written = nullptr)
{
    DbError err = DbError::None;
    sqlExec(db, QStringLiteral("DELETE FROM tblRighe WHERE IDDocFiscale = ?"), {key}, &err);
    if (err != DbError::None) return err;
    const std::vector<qint64> keys = freeKeys(db, kRows, QStringLiteral("IDRiga"), int(rows.size()), &err);
    if (err != DbError::None) return err;
    const FieldMap<DocRow> fields = DocRow::fieldMap().present(db.record(kRows));
    const QString insert = fnInsertSql(
        kRows, QStringList{QStringLiteral("IDRiga"), QStringLiteral("IDDocFiscale")} + fields.names());
    for (size_t i = 0; i < rows.size(); ++i) {
        err = sqlExecCached(db, insert, QVariantList{keys[i], key} + fields.storedValues(rows[i]));
        if (err != DbError::None) return err;
    }
    if (written) *written = keys;
    return DbError::None;
}

// The issued fields of a table that the archive has (an archive made before them gets them at a start-up
// that finds it free).
QStringList issuedFieldsKept(const QSqlDatabase& db, const QString& table)
{
    const QSqlRecord columns = db.record(table);
    QStringList kept;
    for (const QString& field : issuedFieldsOf(table))
        if (columns.contains(field)) kept << field;
    return kept;
}

// "a = ?, b = ?": the SET list of an UPDATE of the fields.
QString setClause(const QStringList& fields)
{
    return fields.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?");
}

// The percentages the totals of a document made final by this save were worked out with, kept with it in
// the issued fields the archive has: each row's VAT rate, the transport's rate and the document's discount.
DbError writeIssuedPercentages(const QSqlDatabase& db, qint64 key, const std::vector<qint64>& rowKeys,
                               const TotalsInput& input)
{
    const QStringList rowFields = issuedFieldsKept(db, kRows);
    DbError err = DbError::None;
    if (!rowFields.isEmpty()) {
        const QString update =
            QStringLiteral("UPDATE tblRighe SET %1 WHERE IDRiga = ?").arg(setClause(rowFields));
        for (size_t i = 0; i < rowKeys.size() && i < input.lines.size(); ++i) {
            const QHash<QString, QVariant> issued{
                {QStringLiteral("dAliquota"), input.lines[i].rate.value_or(Decimal()).toDouble()}};
            QVariantList values;
            for (const QString& f : rowFields)
                values << issued.value(f);
            err = sqlExecCached(db, update, values << rowKeys[i]);
            if (err != DbError::None) return err;
        }
    }
    const QStringList headerFields = issuedFieldsKept(db, kDocuments);
    if (headerFields.isEmpty()) return DbError::None;
    const QHash<QString, QVariant> issued{{QStringLiteral("dAlqTrasp"), input.transportRate.toDouble()},
                                          {QStringLiteral("dSconto"), input.discount.toDouble()}};
    QVariantList values;
    for (const QString& f : headerFields)
        values << issued.value(f);
    sqlExec(db,
            QStringLiteral("UPDATE tblDocumentiFiscali SET %1 WHERE IDDocFiscale = ?")
                .arg(setClause(headerFields)),
            values << key, &err);
    return err;
}

// The percentage of a discount key in tblSconti: the document's own discount, which a draft's totals
// follow; 0 for key 0, for a key the table does not have and when the read failed (*error says why).
Decimal discountPercent(const QSqlDatabase& db, qint64 key, DbError* error)
{
    if (key == 0) return {};
    const QVariant v =
        sqlScalar(db, QStringLiteral("SELECT dSconto FROM tblSconti WHERE IDSconto = ?"), {key}, error);
    return v.isValid() ? fnStoredReal(v) : Decimal();
}

// The rate of a VAT key, read once per key; none when the table has no such row.
class RateBook
{
public:
    explicit RateBook(const QSqlDatabase& db) : m_db(db) {}
    std::optional<Decimal> rate(qint64 key, DbError* error)
    {
        if (key == 0) return std::nullopt;
        if (auto it = m_rates.constFind(key); it != m_rates.constEnd()) return *it;
        const std::optional<Decimal> r = fnVatRate(m_db, key, error);
        m_rates.insert(key, r);
        return r;
    }

private:
    QSqlDatabase m_db;
    QHash<qint64, std::optional<Decimal>> m_rates;
};

// The stored header with that key into *header, and into *bytes (when given) the stored bytes of its texts
// whose value is not the text they read as in UTF-8; false when there is none or on a failure (*error).
bool readHeader(const QSqlDatabase& db, qint64 key, DocumentHeader* header, DbError* error,
                StoredTexts* bytes = nullptr)
{
    const QStringList texts = textFields(DocumentHeader::fieldMap());
    QSqlQuery q = sqlExec(db,
                          QStringLiteral("SELECT %1 FROM tblDocumentiFiscali WHERE IDDocFiscale = ?")
                              .arg(withStoredBytes(QStringLiteral("*"), texts)),
                          {key}, error);
    if (*error != DbError::None || !q.next()) return false;
    const RowAsStored row{q, texts, q.record().count() - int(texts.size())};
    DocumentHeader::fieldMap().present(q.record()).readStored(*header, row);
    if (bytes) {
        bytes->clear();
        for (const QString& t : texts) {
            const QVariant stored = row.value(t);
            if (stored.typeId() == QMetaType::QByteArray) bytes->insert(t, stored.toByteArray());
        }
    }
    return true;
}

// The totals into the header's total fields.
void putTotals(const DocumentTotals& totals, DocumentHeader& header)
{
    struct Sink
    {
        DocumentHeader& header;
        void setValue(const QString& name, const QVariant& value)
        {
            for (const auto& f : DocumentHeader::fieldMap().fields())
                if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                    FieldMap<DocumentHeader>::setValue(header, f, value);
        }
    } sink{header};
    DocumentTotals::fieldMap().write(totals, sink);
}

// The header of a new document, with its key while that key is free, else with the smallest free one
// (read inside the unit of work, which holds the archive's write lock); *key receives it.
DbError insertHeader(const QSqlDatabase& db, DocumentHeader header, qint64* key)
{
    DbError err = DbError::None;
    if (header.IDDocFiscale > 0 &&
        sqlScalar(db, QStringLiteral("SELECT 1 FROM tblDocumentiFiscali WHERE IDDocFiscale = ?"),
                  {header.IDDocFiscale}, &err)
            .isValid())
        header.IDDocFiscale = 0;
    if (err != DbError::None) return err;
    if (header.IDDocFiscale <= 0)
        header.IDDocFiscale = freeKey(db, kDocuments, QStringLiteral("IDDocFiscale"), &err);
    if (err != DbError::None) return err;
    const FieldMap<DocumentHeader>& fields = DocumentHeader::fieldMap();
    sqlExec(db, fnInsertSql(kDocuments, fields.names()), fields.storedValues(header), &err);
    if (err == DbError::None) *key = header.IDDocFiscale;
    return err;
}

// The header of a stored document, written only while the stored one still holds the values it was read
// with and is not final: a final document is never written again, so only the save that makes it final
// gets past this with the flag set. ChangedByOther when it is gone, was changed or is final.
DbError updateHeader(const QSqlDatabase& db, DocumentHeader header, const DocumentAsRead& asRead)
{
    DbError err = DbError::None;
    DocumentHeader now;
    StoredTexts bytes;
    if (!readHeader(db, asRead.header.IDDocFiscale, &now, &err, &bytes))
        return err == DbError::None ? DbError::ChangedByOther : err;
    // The texts as stored too: the same text read from other bytes is another user's write.
    if (now != asRead.header || bytes != asRead.headerBytes) return DbError::ChangedByOther;
    header.IDDocFiscale = asRead.header.IDDocFiscale;
    const FieldMap<DocumentHeader>& fields = DocumentHeader::fieldMap();
    QSqlQuery q = sqlExec(db,
                          QStringLiteral("UPDATE tblDocumentiFiscali SET %1 WHERE IDDocFiscale = ? "
                                         "AND (bDefinitivo = 0 OR bDefinitivo IS NULL)")
                              .arg(fields.assignments()),
                          fields.storedValues(header) << asRead.header.IDDocFiscale, &err);
    if (err != DbError::None) return err;
    return q.numRowsAffected() == 1 ? DbError::None : DbError::ChangedByOther;
}

} // namespace

std::vector<DocRow> DocumentStore::loadRows(const QSqlDatabase& db, qint64 key, DbError* error,
                                            std::vector<qint64>* keys, StoredRows* stored)
{
    std::vector<DocRow> rows;
    const DbError err = readRows(db, key, &rows, keys, stored);
    if (error) *error = err;
    return rows;
}

std::optional<Document> DocumentStore::load(const QSqlDatabase& db, qint64 key, DbError* error)
{
    DbError err = DbError::None;
    Document doc;
    if (!readHeader(db, key, &doc.header, &err)) {
        if (error) *error = err == DbError::None ? DbError::NoCurrentRecord : err;
        return std::nullopt;
    }
    doc.rows = loadRows(db, key, &err);
    if (error) *error = err;
    if (err != DbError::None) return std::nullopt;
    return doc;
}

TotalsInput DocumentStore::totalsInput(const QSqlDatabase& db, const DocumentHeader& header,
                                       const std::vector<DocRow>& rows, DbError* error)
{
    RateBook rates(db);
    DbError err = DbError::None;
    TotalsInput in;
    for (const DocRow& r : rows) {
        // The quantity as the row stores it.
        in.lines.push_back(
            {rates.rate(r.IDAliquota, &err), r.curPrzIVAInclusaE, fnStoredQuantity(r.iQuantita)});
        if (err != DbError::None) break;
    }
    in.transport = header.curPrzTraspE;
    if (err == DbError::None) in.transportRate = rates.rate(header.IDAlqTrasp, &err).value_or(Decimal());
    if (err == DbError::None) in.discount = discountPercent(db, header.IDSconto, &err);
    in.deposit = header.curAccontoE;
    if (error) *error = err;
    return in;
}

std::optional<IssuedPercentages> DocumentStore::issuedPercentages(const QSqlDatabase& db, qint64 key)
{
    // The transport's rate marks a document that kept its percentages; the others are read where the
    // archive has them.
    const QStringList header = issuedFieldsKept(db, kDocuments);
    if (key == 0 || !header.contains(QStringLiteral("dAlqTrasp"))) return std::nullopt;
    DbError err = DbError::None;
    QSqlQuery head = sqlExec(
        db,
        QStringLiteral("SELECT %1 FROM tblDocumentiFiscali WHERE IDDocFiscale = ? AND bDefinitivo <> 0")
            .arg(header.join(QStringLiteral(", "))),
        {key}, &err);
    if (err != DbError::None || !head.next() || head.value(QStringLiteral("dAlqTrasp")).isNull())
        return std::nullopt;
    IssuedPercentages issued;
    issued.transport = fnStoredReal(head.value(QStringLiteral("dAlqTrasp")));
    if (header.contains(QStringLiteral("dSconto")) && !head.value(QStringLiteral("dSconto")).isNull())
        issued.discount = fnStoredReal(head.value(QStringLiteral("dSconto")));
    if (!issuedFieldsKept(db, kRows).contains(QStringLiteral("dAliquota"))) return issued;
    QSqlQuery q = sqlExec(db, QStringLiteral("SELECT IDRiga, dAliquota FROM tblRighe WHERE IDDocFiscale = ?"),
                          {key}, &err);
    while (err == DbError::None && q.next())
        if (!q.value(1).isNull()) issued.rows.insert(q.value(0).toLongLong(), fnStoredReal(q.value(1)));
    if (err != DbError::None) return std::nullopt;
    return issued;
}

QString DocumentStore::typeName(const QSqlDatabase& db, int type)
{
    return sqlScalar(db,
                     QStringLiteral("SELECT sDescrizione FROM tblTipoDocFiscali WHERE IDTipoDocFiscale = ?"),
                     {type})
        .toString();
}

QString DocumentStore::tillDescription(const QString& typeName, qint64 number, const QDate& date)
{
    return fnDocumentTitle(typeName, number, date);
}

DbError DocumentStore::saveAttempt(const Document& document, const std::optional<DocumentAsRead>& asRead,
                                   SaveOutcome* outcome)
{
    SaveOutcome out;
    out.wasNew = !asRead;
    Transaction tx(Archive::archive());
    if (!tx.ok()) return tx.error();
    const QSqlDatabase& db = tx.db();
    DocumentHeader h = document.header;
    const std::vector<DocRow>& rows = document.rows;
    const qint64 shownKey = out.wasNew ? 0 : asRead->header.IDDocFiscale;
    DbError err = DbError::None;

    // The number check, inside the unit of work: for a new document, and for an edit that changes the
    // type, the number or the year of the stored one.
    bool check = out.wasNew;
    if (!out.wasNew) {
        QSqlQuery stored = sqlExec(
            db,
            QStringLiteral(
                "SELECT IDTipoDocFiscale, lNumero, dtData FROM tblDocumentiFiscali WHERE IDDocFiscale = ?"),
            {shownKey}, &err);
        if (err != DbError::None) return err;
        check = !stored.next() || stored.value(0).toInt() != h.IDTipoDocFiscale ||
                stored.value(1).toLongLong() != h.lNumero ||
                fieldFromStorage(FieldType::Date, stored.value(2)).toDate().year() != h.dtData.year();
    }
    if (check) {
        const std::optional<bool> taken =
            DocNumbering::numberTaken(h.IDTipoDocFiscale, qint32(h.lNumero), h.dtData, shownKey);
        if (!taken) return DbError::Other;
        if (*taken) {
            out.refusal = SaveRefusal::NumberTaken;
            if (outcome) *outcome = out;
            return DbError::RuleRefused;
        }
    }

    // The totals as the rows and the VAT table give them now: the amount due of the till row is theirs.
    const TotalsInput input = totalsInput(db, h, rows, &err);
    if (err != DbError::None) return err;
    out.totals = computeTotals(input);
    putTotals(out.totals, h);

    if (out.wasNew) {
        err = insertHeader(db, h, &out.key);
    } else {
        // The rows the edit began from, as another user may have rewritten them, before anything is written.
        if (asRead->rows) err = checkRows(db, shownKey, *asRead->rows);
        if (err == DbError::None) err = updateHeader(db, h, *asRead);
    }
    if (err != DbError::None) return err;
    if (!out.wasNew) out.key = shownKey;
    out.number = h.lNumero;
    out.becameFinal = h.bDefinitivo;

    if (out.becameFinal) {
        const QString name = typeName(db, h.IDTipoDocFiscale);
        err = applyDocumentEffects(db, h.IDTipoDocFiscale, name, h.lNumero, rows, &out.refusal);
        if (err != DbError::None) {
            if (outcome) *outcome = out;
            return err;
        }
        std::vector<qint64> rowKeys;
        err = writeRows(db, out.key, rows, &rowKeys);
        if (err != DbError::None) return err;
        err = writeIssuedPercentages(db, out.key, rowKeys, input);
        if (err != DbError::None) return err;
        if (h.bMovCassa && docType(h.IDTipoDocFiscale).tillRow) {
            err = writeTillRow(db, out.key, h.dtData, h.IDIntestatario,
                               tillDescription(name, h.lNumero, h.dtData), out.totals.impDovuto);
            if (err != DbError::None) return err;
            out.tillRow = true;
        }
    } else {
        err = writeRows(db, out.key, rows);
        if (err != DbError::None) return err;
    }
    if (!tx.commit()) return tx.error();
    if (outcome) *outcome = out;
    return DbError::None;
}

void DocumentStore::afterCommit(const DocumentHeader& header, const SaveOutcome& outcome)
{
    if (!outcome.wasNew) return;
    const DocTypeTraits& type = docType(header.IDTipoDocFiscale);
    if (type.fiscalKey.empty()) return;
    fnWriteINI(QStringLiteral("FISCALI"),
               QString::fromUtf8(type.fiscalKey.data(), qsizetype(type.fiscalKey.size())),
               QString::number(header.lNumero + 1), config().sIniFile);
}

std::optional<DocumentAsRead> DocumentStore::readAsRead(const QSqlDatabase& db, qint64 key, DbError* error)
{
    DocumentHeader header;
    StoredTexts bytes;
    if (!readHeader(db, key, &header, error, &bytes)) {
        if (*error == DbError::None) *error = DbError::ChangedByOther;
        return std::nullopt;
    }
    StoredRows rows;
    *error = readRows(db, key, nullptr, nullptr, &rows);
    if (*error != DbError::None) return std::nullopt;
    return DocumentAsRead(header, std::move(rows), std::move(bytes));
}

DbError DocumentStore::save(Document& document, SaveOutcome* outcome)
{
    std::optional<DocumentAsRead> asRead;
    if (const qint64 key = document.header.IDDocFiscale; key != 0) {
        DbError err = DbError::None;
        asRead = readAsRead(Archive::archive(), key, &err);
        if (!asRead) return err;
    }
    SaveOutcome out;
    const DbError err = saveAttempt(document, asRead, &out);
    if (outcome) *outcome = out;
    if (err != DbError::None) return err;
    document.header.IDDocFiscale = out.key;
    afterCommit(document.header, out);
    return DbError::None;
}

DbError DocumentStore::remove(qint64 key)
{
    Transaction tx(Archive::archive());
    if (!tx.ok()) return tx.error();
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(tx.db(), QStringLiteral("DELETE FROM tblDocumentiFiscali WHERE IDDocFiscale = ?"),
                          {key}, &err);
    if (err != DbError::None) return err;
    if (q.numRowsAffected() != 1) return DbError::ChangedByOther;
    // The rows go with it; its till rows stay and name no document.
    err = deleteDependents(tx.db(), kDocuments, key);
    if (err != DbError::None) return err;
    return tx.commit() ? DbError::None : tx.error();
}

DbError DocumentStore::recalculateAll(const QSqlDatabase& db, int* finalsKept)
{
    if (finalsKept) *finalsKept = 0;
    Transaction tx(db);
    if (!tx.ok()) return tx.error();
    DbError err = DbError::None;
    std::vector<qint64> keys;
    int finals = 0;
    {
        // A final document keeps the amounts it was issued with.
        QSqlQuery q = sqlExec(tx.db(),
                              QStringLiteral("SELECT IDDocFiscale, COALESCE(bDefinitivo, 0) <> 0 "
                                             "FROM tblDocumentiFiscali ORDER BY IDDocFiscale"),
                              {}, &err);
        while (err == DbError::None && q.next()) {
            if (q.value(1).toBool())
                ++finals;
            else
                keys.push_back(q.value(0).toLongLong());
        }
    }
    if (err != DbError::None) return err;
    const FieldMap<DocumentTotals>& totals = DocumentTotals::fieldMap();
    const QString update = QStringLiteral("UPDATE tblDocumentiFiscali SET %1 WHERE IDDocFiscale = ? "
                                          "AND COALESCE(bDefinitivo, 0) = 0")
                               .arg(totals.assignments());
    for (qint64 key : keys) {
        const std::optional<Document> doc = load(tx.db(), key, &err);
        if (!doc) return err;
        const TotalsInput input = totalsInput(tx.db(), doc->header, doc->rows, &err);
        if (err != DbError::None) return err;
        err = sqlExecCached(tx.db(), update, totals.storedValues(computeTotals(input)) << key);
        if (err != DbError::None) return err;
    }
    if (!tx.commit()) return tx.error();
    if (finalsKept) *finalsKept = finals;
    return DbError::None;
}
