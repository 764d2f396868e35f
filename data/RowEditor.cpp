/*
 * Keeps a query's columns by name and one row's edits until they are written. RowColumns::set()
 * builds the list in which the editor looks up fields; startNew() or startEdit() opens the buffer,
 * set() fills it and marks what changed, and insert() or update() converts the marked fields to
 * storage form. update() and remove() put the values first read into the WHERE, so a row that
 * someone else altered meanwhile matches nothing and gives ChangedByOther. insert() and update()
 * need the caller's transaction, while remove() opens its own.
 */
#include "RowEditor.h"

#include "ArchiveReferences.h"
#include "FieldValue.h"
#include "RecordAccess.h"
#include "SqlLike.h"

#include <QSqlField>

void RowColumns::set(const QSqlRecord& record, const QString& table, const QSqlRecord& tableRecord)
{
    const TableDef* def = archiveTable(table);
    clear();
    for (int i = 0; i < record.count(); ++i) {
        Column c;
        c.name = record.fieldName(i);
        if (def) {
            if (const FieldDef* f = def->field(c.name)) {
                c.typed = true;
                c.type = f->type;
            }
        }
        c.ownField = tableRecord.indexOf(c.name) >= 0;
        // A field the layout does not type holds text unless its table declares another type.
        c.text = c.typed ? c.type == FieldType::Text || c.type == FieldType::Memo
                         : !c.ownField || tableRecord.field(c.name).metaType().id() == QMetaType::QString;
        const QString lower = c.name.toLower();
        // A skipped name takes no place in m_defs, so column numbers count the kept columns, not
        // the query's. With fields IDArticolo, sNote, IDArticolo, sCap, the last one is column 2
        // here and 3 in the record; stored rows passed in must follow the numbering used here.
        if (m_index.contains(lower)) continue; // a joined table's field of the same name
        m_index.insert(lower, static_cast<int>(m_defs.size()));
        m_defs.append(c);
        m_names.append(c.name);
    }
}

void RowColumns::clear()
{
    m_defs.clear();
    m_names.clear();
    m_index.clear();
}

QVariant RowColumns::typed(int column, const QVariant& stored) const
{
    const Column& c = m_defs.at(column);
    if (c.typed) return fieldFromStorage(c.type, stored);
    return c.text && stored.typeId() == QMetaType::QByteArray ? fieldFromStorage(FieldType::Text, stored)
                                                              : stored;
}

void RowEditor::clear()
{
    m_mode = Mode::None;
    m_buffer.clear();
    m_changed.clear();
    m_original.clear();
}

void RowEditor::startNew()
{
    clear();
    m_mode = Mode::New;
}

// The buffer gets program values while m_original keeps the storage form, which is what the WHERE
// must compare. m_changed stays empty, so saving without a set() writes nothing.
void RowEditor::startEdit(const QVariantList& stored)
{
    clear();
    m_mode = Mode::Editing;
    m_original = stored;
    for (int i = 0; i < m_columns.size(); ++i)
        m_buffer.insert(m_columns.at(i).name.toLower(), m_columns.typed(i, stored.at(i)));
}

bool RowEditor::set(const QString& field, const QVariant& value)
{
    const int column = m_columns.indexOf(field);
    if (m_mode == Mode::None || column < 0 || !m_columns.at(column).ownField) return false;
    const QString lower = field.toLower();
    m_buffer.insert(lower, value);
    m_changed.insert(lower);
    return true;
}

// Appends the key's value first and the other own fields in column order, matching the order of
// the question marks. Fields of joined tables are left out, since the main table's statement
// cannot name them.
QString RowEditor::optimisticWhere(const QVariantList& original, QVariantList& values) const
{
    QStringList terms{m_keyField + QStringLiteral(" = ?")};
    values.append(original.at(m_columns.indexOf(m_keyField)));
    for (int i = 0; i < m_columns.size(); ++i) {
        const RowColumns::Column& c = m_columns.at(i);
        if (!c.ownField || c.name.compare(m_keyField, Qt::CaseInsensitive) == 0) continue;
        // A text kept as its stored bytes (not valid UTF-8, or a blob) is compared byte for byte.
        const QVariant& read = original.at(i);
        terms << sqlSameAs(read.typeId() == QMetaType::QByteArray ? sqlStoredBytes(c.name) : c.name);
        values.append(read);
    }
    return terms.join(QStringLiteral(" AND "));
}

// m_changed is an unordered set, so name and value are appended together to stay paired. A value
// that does not convert stops the write before any statement runs.
DbError RowEditor::changedForStorage(const QString& skipLower, QStringList* names, QVariantList* values) const
{
    for (const QString& lower : std::as_const(m_changed)) {
        if (lower == skipLower) continue;
        const RowColumns::Column& c = m_columns.at(m_columns.indexOf(lower));
        QVariant stored = m_buffer.value(lower);
        if (c.typed) {
            const std::optional<QVariant> s = fieldToStorage(c.type, stored);
            if (!s) return DbError::TypeConversion;
            stored = *s;
        }
        *names << c.name;
        *values << stored;
    }
    return DbError::None;
}

DbError RowEditor::insert(const QSqlDatabase& db, qint64* newKey, QString* errorText) const
{
    QStringList fields;
    QVariantList values;
    const QString keyLower = m_keyField.toLower();
    if (const DbError e = changedForStorage(keyLower, &fields, &values); e != DbError::None) return e;
    DbError err = DbError::None;
    // The key chosen before saving is kept while still free; the free key is read inside the caller's
    // transaction, which holds the archive's write lock, so two savers never take the same key.
    qint64 key = m_buffer.value(keyLower).toLongLong();
    // A missing or non-numeric key reads as 0 and goes straight to freeKey(). A chosen key 12 that
    // is already taken is reset to 0 and replaced the same way, so the caller must use the key
    // returned.
    if (key > 0) {
        const QVariant taken = sqlScalar(
            db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(m_table, m_keyField), {key}, &err);
        if (err != DbError::None) return err;
        if (taken.isValid()) key = 0;
    }
    if (key <= 0) {
        key = freeKey(db, m_table, m_keyField, &err);
        if (err != DbError::None) return err;
    }
    fields.prepend(m_keyField);
    values.prepend(key);
    QSqlQuery q = sqlExec(db, fnInsertSql(m_table, fields), values, &err);
    if (err != DbError::None) {
        *errorText = q.lastError().databaseText();
        return err;
    }
    *newKey = key;
    return DbError::None;
}

DbError RowEditor::update(const QSqlDatabase& db, QString* errorText) const
{
    if (m_changed.isEmpty()) return DbError::None;
    QStringList sets;
    QVariantList values;
    if (const DbError e = changedForStorage(QString(), &sets, &values); e != DbError::None) return e;
    for (QString& field : sets)
        field += QStringLiteral(" = ?");
    // Called after the SET values are in the list: the placeholders run SET, then WHERE, then the
    // extra condition. That condition is bracketed so that an OR inside it cannot bypass the key
    // and the comparisons.
    QString where = optimisticWhere(m_original, values);
    if (!m_updateCondition.isEmpty()) {
        where += QStringLiteral(" AND (") + m_updateCondition + QLatin1Char(')');
        values += m_updateValues;
    }
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(
        db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, sets.join(QStringLiteral(", ")), where),
        values, &err);
    if (err != DbError::None) {
        *errorText = q.lastError().databaseText();
        return err;
    }
    // No row matched: it was changed, it is gone, or the update condition does not hold. SQLite
    // counts matched rows, so writing equal values still gives 1.
    if (q.numRowsAffected() != 1) return DbError::ChangedByOther;
    return DbError::None;
}

DbError RowEditor::remove(const QSqlDatabase& db, qint64 key, const QVariantList& stored,
                          QString* referencedBy, QString* errorText) const
{
    QVariantList values;
    const QString where = optimisticWhere(stored, values);
    // Each return before commit() leaves the work uncommitted, so the row and its dependents go
    // together or not at all.
    Transaction tx(db);
    if (!tx.ok()) return tx.error();
    DbError err = DbError::None;
    // Checked inside the transaction, so no reference can appear between the check and the delete.
    if (isReferenced(tx.db(), m_table, key, &err, referencedBy)) return DbError::Referenced;
    if (err != DbError::None) return err;
    QSqlQuery q =
        sqlExec(tx.db(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where), values, &err);
    if (err != DbError::None) {
        *errorText = q.lastError().databaseText();
        return err;
    }
    if (q.numRowsAffected() != 1) return DbError::ChangedByOther;
    q.finish();
    err = deleteDependents(tx.db(), m_table, key, errorText);
    if (err != DbError::None) return err;
    if (!tx.commit()) return tx.error();
    return DbError::None;
}
