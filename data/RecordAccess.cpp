/*
 * Joins the record functions to the archive and its schema. Some steer a DataSource: they bind it,
 * move it and run record operations on it. The look-ups turn field conditions into a WHERE clause
 * with bound values through conditionsSql(), and the key functions find unused keys with the
 * statement of freeKeySql(). Names are spliced into the SQL, so they are checked as identifiers or
 * against the schema first, while values are bound. Errors are gathered in a local variable or set
 * directly, and handed out only when the caller gave a pointer.
 */
#include "RecordAccess.h"

#include "Config.h"
#include "DataSource.h"
#include "FieldValue.h"
#include "LanguageTable.h"
#include "Schema.h"
#include "SqlLike.h"

#include <limits>

namespace {

// "f1 = ? AND f2 IS NULL ..." for the look-ups, with the stored values appended to values. A text field
// compares ignoring case, as every text look-up does.
bool conditionsSql(const QString& table, const FieldConditions& conditions, QString* where,
                   QVariantList* values)
{
    // The table name is not checked here; both look-ups do that before they call. A table or field
    // without a definition is allowed, and its value is then bound as given.
    const TableDef* def = archiveTable(table);
    QStringList terms;
    for (const auto& [field, value] : conditions) {
        if (!isSqlIdentifier(field)) return false;
        QVariant stored = value;
        bool text = value.typeId() == QMetaType::QString;
        if (const FieldDef* f = def ? def->field(field) : nullptr) {
            // Compared in the form the column stores; a value that does not convert fails the
            // whole look-up instead of dropping its condition, which would match more rows.
            const std::optional<QVariant> s = fieldToStorage(f->type, value);
            if (!s) return false;
            stored = *s;
            text = f->type == FieldType::Text || f->type == FieldType::Memo;
        }
        // "= NULL" is true for no row in SQL, so a null value needs IS NULL and adds nothing to
        // values, which must keep step with the placeholders.
        if (stored.isNull()) {
            terms << field + QStringLiteral(" IS NULL");
        } else {
            terms << (text ? sqlTextEquals(field) : field + QStringLiteral(" = ?"));
            values->append(stored);
        }
    }
    *where = terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return true;
}
} // namespace

bool fnSetRecordSource(DataSource& dc, const QString& sSQL, const QString& sOrderBy,
                       const QVariantList& params)
{
    // Set before the binding, so that the query runs on the archive the configuration names now.
    dc.setDatabasePath(config().sDatabase);
    return dc.bind(sSQL, sOrderBy, params);
}

bool fnMoveRecord(DataSource& dc, int iDirection)
{
    // Before the first row or after the last (an empty set too, told without counting its rows): the move
    // lands on the end it asks for, else on the nearer one.
    if (!dc.hasCurrent())
        return iDirection == 2 || (dc.isEOF() && iDirection != -2) ? dc.moveLast() : dc.moveFirst();
    switch (iDirection) {
    case -2:
        dc.moveFirst();
        break;
    case -1:
        dc.movePrevious();
        break;
    case 1:
        dc.moveNext();
        break;
    case 2:
        dc.moveLast();
        break;
    default:
        break;
    }
    // A step past either end is brought back to the end row; in an empty set there is still no
    // current row, and the result is false.
    if (dc.isBOF()) dc.moveFirst();
    if (dc.isEOF()) dc.moveLast();
    return dc.hasCurrent();
}

bool fnFindRecord(DataSource& dc, const QString& sField, const QVariant& value)
{
    return dc.findLast(sField, value);
}

QString fnSQLDate(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString freeKeySql(const QString& table, const QString& keyField)
{
    // A binary search for the first gap in 1..max+1, done by the engine in one statement: [lo, mid]
    // has no gap when it holds mid - lo + 1 keys. Each step counts entries of one half of the key's
    // index, never rows of the table, so the whole costs about one pass over the index instead of a
    // seek per key.
    const QString k = keyField;
    // With keys 1, 2 and 4 the search starts at lo 1, hi 5. 1..3 holds two keys, not three, so hi
    // becomes 3; 1..2 is full, so lo becomes 3, and 3 is the answer. The count tells a full half
    // only if keys are distinct whole numbers; hi starts at max + 1, which is free, so a gap
    // always remains in range.
    const QString count = QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 BETWEEN %3 AND %4)");
    const QString mid = QStringLiteral("((lo + hi) / 2)");
    const QString full = QStringLiteral("(c = %1 - lo + 1)").arg(mid);
    const QString nextLo = QStringLiteral("(CASE WHEN %1 THEN %2 + 1 ELSE lo END)").arg(full, mid);
    const QString nextHi = QStringLiteral("(CASE WHEN %1 THEN hi ELSE %2 END)").arg(full, mid);
    // Keys below 1 are left out, and an empty table gives hi = 1 and so the key 1 at once. The new
    // bounds are written out again inside the last count because a recursive step sees only the
    // previous row's lo and hi.
    return QStringLiteral(
               "WITH RECURSIVE keyspan(hi) AS (SELECT COALESCE(MAX(%2), 0) + 1 FROM %1 WHERE %2 >= 1), "
               "s(lo, hi, c) AS (SELECT 1, hi, %3 FROM keyspan UNION ALL SELECT %4, %5, %6 FROM s WHERE lo < "
               "hi) "
               "SELECT lo FROM s WHERE lo = hi")
        .arg(table, k, count.arg(table, k, QStringLiteral("1"), QStringLiteral("((1 + hi) / 2)")), nextLo,
             nextHi, count.arg(table, k, nextLo, QStringLiteral("((%1 + %2) / 2)").arg(nextLo, nextHi)));
}

qint64 freeKey(const QSqlDatabase& db, const QString& table, const QString& keyField, DbError* error)
{
    if (!isSqlIdentifier(table) || !isSqlIdentifier(keyField)) {
        if (error) *error = DbError::TableNotFound;
        return 0;
    }
    DbError err = DbError::None;
    const QVariant v = sqlScalar(db, freeKeySql(table, keyField), {}, &err);
    if (error) *error = err;
    // Found keys start at 1, so 0 can stand for failure.
    return err == DbError::None ? v.toLongLong() : 0;
}

std::vector<qint64> freeKeys(const QSqlDatabase& db, const QString& table, const QString& keyField, int n,
                             DbError* error)
{
    // Fills the gaps in order: with 1, 2, 4 and 7 stored and n = 4, the keys are 3, 5, 6 and 8. An
    // n of 0 or less gives an empty list without a query.
    std::vector<qint64> keys;
    DbError err = DbError::None;
    qint64 candidate = n > 0 ? freeKey(db, table, keyField, &err) : 0;
    // freeKey() has checked both names by now, so they can go into this statement.
    if (err == DbError::None && n > 0) {
        // Between two stored keys every key is free.
        QSqlQuery q =
            sqlExec(db, QStringLiteral("SELECT %2 FROM %1 WHERE %2 > ? ORDER BY %2").arg(table, keyField),
                    {candidate}, &err);
        while (err == DbError::None && int(keys.size()) < n) {
            const bool more = q.next();
            const qint64 taken = more ? q.value(0).toLongLong() : std::numeric_limits<qint64>::max();
            while (candidate < taken && int(keys.size()) < n)
                keys.push_back(candidate++);
            candidate = taken + 1;
        }
    }
    if (error) *error = err;
    // All or nothing: a failure part of the way leaves no keys.
    if (err != DbError::None) keys.clear();
    return keys;
}

qint64 fnGetFreeID(const QString& sTable, const QString& sIndex, DbError* error)
{
    const TableDef* def = archiveTable(sTable);
    QString keyField;
    // "PrimaryKey" in any case means the table's key field; any other sIndex is itself taken as
    // the field's name.
    if (def)
        keyField =
            sIndex.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0 ? def->keyField : sIndex;
    if (keyField.isEmpty() || (def && !def->field(keyField))) {
        if (error) *error = def ? DbError::FieldNotFound : DbError::TableNotFound;
        return 0;
    }
    const QSqlDatabase db = Archive::archive();
    if (!db.isValid()) {
        if (error) *error = Archive::lastError();
        return 0;
    }
    return freeKey(db, def->name, keyField, error);
}

DbError recordOperationStep(DataSource& dc, RecordOp op)
{
    switch (op) {
    case RecordOp::Elimina:
        return dc.deleteCurrent();
    case RecordOp::Modifica:
        return dc.edit();
    case RecordOp::Nuovo:
        return dc.addNew();
    case RecordOp::Salva:
        return dc.update();
    }
    return DbError::None;
}

LngKey recordOpEntry(RecordOp op)
{
    switch (op) {
    case RecordOp::Nuovo:
        return Lng::AggiornaRecord::Nuovo;
    case RecordOp::Modifica:
        // Elimina leaves the switch for the last return, so that every path gives an entry.
        return Lng::AggiornaRecord::Modifica;
    case RecordOp::Salva:
        return Lng::AggiornaRecord::Salva;
    case RecordOp::Elimina:
        break;
    }
    return Lng::AggiornaRecord::Elimina;
}

std::optional<RecordOp> recordOpFromText(const QString& sOperation)
{
    // The text must equal, case included, what lng() gives for the entry at this moment, so a text
    // kept from another language is not recognised.
    for (RecordOp op : {RecordOp::Elimina, RecordOp::Modifica, RecordOp::Nuovo, RecordOp::Salva})
        if (sOperation == lng(recordOpEntry(op))) return op;
    return std::nullopt;
}

bool fnRecordExists(const QString& sTable, const FieldConditions& conditions, DbError* error)
{
    DbError err = isSqlIdentifier(sTable) ? DbError::None : DbError::TableNotFound;
    QString where;
    QVariantList values;
    if (err == DbError::None && !conditionsSql(sTable, conditions, &where, &values))
        err = DbError::TypeConversion;
    QVariant hit;
    // The literal 1 is never null, so a valid result means that a row matched. Without conditions
    // the question is whether the table has any row.
    if (err == DbError::None)
        hit = sqlScalar(Archive::archive(), QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(sTable, where),
                        values, &err);
    if (error) *error = err;
    return err == DbError::None && hit.isValid();
}

QVariant fnLookupValue(const QString& sTable, const QString& sField, const FieldConditions& conditions,
                       DbError* error)
{
    DbError err = isSqlIdentifier(sTable) && isSqlIdentifier(sField) ? DbError::None : DbError::FieldNotFound;
    QString where;
    QVariantList values;
    if (err == DbError::None && !conditionsSql(sTable, conditions, &where, &values))
        err = DbError::TypeConversion;
    QVariant stored;
    const TableDef* def = archiveTable(sTable);
    if (err == DbError::None) {
        // When several rows match, the one with the lowest key is taken; a table without a known
        // key field leaves the choice to the engine.
        const QString order =
            def && !def->keyField.isEmpty() ? QStringLiteral(" ORDER BY ") + def->keyField : QString();
        stored = sqlScalar(Archive::archive(),
                           QStringLiteral("SELECT %1 FROM %2%3%4 LIMIT 1").arg(sField, sTable, where, order),
                           values, &err);
    }
    if (error) *error = err;
    // No row and a null field both give an empty result without an error; fnRecordExists() tells
    // them apart.
    if (err != DbError::None || stored.isNull()) return {};
    const FieldDef* f = def ? def->field(sField) : nullptr;
    return f ? fieldFromStorage(f->type, stored) : stored;
}
