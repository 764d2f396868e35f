// The columns of a data source's set, and the edit buffer of its main table with its writes: a new row
// takes its key, a changed row is written only while it still holds the values that were read (they
// take part in the WHERE), a row is deleted only while it holds them, with the rows that belong to it.
#pragma once

#include "Archive.h"
#include "Schema.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>

// The columns of a query, typed by the archive layout; a name repeated by a join counts once.
class RowColumns
{
public:
    struct Column
    {
        QString name;
        bool typed = false;
        FieldType type = FieldType::Text;
        bool ownField = false; // a field of the main table (written back, compared)
        bool text = false;     // holds text: a text of the layout, or a field the layout does not type
    };

    void set(const QSqlRecord& record, const QString& table, const QSqlRecord& tableRecord);
    void clear();
    int size() const { return int(m_defs.size()); }
    const Column& at(int column) const { return m_defs.at(column); }
    const QStringList& names() const { return m_names; }
    // The column of field (any case); -1 when the query has none.
    int indexOf(const QString& field) const { return m_index.value(field.toLower(), -1); }
    // A stored value of column as the program holds it (a text's stored bytes as their text, see
    // fnStoredText()).
    QVariant typed(int column, const QVariant& stored) const;

private:
    QVector<Column> m_defs;
    QStringList m_names;
    QHash<QString, int> m_index; // lower-case name -> column
};

class RowEditor
{
public:
    enum class Mode { None = 0, Editing = 1, New = 2 };
    // Work stored along with the row, in its unit of work (see DataSource::setCompanion).
    using Companion = std::function<DbError(const QSqlDatabase& db, qint64 key, QString* errorText)>;

    // The main table, keyed by keyField, whose fields are among columns.
    RowEditor(const RowColumns& columns, const QString& table, const QString& keyField)
        : m_columns(columns), m_table(table), m_keyField(keyField)
    {
    }

    Mode mode() const { return m_mode; }
    void clear();
    void startNew();
    // Starts editing a row with the stored values read.
    void startEdit(const QVariantList& stored);
    // False for a field the main table lacks, or when not editing.
    bool set(const QString& field, const QVariant& value);
    QVariant value(const QString& field) const { return m_buffer.value(field.toLower()); }

    void setCompanion(Companion work) { m_companion = std::move(work); }
    const Companion& companion() const { return m_companion; }
    void setUpdateCondition(const QString& condition, const QVariantList& values)
    {
        m_updateCondition = condition;
        m_updateValues = values;
    }

    // In the caller's transaction: inserts the buffer as a new row (*key: the key it took), or writes
    // the changed fields of the row being edited. errorText gets the engine's description of a failure.
    DbError insert(const QSqlDatabase& db, qint64* key, QString* errorText) const;
    DbError update(const QSqlDatabase& db, QString* errorText) const;
    // Deletes the row with key in a transaction of its own while it still holds stored; see
    // DataSource::deleteCurrent().
    DbError remove(const QSqlDatabase& db, qint64 key, const QVariantList& stored, QString* referencedBy,
                   QString* errorText) const;

private:
    // The key and the main table's other fields equal to original: the terms, their values in values.
    QString optimisticWhere(const QVariantList& original, QVariantList& values) const;
    // The changed fields of the buffer (but skipLower) with their values in storage form.
    DbError changedForStorage(const QString& skipLower, QStringList* names, QVariantList* values) const;

    const RowColumns& m_columns;
    const QString& m_table;
    const QString& m_keyField;
    Mode m_mode = Mode::None;
    QHash<QString, QVariant> m_buffer; // lower-case field -> program value
    QSet<QString> m_changed;           // lower-case fields set since startNew()/startEdit()
    QVariantList m_original;           // stored values read, for the optimistic WHERE
    Companion m_companion;
    QString m_updateCondition;
    QVariantList m_updateValues;
};
