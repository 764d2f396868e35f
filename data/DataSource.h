// The bound data source of a window: a query over one main table, whose rows are fetched by key in
// pages, so that a window over a large table opens at once. Where it stands in its set is a RowCursor: a
// plain select of one table in an order that an index serves is read by keyset (KeysetCursor): only the
// rows around the one shown, its place and the count when something shows them. Any other query (joins,
// an order no index serves) has its keys read in query order when it is bound (KeyListCursor). It has a
// current row, an edit buffer for a new or changed row of the main table, and writes that row back with
// optimistic concurrency: the values read take part in the WHERE (RowEditor).
#pragma once

#include "Archive.h"
#include "KeysetQuery.h"
#include "RowCursor.h"
#include "RowEditor.h"
#include "Schema.h"
#include "SqlLike.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class DataSource : public QObject
{
    Q_OBJECT

public:
    using EditMode = RowEditor::Mode;

    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    // The archive file; config().sDatabase when never set.
    void setDatabasePath(const QString& path);
    QString databasePath() const;
    // The table whose rows are edited and its key field. When not set, bind() takes the first table
    // after FROM and its key from the archive layout. The main table must not be aliased in the query.
    void setTable(const QString& table, const QString& keyField);
    QString table() const { return m_table; }
    QString keyField() const { return m_keyField; }

    // Binds "SELECT <columns> FROM <main table> [joins] [WHERE ...]" with its positional values and an
    // optional ORDER BY text (field names of the query, never typed by the user; text fields sort
    // without regard to case, see sqlOrderBy()). The columns must
    // include the main table's key. Reads the keys in query order and makes the first row current
    // (none when the set is empty); then emits Reposition. False with lastError() on failure, which
    // leaves the source empty.
    bool bind(const QString& sql, const QString& orderBy = {}, const QVariantList& params = {});
    // Binds the rows of the main table (setTable()) that meet condition (field names of the table, "?"
    // values; empty: every row) in orderBy: the set bind() gives for "SELECT * FROM <table> WHERE
    // <condition>", told by its parts.
    bool bindRows(const QString& condition, const QVariantList& values, const QString& orderBy);
    // Reads the keys again with the same query and values, keeping the current key where it still is.
    bool requery();
    // From the next bind on: the rows of the query all have field in one of ranges (ascending, disjoint),
    // which the query's own condition implies; stated so that an index finds them. Empty: none.
    void setNarrowing(const QString& field, const QList<TextRange>& ranges);
    // The order of the binding, as given.
    QString orderBy() const { return m_orderBy; }
    // The rows are read by keyset, on an index that serves the order.
    bool isKeyset() const;
    // How the binding would be read by keyset: nullopt when no index serves its order, or its query is
    // not a plain select of its table.
    std::optional<KeysetQuery> keysetPlan() const;
    // Sets of a table that holds more than rows rows are read by keyset when an index serves their order
    // (5000 unless set; tests lower it).
    static void setKeysetThreshold(int rows);
    DbError lastError() const { return m_lastError; }
    // The engine's description of the last failed read or write; empty after a write that went through.
    QString lastErrorText() const { return m_errorText; }
    // A read failed since the set was bound, for a reason other than a busy archive (a damaged file, a
    // disk error): the set is dropped rather than shown in part, and readFailed() tells the window.
    bool hasReadError() const { return m_readFailed; }

    // The number of rows (read by keyset: counted when first asked).
    int count() const;
    // -1 before the first row (BOF), count() after the last (EOF); always -1 on an empty set.
    int currentIndex() const;
    // currentIndex() is known without a counting query.
    bool isPlaceKnown() const;
    bool isBOF() const;
    bool isEOF() const;
    bool hasCurrent() const;
    qint64 currentKey() const;
    int indexOfKey(qint64 key) const;

    // Moves within the set; a move past either end leaves BOF or EOF. False on an empty set. Each move
    // first looks whether others wrote to the archive since the last look: read by keyset, the count
    // and the places are then read again (rowsReset), so that the rows shown are the set's as it is;
    // read by key list, a row another user deleted is passed over and its key dropped.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    // Makes row current (-1 and count() are allowed: BOF and EOF).
    bool moveTo(int row);
    // Makes the last row of the set whose field equals value current; false leaves the current row.
    bool findLast(const QString& field, const QVariant& value);

    // The columns of the query, in order (empty until a row was read).
    QStringList fieldNames() const { return m_columns.names(); }
    // A field of the current row, or of the edit buffer while editing or adding; typed by the archive
    // layout. An unknown field gives an invalid QVariant and lastError() FieldNotFound.
    QVariant value(const QString& field) const;
    // A field of any row of the set (the grid reads it), never the edit buffer. A page that finds rows
    // gone (key list) or the archive changed (keyset) has the set shown again, once the view is done.
    QVariant valueAt(int row, const QString& field) const;
    // The bytes a text field of the current row is stored as, as it was read (also while editing it), when
    // its value is not the text they read as in UTF-8: a text that is not valid UTF-8 (see fnStoredText())
    // or a blob; a null QByteArray for a valid text and any other value.
    QByteArray storedBytes(const QString& field) const;
    // Visits every row of the set in order, with its fields in fieldNames() order: read by keyset, the
    // set as the archive holds it now; read by key list, the rows loaded that are still there (a gone
    // one's key is dropped). fromCurrent: from the current row (still there or not) to the last.
    // False when a read failed (the set is dropped and readFailed() follows).
    bool forEachRow(const std::function<void(const QSqlRecord& row)>& visit, bool fromCurrent = false);

    EditMode editMode() const { return m_editor.mode(); }
    // Starts a new row in the buffer (all fields NULL).
    DbError addNew();
    // Starts editing the current row: reads it again; a row that is gone or was changed since it was
    // read gives ChangedByOther (and the fresh values are shown).
    DbError edit();
    // Puts a value in the buffer; false when not editing, or for a field the main table lacks.
    bool setValue(const QString& field, const QVariant& value);
    // Stores the buffer. A new row keeps the key in its buffer when that key is still free, else takes
    // the smallest free key, inside the same transaction as the insert. A changed row is written only
    // if it still holds the values that were read; otherwise ChangedByOther. Locked when another
    // writer holds the archive. On failure the buffer stays, for another attempt or cancelUpdate().
    DbError update();
    // The key of the row that the last update() stored (a new row may have taken another key than the
    // one in its buffer); 0 when that update() stored nothing. Kept across a new binding.
    qint64 storedKey() const { return m_storedKey; }
    // Writes the buffer inside the caller's unit of work (a savepoint when one is open) and leaves the
    // source as it is, still editing; *key receives the row's key. For a row stored along with another.
    DbError store(qint64* key);
    // Work that belongs to every store of the buffer: run in the same unit of work, after the row, with
    // the row's key; its failure (with the engine's description in *errorText) undoes the row too.
    using Companion = RowEditor::Companion;
    void setCompanion(Companion work) { m_editor.setCompanion(std::move(work)); }
    // A further condition (field names of the main table, "?" values) that a changed row must meet
    // when it is written; a row that does not is not written and gives ChangedByOther, as a row changed
    // by another user does. For a rule on the stored row (a final document is never written again).
    void setUpdateCondition(const QString& condition, const QVariantList& values = {})
    {
        m_editor.setUpdateCondition(condition, values);
    }
    // Drops the buffer.
    void cancelUpdate();
    // Deletes the current row when it still holds the values that were read (ChangedByOther when not),
    // refusing (Referenced) a row that rows of other tables still name, deleting with it the rows
    // that belong to it and setting to 0 the references cleared on delete, all in one transaction. The
    // next row becomes current.
    DbError deleteCurrent();
    // The table whose rows still name the row that deleteCurrent() refused (Referenced).
    QString referencedBy() const { return m_referencedBy; }

signals:
    // After every change of current row and every binding.
    void Reposition();
    // The set was bound again: every row may differ.
    void rowsReset();
    // One row's values changed (stored or read again).
    void rowChanged(int row);
    // A read of the set failed (hasReadError()); emitted once the set is dropped, outside any view's
    // painting.
    void readFailed();

private:
    QSqlDatabase db() const;
    bool bindSet(const QString& sql, const QString& orderBy, const QVariantList& params,
                 const std::optional<QString>& condition);
    // The cursor's view of this source: its rows, its reads and the archive.
    RowCursor::Hooks cursorHooks() const;
    // An unbound cursor, holding no row.
    void clearCursor();
    // The stored values of the row with that key: from the cache, else read (nullptr: gone or failed).
    const QVariantList* rowData(qint64 key) const;
    bool fetchKeys(const QVector<qint64>& keys) const;
    void noteReadError(const QSqlError& error) const;
    void dropAfterReadError();
    std::optional<QVariantList> readRow(qint64 key, DbError* error) const;
    int columnOf(const QString& field) const { return m_columns.indexOf(field); }
    // After a move of the cursor (nullopt: refused, nothing shown): the set shown again when it asks,
    // then Reposition.
    bool moved(std::optional<bool> result);
    void emitCurrentRowChanged();
    void resetSet();
    // ", key" after an ORDER BY, so that rows that sort alike keep one order.
    QString tieBreak() const;
    // The rows in keyset order: bound, then the first row current.
    bool requeryKeyset(qint64 keep);
    // The keys in query order, from the top-level FROM at from on: bound, keep (else the first) current.
    bool requeryKeyList(int from, qint64 keep);
    // A row read by the keyset cursor, kept by key.
    void keepRow(const QSqlQuery& q) const;
    // The values of the row a query stands on, by our columns.
    QVariantList rowOf(const QSqlQuery& q) const;
    // The columns that a page's statement carries beside the set's own: for each text column, the stored
    // bytes of a text that is not valid UTF-8 (written by another program in another encoding), which the
    // engine reads as another text; NULL for every other value, so that a page of valid texts reads
    // nothing more.
    QStringList storedBytesColumns() const;
    // Such bytes, read by a page's statement, in place of their column's reading in row: a write compares
    // the row with what is stored, and the text shows as fnStoredText() reads the bytes.
    void takeStoredBytes(const QSqlQuery& q, QVariantList* row) const;
    // Whether the archive was written since the last look, by another connection or by another data
    // source of this program (one cheap query); the first look after a binding only takes note.
    bool archiveChanged() const;
    // Before a move, a page or a print: on a change of the archive the keyset cursor forgets its count
    // and places, the key list its cached rows (they are read again, and gone ones found).
    void followArchive() const;
    // followArchive() for the rows a view shows: once per pass of the event loop, so that a page painted
    // after others' writes shows the rows as they are now (the rows cached are read again).
    void followArchiveOncePerTurn() const;
    // The set shown again (rowsReset, Reposition) once the current event is done: views may be
    // painting.
    void queueReset() const;

    QString m_path;
    QString m_table;
    QString m_keyField;
    QString m_sql;
    QString m_orderBy;
    QVariantList m_params;
    std::optional<QString> m_condition; // bound by bindRows(): the condition of the main table's rows
    bool m_bound = false;

    QString m_narrowField;
    QList<TextRange> m_narrowRanges;
    // Where the source stands in its set: by key list, or by keyset on an index.
    std::unique_ptr<RowCursor> m_cursor;

    mutable qint64 m_seenVersion = -1; // the archive's data version at the last look (-1: none yet)
    mutable quint64 m_seenWrites = 0;  // the program's own writes at the last look
    mutable bool m_resetQueued = false;
    mutable bool m_lookedThisTurn = false;
    qint64 m_storedKey = 0;

    RowColumns m_columns;
    mutable QHash<qint64, QVariantList> m_cache; // stored values by key
    mutable DbError m_lastError = DbError::None;
    mutable QString m_errorText;
    mutable bool m_readFailed = false;
    QString m_referencedBy;

    RowEditor m_editor{m_columns, m_table, m_keyField};
};
