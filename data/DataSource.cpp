/*
 * Presents a window's query as a set of rows to walk, read and edit, keeping stored values cached
 * by key. Binding clears the old state, learns the columns from a read that returns no rows, then
 * tries reading by keyset and falls back to a list of keys. The place in the set belongs to the
 * cursor, which calls back through hooks for rows, the cache and the check for others' writes.
 * Moves make that check first and then announce themselves with rowsReset and Reposition. A failed
 * read marks the set at once but drops it from a queued call, and the next binding clears the
 * mark.
 */
#include "DataSource.h"

#include "Config.h"
#include "FieldValue.h"
#include "KeyListCursor.h"
#include "KeysetCursor.h"
#include "Schema.h"
#include "SqlLike.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <atomic>

namespace {
// The name of the column that carries the stored bytes of the set's column n (followed by n).
const QString kStoredBytes = QStringLiteral("t4_stored_bytes_");
// Above this many rows in its table a set is read by keyset.
int g_keysetThreshold = 5000;
// Reaching this empties the whole cache instead of evicting single rows, so a pointer into the
// cache must not be held across a further read.
constexpr int kMaxCachedRows = 4096;
// The writes of every data source of the program: the archive's data version moves only for the writes
// of other connections, and the program's windows share one.
std::atomic<quint64> g_ownWrites{0};

// Index of the top-level FROM of a SELECT (outside parentheses and quotes), or -1.
int topLevelFrom(const QString& sql)
{
    return KeysetQuery::topLevelWord(sql, QStringLiteral("FROM"));
}

// The first table named after FROM.
QString firstTable(const QString& sql)
{
    const int from = topLevelFrom(sql);
    if (from < 0) return {};
    // Skips the four letters of FROM and an opening bracket, then takes letters, digits and
    // underscores: "SELECT a FROM [Orders] o" gives Orders.
    QString rest = sql.mid(from + 4).trimmed();
    if (rest.startsWith(QLatin1Char('['))) rest.remove(0, 1);
    int end = 0;
    while (end < rest.size() && (rest.at(end).isLetterOrNumber() || rest.at(end) == QLatin1Char('_')))
        ++end;
    return rest.left(end);
}

} // namespace

// Starts on an unbound cursor, and later steps replace it but never take it away, so the methods
// below use m_cursor without a null check.
DataSource::DataSource(QObject* parent) : QObject(parent), m_cursor(std::make_unique<KeyListCursor>()) {}

DataSource::~DataSource() = default;

void DataSource::setNarrowing(const QString& field, const QList<TextRange>& ranges)
{
    // The field is cleared along with the ranges because requeryKeyset() tests the field alone to
    // decide whether to narrow.
    m_narrowField = ranges.isEmpty() ? QString() : field;
    m_narrowRanges = ranges;
}

int DataSource::count() const
{
    return int(m_cursor->count());
}

int DataSource::currentIndex() const
{
    return m_cursor->currentIndex();
}

bool DataSource::isPlaceKnown() const
{
    return m_cursor->placeKnown();
}

bool DataSource::isBOF() const
{
    return m_cursor->isBOF();
}

bool DataSource::isEOF() const
{
    return m_cursor->isEOF();
}

bool DataSource::hasCurrent() const
{
    return m_cursor->onRow();
}

qint64 DataSource::currentKey() const
{
    return m_cursor->key();
}

bool DataSource::isKeyset() const
{
    return m_cursor->readsByKeyset();
}

void DataSource::setDatabasePath(const QString& path)
{
    m_path = path;
}

QString DataSource::databasePath() const
{
    // An unset path is looked up in the configuration at each call, so a changed setting counts
    // from the next db() on.
    return m_path.isEmpty() ? config().sDatabase : m_path;
}

void DataSource::setTable(const QString& table, const QString& keyField)
{
    m_table = table;
    m_keyField = keyField;
}

QSqlDatabase DataSource::db() const
{
    return Archive::database(databasePath());
}

RowCursor::Hooks DataSource::cursorHooks() const
{
    // The hooks capture this, so the cursor that holds them must not outlive the source. The
    // cached hook hands out a pointer into m_cache, good until the cache next changes. The failed
    // hook ignores its DbError, since noteReadError() classifies the engine's error itself.
    RowCursor::Hooks hooks;
    hooks.db = [this] { return db(); };
    hooks.keep = [this](const QSqlQuery& q) { keepRow(q); };
    hooks.failed = [this](const QSqlError& error, DbError) { noteReadError(error); };
    hooks.archiveChanged = [this] { return archiveChanged(); };
    hooks.fetch = [this](const QVector<qint64>& keys) { return fetchKeys(keys); };
    hooks.cached = [this](qint64 key) -> const QVariantList* {
        const auto it = m_cache.constFind(key);
        return it == m_cache.constEnd() ? nullptr : &it.value();
    };
    hooks.rowOf = [this](const QSqlQuery& q) { return rowOf(q); };
    hooks.forgetRows = [this] { m_cache.clear(); };
    hooks.queueReset = [this] { queueReset(); };
    return hooks;
}

void DataSource::clearCursor()
{
    m_cursor = std::make_unique<KeyListCursor>();
}

void DataSource::resetSet()
{
    // The statement, its values, the table and the narrowing are left alone, which lets requery()
    // call this and then bind again from them.
    m_editor.clear();
    m_bound = false;
    clearCursor();
    m_cache.clear();
    m_columns.clear();
    m_readFailed = false;
    // -1 makes the next archiveChanged() take note of the archive without reporting a change.
    m_seenVersion = -1;
    // A reset already queued finds this flag down when it runs and does nothing, so it cannot
    // announce the new set a second time.
    m_resetQueued = false;
}

bool DataSource::bind(const QString& sql, const QString& orderBy, const QVariantList& params)
{
    return bindSet(sql, orderBy, params, std::nullopt);
}

bool DataSource::bindRows(const QString& condition, const QVariantList& values, const QString& orderBy)
{
    const QString where = condition.trimmed();
    QString sql = QStringLiteral("SELECT * FROM ") + m_table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    // Even an empty condition is passed on: that it is present at all tells keysetPlan() to plan
    // from the parts and not from the SQL text.
    return bindSet(sql, orderBy, values, where);
}

bool DataSource::bindSet(const QString& sql, const QString& orderBy, const QVariantList& params,
                         const std::optional<QString>& condition)
{
    resetSet();
    m_condition = condition;
    m_sql = sql.trimmed();
    m_orderBy = orderBy.trimmed();
    m_params = params;
    m_lastError = DbError::None;
    // A table found here is kept for later bindings, so a source that is to be bound to another
    // main table needs setTable() first.
    if (m_table.isEmpty()) {
        m_table = firstTable(m_sql);
        if (const TableDef* def = archiveTable(m_table)) m_keyField = def->keyField;
    }
    const bool ok = requery();
    // A binding that succeeds has emitted both signals inside requery(). After a failure they are
    // sent here, so that views let go of the rows they showed before.
    if (!ok) {
        emit rowsReset();
        emit Reposition();
    }
    return ok;
}

bool DataSource::requery()
{
    // Both values are taken before resetSet() wipes them. The key is kept only for a source that
    // was bound; coming from bindSet(), which has already reset it, the set starts at its first
    // row. 0 stands for no key to keep.
    const qint64 keep = currentKey();
    const bool wasBound = m_bound;
    resetSet();
    archiveChanged(); // the first look takes note of the archive as it is read now
    const int from = topLevelFrom(m_sql);
    // These names are joined into the SQL text, where no placeholder can stand for them, so
    // anything but a plain identifier is refused before a statement is built.
    if (from < 0 || !isSqlIdentifier(m_table) || !isSqlIdentifier(m_keyField)) {
        m_lastError = from < 0 ? DbError::Other : DbError::TableNotFound;
        return false;
    }
    QSqlDatabase database = db();
    if (!database.isValid()) {
        m_lastError = Archive::lastError();
        return false;
    }
    // The columns, known even when the set is empty (a new row needs them).
    DbError err = DbError::None;
    // The condition lets no row through, yet the result still describes its columns. The values
    // are bound all the same, because the wrapped statement keeps its placeholders.
    QSqlQuery shape =
        sqlExec(database, QStringLiteral("SELECT * FROM (%1) q WHERE 1 = 0").arg(m_sql), m_params, &err);
    if (err != DbError::None) {
        noteReadError(shape.lastError());
        return false;
    }
    m_columns.set(shape.record(), m_table, database.record(m_table));
    shape.finish();
    if (columnOf(m_keyField) < 0) {
        m_lastError = DbError::FieldNotFound;
        return false;
    }
    // False has two meanings here: the set does not suit a keyset, and the key list takes over, or
    // a read failed, and then m_readFailed ends the binding.
    if (requeryKeyset(wasBound ? keep : 0)) return true;
    if (m_readFailed) return false;
    return requeryKeyList(from, wasBound ? keep : 0);
}

// Replaces the select list by the key and keeps everything from FROM on: with table a and key Id,
// "SELECT a.*, b.Name FROM a JOIN b ..." becomes "SELECT a.Id FROM a JOIN b ...". The values are
// bound in full, so the select list that is cut away must hold no placeholder of its own.
bool DataSource::requeryKeyList(int from, qint64 keep)
{
    // Only the keys, in query order: the rows themselves are read when shown.
    QString keySql = QStringLiteral("SELECT %1.%2 ").arg(m_table, m_keyField) + m_sql.mid(from);
    // Text fields sort without regard to case, as every list does; rows that sort alike, by key.
    if (!m_orderBy.isEmpty())
        keySql += QStringLiteral(" ORDER BY ") + sqlOrderBy(m_table, m_orderBy) + tieBreak();
    QSqlQuery q(db());
    // The keys are read once, front to back, so the query need not keep the rows it has passed.
    q.setForwardOnly(true);
    if (!q.prepare(keySql)) {
        noteReadError(q.lastError());
        return false;
    }
    for (const QVariant& v : m_params)
        q.addBindValue(v);
    if (!q.exec()) {
        noteReadError(q.lastError());
        return false;
    }
    QVector<qint64> keys;
    while (q.next())
        keys.append(q.value(0).toLongLong());
    // The engine stops at a page it cannot read as if the keys had ended: what was read is not the set.
    if (q.lastError().type() != QSqlError::NoError) {
        noteReadError(q.lastError());
        return false;
    }
    // -1 for an empty set, else the first row. A kept key that is still listed moves the start to
    // its place; one that is gone leaves it at the first row.
    int start = keys.isEmpty() ? -1 : 0;
    if (keep != 0) {
        const int at = int(keys.indexOf(keep));
        if (at >= 0) start = at;
    }
    m_cursor = std::make_unique<KeyListCursor>(KeyListCursor::Binding{m_sql, m_params, m_keyField},
                                               cursorHooks(), std::move(keys), start);
    // Set before the signals, because followArchive() does nothing on an unbound source and a slot
    // may move or read in reply.
    m_bound = true;
    emit rowsReset();
    emit Reposition();
    return true;
}

QString DataSource::tieBreak() const
{
    // The key last, the way the last term sorts, unless the order names it already.
    static const QRegularExpression lastTerm(QStringLiteral("(?:^|,)\\s*(?:\\w+\\.)?(\\w+)(\\s+DESC)?\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // With table T and key Id, "Name DESC" gets ", T.Id DESC" and "Name, T.Id" gets nothing. A
    // last term the pattern does not match, such as "Name ASC", gets the key ascending.
    const QRegularExpressionMatch m = lastTerm.match(m_orderBy);
    if (m.hasMatch() && m.captured(1).compare(m_keyField, Qt::CaseInsensitive) == 0) return {};
    return QStringLiteral(", %1.%2").arg(m_table, m_keyField) +
           (m.captured(2).isEmpty() ? QString() : QStringLiteral(" DESC"));
}

void DataSource::setKeysetThreshold(int rows)
{
    // Shared by all data sources; a set already bound keeps its way of reading until it is bound
    // or queried again.
    g_keysetThreshold = rows;
}

std::optional<KeysetQuery> DataSource::keysetPlan() const
{
    if (m_condition)
        return KeysetQuery::planRows(db(), m_table, m_keyField, *m_condition, m_orderBy, m_params);
    return KeysetQuery::plan(db(), m_table, m_keyField, m_sql, m_orderBy, m_params);
}

bool DataSource::requeryKeyset(qint64 keep)
{
    QSqlDatabase database = db();
    std::optional<KeysetQuery> query = keysetPlan();
    if (!query) return false;
    // A table of a few thousand rows is read whole: its keys cost little, and its set stands still while
    // others write (a row someone adds shows once the set is read again), as a dynaset does.
    DbError err = DbError::None;
    // The inner LIMIT ends the count one row past the threshold, however large the table is. At
    // 5000, a table of a million rows counts 5001 and goes by keyset, while one of exactly 5000
    // rows goes by key list.
    const qint64 rows =
        sqlScalar(database, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT ?) q").arg(m_table),
                  {g_keysetThreshold + 1}, &err)
            .toLongLong();
    // A count that fails is not recorded; the set goes on to the key list, which reports its own
    // errors.
    if (err != DbError::None || rows <= g_keysetThreshold) return false;
    if (!m_narrowField.isEmpty()) query->setRanges(m_narrowField, m_narrowRanges);
    query->setCarried(storedBytesColumns());
    // The cursor makes its first read before it is installed. A failure reaches m_readFailed
    // through the hooks, and the unbound cursor then stays in place. A kept key that is not found
    // gives way to the first row.
    auto cursor = std::make_unique<KeysetCursor>(std::move(*query), cursorHooks());
    if (keep == 0 || !cursor->find(keep)) cursor->first();
    if (m_readFailed) return false;
    m_cursor = std::move(cursor);
    m_bound = true;
    emit rowsReset();
    emit Reposition();
    return true;
}

void DataSource::keepRow(const QSqlQuery& q) const
{
    if (m_cache.size() >= kMaxCachedRows) m_cache.clear();
    const QVariantList row = rowOf(q);
    // The key column is there to be found, because requery() refuses a set whose columns lack it.
    m_cache.insert(row.at(columnOf(m_keyField)).toLongLong(), row);
}

QStringList DataSource::storedBytesColumns() const
{
    QStringList columns;
    for (int c = 0; c < m_columns.size(); ++c) {
        const QString& name = m_columns.at(c).name;
        // The number at the end of the alias is the column's place in m_columns: text column 3
        // travels as t4_stored_bytes_3, and takeStoredBytes() reads the 3 back. A name that is no
        // plain identifier cannot be put into the SQL and gets no such column.
        if (m_columns.at(c).text && isSqlIdentifier(name))
            columns << QStringLiteral("%1 AS %2%3").arg(sqlBytesIfNotUtf8(name), kStoredBytes).arg(c);
    }
    return columns;
}

void DataSource::takeStoredBytes(const QSqlQuery& q, QVariantList* row) const
{
    const QSqlRecord rec = q.record();
    // Walks back from the last column and stops at the first name without the prefix, so the
    // carried columns must stand together at the end of the select list.
    for (int i = rec.count() - 1; i >= 0 && rec.fieldName(i).startsWith(kStoredBytes); --i) {
        const QVariant bytes = q.value(i);
        const int c = QStringView(rec.fieldName(i)).mid(kStoredBytes.size()).toInt();
        // The byte array type itself is the mark that storedBytes() later looks for; a NULL leaves
        // the ordinary reading of the column in place.
        if (!bytes.isNull() && c >= 0 && c < row->size()) (*row)[c] = bytes.toByteArray();
    }
}

QVariantList DataSource::rowOf(const QSqlQuery& q) const
{
    const QSqlRecord rec = q.record();
    QVariantList row;
    row.resize(m_columns.size());
    QSet<int> seen;
    for (int i = 0; i < rec.count(); ++i) {
        const int c = columnOf(rec.fieldName(i));
        // A carried bytes column has no place in m_columns and is passed over here;
        // takeStoredBytes() deals with it afterwards.
        if (c < 0 || seen.contains(c)) continue;
        seen.insert(c);
        row[c] = q.value(i);
    }
    takeStoredBytes(q, &row);
    return row;
}

bool DataSource::moved(std::optional<bool> result)
{
    if (!result) return false;
    if (m_cursor->takeReset()) {
        m_resetQueued = false; // shown again now
        emit rowsReset();
    }
    // Sent for a result of false as well; only a refused move, without any result, stays silent.
    emit Reposition();
    return *result;
}

bool DataSource::archiveChanged() const
{
    DbError err = DbError::None;
    const QVariant version = sqlScalar(db(), QStringLiteral("PRAGMA data_version"), {}, &err);
    // A failed look counts as no change and leaves the noted values alone, so the next look that
    // works still finds the difference.
    if (err != DbError::None || !version.isValid()) return false;
    const quint64 writes = g_ownWrites.load();
    // Either number moving is enough: with version 7 and 3 writes noted, version 7 and 4 writes
    // means that another source of this program has stored something.
    const bool changed =
        m_seenVersion >= 0 && (version.toLongLong() != m_seenVersion || writes != m_seenWrites);
    // Taking note here means that a change is reported once, so a caller that gets true has to act
    // on it.
    m_seenVersion = version.toLongLong();
    m_seenWrites = writes;
    return changed;
}

void DataSource::followArchive() const
{
    if (!m_bound) return;
    m_cursor->followArchive();
}

void DataSource::followArchiveOncePerTurn() const
{
    // A view asks cell by cell. The flag stays up until the queued call runs, so the cells of one
    // paint share a single look.
    if (m_lookedThisTurn) return;
    m_lookedThisTurn = true;
    QMetaObject::invokeMethod(
        const_cast<DataSource*>(this), [this] { m_lookedThisTurn = false; }, Qt::QueuedConnection);
    followArchive();
}

void DataSource::queueReset() const
{
    if (m_resetQueued) return;
    m_resetQueued = true;
    auto* self = const_cast<DataSource*>(this);
    // With the source as context object, Qt discards the call if the source is destroyed before it
    // runs.
    QMetaObject::invokeMethod(
        self,
        [self] {
            if (!self->m_resetQueued) return; // bound again meanwhile
            self->m_resetQueued = false;
            self->m_cursor->shown(); // the row that took a gone one's place is shown now
            emit self->rowsReset();
            emit self->Reposition();
        },
        Qt::QueuedConnection);
}

int DataSource::indexOfKey(qint64 key) const
{
    return m_cursor->indexOf(key);
}

void DataSource::noteReadError(const QSqlError& error) const
{
    m_lastError = Archive::classify(error);
    m_errorText = error.text();
    noteEngineError(error);
    // A busy archive only leaves the rows unread for now: the next look reads them.
    if (m_lastError == DbError::Locked || m_readFailed) return;
    // Raised at once, not in the queued call: fetchKeys() then refuses further reads, and a second
    // error in the same turn queues no second drop.
    m_readFailed = true;
    // Rows are read while a view paints them: the set is dropped, and the window told, after that.
    QMetaObject::invokeMethod(const_cast<DataSource*>(this), &DataSource::dropAfterReadError,
                              Qt::QueuedConnection);
}

void DataSource::dropAfterReadError()
{
    if (!m_readFailed) return; // bound again meanwhile
    // m_readFailed stays up after the drop, so fetchKeys() goes on refusing until a new binding.
    m_cursor->dropAll();
    m_cache.clear();
    emit rowsReset();
    emit Reposition();
    emit readFailed();
}

bool DataSource::fetchKeys(const QVector<qint64>& keys) const
{
    // An empty list would make "IN ()" with nothing to read.
    if (keys.isEmpty()) return true;
    if (m_readFailed) return false;
    // Positional values follow the order of the text: the query's own first, as it stands before
    // the IN list. Two values and three keys make "IN (?,?,?)" and five values in all.
    QVariantList values = m_params;
    for (qint64 k : keys)
        values.append(k);
    const QString sql =
        QStringLiteral("SELECT %1 FROM (%2) q WHERE q.%3 IN (%4)")
            .arg((QStringList{QStringLiteral("q.*")} + storedBytesColumns()).join(QStringLiteral(", ")),
                 m_sql, m_keyField, QStringList(keys.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(db(), sql, values, &err);
    if (err != DbError::None) {
        noteReadError(q.lastError());
        return false;
    }
    // Makes room for the whole page beforehand: 4000 rows cached and 100 asked for pass 4096, so
    // the cache is emptied and the page goes in alone.
    if (m_cache.size() + keys.size() > kMaxCachedRows) m_cache.clear();
    const QSqlRecord rec = q.record();
    // The query's columns map onto ours by name; the first column of a repeated name wins.
    QVector<int> target(rec.count(), -1);
    QSet<int> seen;
    for (int i = 0; i < rec.count(); ++i) {
        const int c = columnOf(rec.fieldName(i));
        if (c >= 0 && !seen.contains(c)) {
            target[i] = c;
            seen.insert(c);
        }
    }
    const int keyColumn = columnOf(m_keyField);
    // Gathered apart from m_cache, so that a page that breaks off midway leaves none of its rows
    // there.
    QHash<qint64, QVariantList> page;
    while (q.next()) {
        QVariantList row;
        row.resize(m_columns.size());
        for (int i = 0; i < rec.count(); ++i)
            if (target.at(i) >= 0) row[target.at(i)] = q.value(i);
        takeStoredBytes(q, &row);
        page.insert(row.at(keyColumn).toLongLong(), row);
    }
    // A page that stopped at an unreadable row would pass its missing rows off as deleted ones.
    if (q.lastError().type() != QSqlError::NoError) {
        noteReadError(q.lastError());
        return false;
    }
    m_cache.insert(page);
    return true;
}

const QVariantList* DataSource::rowData(qint64 key) const
{
    const auto it = m_cache.constFind(key);
    return it != m_cache.constEnd() ? &it.value() : m_cursor->fetchRow(key);
}

std::optional<QVariantList> DataSource::readRow(qint64 key, DbError* error) const
{
    // Removed first so that the values come from the archive. If the read then succeeds and the
    // key is still not cached, the row has left the set, which is reported as ChangedByOther.
    m_cache.remove(key);
    if (!fetchKeys({key})) {
        *error = m_lastError;
        return std::nullopt;
    }
    const auto it = m_cache.constFind(key);
    if (it == m_cache.constEnd()) {
        *error = DbError::ChangedByOther;
        return std::nullopt;
    }
    *error = DbError::None;
    return it.value();
}

QVariant DataSource::value(const QString& field) const
{
    const int column = columnOf(field);
    if (column < 0) {
        m_lastError = DbError::FieldNotFound;
        return {};
    }
    // The buffer is asked before hasCurrent(), because a new row can be added while the set is
    // empty.
    if (editMode() != EditMode::None) return m_editor.value(field);
    if (!hasCurrent()) {
        m_lastError = DbError::NoCurrentRecord;
        return {};
    }
    const QVariantList* row = rowData(currentKey());
    return row ? m_columns.typed(column, row->at(column)) : QVariant();
}

QVariant DataSource::valueAt(int row, const QString& field) const
{
    const int column = columnOf(field);
    if (column < 0 || row < 0) return {};
    // Done before the row is compared with count(), since the look itself can change the count.
    followArchiveOncePerTurn();
    if (row >= count()) {
        // The set shrank since the view counted its rows.
        if (m_cursor->takeReset()) queueReset();
        return {};
    }
    const QVariantList* data = m_cursor->rowAt(row);
    return data ? m_columns.typed(column, data->at(column)) : QVariant();
}

QByteArray DataSource::storedBytes(const QString& field) const
{
    const int column = columnOf(field);
    if (column < 0 || !hasCurrent()) return {};
    const QVariantList* row = rowData(currentKey());
    const QVariant stored = row ? row->at(column) : QVariant();
    if (stored.typeId() != QMetaType::QByteArray || !m_columns.at(column).text) return {};
    return stored.toByteArray();
}

bool DataSource::forEachRow(const std::function<void(const QSqlRecord& row)>& visit, bool fromCurrent)
{
    // A source that was never bound has nothing to visit and gives true; one whose binding failed
    // on a read gives false.
    if (!m_bound) return !m_readFailed;
    followArchive();
    const auto visitRow = [&](const QVariantList& stored) {
        QSqlRecord record;
        for (int i = 0; i < m_columns.size(); ++i) {
            const QVariant v = m_columns.typed(i, stored.at(i));
            QSqlField field(m_columns.at(i).name, v.metaType());
            field.setValue(v);
            record.append(field);
        }
        visit(record);
    };
    const bool whole = m_cursor->forEachRow(visitRow, fromCurrent);
    if (m_cursor->takeReset()) {
        m_resetQueued = false; // shown again now
        m_cursor->shown();
        emit rowsReset();
        emit Reposition();
    }
    return whole && !m_readFailed;
}

void DataSource::emitCurrentRowChanged()
{
    if (const std::optional<int> row = m_cursor->shownRow()) emit rowChanged(*row);
}

bool DataSource::moveFirst()
{
    followArchive();
    return moved(m_cursor->moveFirst());
}

bool DataSource::moveLast()
{
    followArchive();
    return moved(m_cursor->moveLast());
}

bool DataSource::moveNext()
{
    followArchive();
    return moved(m_cursor->moveNext());
}

bool DataSource::movePrevious()
{
    followArchive();
    return moved(m_cursor->movePrevious());
}

bool DataSource::moveTo(int row)
{
    followArchive();
    return moved(m_cursor->moveTo(row));
}

bool DataSource::findLast(const QString& field, const QVariant& value)
{
    if (!m_bound || columnOf(field) < 0 || !isSqlIdentifier(field)) return false;
    followArchive();
    if (field.compare(m_keyField, Qt::CaseInsensitive) == 0)
        return moved(m_cursor->moveToKey(value.toLongLong()));
    const RowColumns::Column& c = m_columns.at(columnOf(field));
    QVariant stored = value;
    if (c.typed) {
        // The cursor is given the value in its stored form. One that has no such form ends the
        // search with the current row unchanged and no signal sent.
        const std::optional<QVariant> s = fieldToStorage(c.type, value);
        if (!s) return false;
        stored = *s;
    }
    return moved(m_cursor->moveToLast(c.name, stored));
}

DbError DataSource::addNew()
{
    if (!m_bound) return m_lastError = DbError::NoCurrentRecord;
    // The cursor does not move, so cancelUpdate() brings back the row that was current before.
    m_editor.startNew();
    return m_lastError = DbError::None;
}

DbError DataSource::edit()
{
    if (!hasCurrent()) return m_lastError = DbError::NoCurrentRecord;
    const QVariantList* cached = rowData(currentKey());
    // Copied, because readRow() takes the row out of the cache. If no row was at hand the list is
    // empty, the comparison below has nothing to check, and the fresh values are accepted.
    const QVariantList seen = cached ? *cached : QVariantList();
    DbError err = DbError::None;
    const std::optional<QVariantList> fresh = readRow(currentKey(), &err);
    // Sent before the comparison, so that the view shows the fresh values even when editing is
    // then refused.
    emitCurrentRowChanged();
    if (!fresh) return m_lastError = err;
    // Only the row's own fields count: a joined description renamed elsewhere leaves the row as it was.
    for (int i = 0; i < seen.size() && i < fresh->size(); ++i)
        if (m_columns.at(i).ownField && seen.at(i) != fresh->at(i))
            return m_lastError = DbError::ChangedByOther;
    m_editor.startEdit(*fresh);
    return m_lastError = DbError::None;
}

bool DataSource::setValue(const QString& field, const QVariant& value)
{
    return m_editor.set(field, value);
}

void DataSource::cancelUpdate()
{
    m_editor.clear();
}

DbError DataSource::store(qint64* key)
{
    if (editMode() == EditMode::None) return m_lastError = DbError::NoCurrentRecord;
    m_errorText.clear();
    Transaction tx(db());
    if (!tx.ok()) return m_lastError = tx.error();
    DbError err = DbError::None;
    if (editMode() == EditMode::New) {
        err = m_editor.insert(tx.db(), key, &m_errorText);
    } else {
        *key = currentKey();
        err = m_editor.update(tx.db(), &m_errorText);
    }
    if (err == DbError::None && m_editor.companion()) err = m_editor.companion()(tx.db(), *key, &m_errorText);
    if (err == DbError::None && !tx.commit()) err = tx.error();
    // Counted only after a commit that went through, so a failed store does not make other sources
    // read their rows again.
    if (err == DbError::None) ++g_ownWrites;
    return m_lastError = err;
}

DbError DataSource::update()
{
    if (editMode() == EditMode::None) return m_lastError = DbError::NoCurrentRecord;
    const bool wasNew = editMode() == EditMode::New;
    m_storedKey = 0;
    // Others' writes are taken in before this one, which is the source's own (read by keyset: the count
    // and places; the rows read stay as they were: they are what the user saw).
    m_cursor->beforeOwnWrite();
    const quint64 writesBefore = g_ownWrites.load();
    qint64 key = 0;
    if (const DbError err = store(&key); err != DbError::None) return err;
    // The source's own write is marked as seen only if it had seen all earlier ones. Noted 4 and 4
    // before the store gives 5, and the next look stays quiet; noted 3 and 4 before leaves 3, so
    // the next look still reports the other source's write.
    if (m_seenWrites == writesBefore) m_seenWrites = g_ownWrites.load();
    m_storedKey = key;
    m_editor.clear();
    const bool forgotten = m_cursor->takeReset();
    if (!wasNew) {
        // The row is stored by now, so a failure to read it back does not turn the update into an
        // error; the final return sets m_lastError to None again.
        DbError readErr = DbError::None;
        readRow(key, &readErr);
    }
    m_cursor->stored(key, wasNew);
    // A new row, or places the cursor has forgotten, can shift other rows, so the whole set is
    // announced; otherwise the one row is enough.
    if (wasNew || forgotten)
        emit rowsReset();
    else
        emitCurrentRowChanged();
    emit Reposition();
    return m_lastError = DbError::None;
}

DbError DataSource::deleteCurrent()
{
    m_errorText.clear();
    if (!hasCurrent()) return m_lastError = DbError::NoCurrentRecord;
    // As for a save; the row's values stay those the user saw, for the comparison.
    m_cursor->beforeOwnWrite();
    const quint64 writesBefore = g_ownWrites.load();
    const qint64 key = currentKey();
    const QVariantList* row = rowData(key);
    // Without the values that were read there is nothing to compare the stored row with, so the
    // delete is refused.
    if (!row) return m_lastError = DbError::ChangedByOther;
    const QVariantList stored = *row;
    if (const DbError err = m_editor.remove(db(), key, stored, &m_referencedBy, &m_errorText);
        err != DbError::None)
        return m_lastError = err;
    ++g_ownWrites;
    if (m_seenWrites == writesBefore) m_seenWrites = g_ownWrites.load();

    m_editor.clear();
    // Dropped before the cursor settles on another row, so that the cache no longer answers for
    // the deleted key.
    m_cache.remove(key);
    m_cursor->takeReset(); // the set is shown again below
    m_cursor->deleted();
    emit rowsReset();
    emit Reposition();
    return m_lastError = DbError::None;
}
