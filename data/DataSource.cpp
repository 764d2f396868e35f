#include "DataSource.h"

#include "ArchiveReferences.h"
#include "Config.h"
#include "FieldValue.h"
#include "KeysetCursor.h"
#include "RecordAccess.h"
#include "Schema.h"
#include "SqlLike.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <atomic>

namespace {
constexpr int kPageSize = 64;
// Above this many rows in its table a set is read by keyset.
int g_keysetThreshold = 5000;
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
    QString rest = sql.mid(from + 4).trimmed();
    if (rest.startsWith(QLatin1Char('['))) rest.remove(0, 1);
    int end = 0;
    while (end < rest.size() && (rest.at(end).isLetterOrNumber() || rest.at(end) == QLatin1Char('_')))
        ++end;
    return rest.left(end);
}

QString placeholders(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}
} // namespace

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource() = default;

void DataSource::setNarrowing(const QString& field, const QList<TextRange>& ranges, bool keepsRanges)
{
    m_narrowField = ranges.isEmpty() ? QString() : field;
    m_narrowRanges = ranges;
    m_narrowKeeps = keepsRanges;
}

int DataSource::count() const
{
    return m_cursor ? int(m_cursor->count()) : static_cast<int>(m_keys.size());
}

int DataSource::currentIndex() const
{
    if (!m_cursor) return m_current;
    return m_cursor->isEmpty() ? -1 : m_cursor->index();
}

bool DataSource::isPlaceKnown() const
{
    return !m_cursor || m_cursor->isEmpty() || m_cursor->indexKnown();
}

bool DataSource::isBOF() const
{
    if (m_cursor) return m_cursor->isEmpty() || m_cursor->state() == KeysetCursor::State::BeforeFirst;
    return m_current < 0 || m_keys.isEmpty();
}

bool DataSource::isEOF() const
{
    if (m_cursor) return m_cursor->isEmpty() || m_cursor->state() == KeysetCursor::State::AfterLast;
    return m_current >= count() || m_keys.isEmpty();
}

bool DataSource::hasCurrent() const
{
    if (m_cursor) return m_cursor->onRow();
    return m_current >= 0 && m_current < count();
}

qint64 DataSource::currentKey() const
{
    if (m_cursor) return m_cursor->key();
    return hasCurrent() ? m_keys.at(m_current) : 0;
}

void DataSource::setDatabasePath(const QString& path)
{
    m_path = path;
}

QString DataSource::databasePath() const
{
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

void DataSource::resetSet()
{
    clearBuffer();
    m_bound = false;
    m_cursor.reset();
    m_keys.clear();
    m_index.clear();
    m_cache.clear();
    m_columnDefs.clear();
    m_columns.clear();
    m_columnIndex.clear();
    m_current = -1;
    m_currentGone = false;
    m_readFailed = false;
    m_seenVersion = -1;
    m_resetQueued = false;
}

bool DataSource::bind(const QString& sql, const QString& orderBy, const QVariantList& params)
{
    resetSet();
    m_sql = sql.trimmed();
    m_orderBy = orderBy.trimmed();
    m_params = params;
    m_lastError = DbError::None;
    if (m_table.isEmpty()) {
        m_table = firstTable(m_sql);
        if (const TableDef* def = archiveTable(m_table)) m_keyField = def->keyField;
    }
    const bool ok = requery();
    if (!ok) {
        emit rowsReset();
        emit Reposition();
    }
    return ok;
}

bool DataSource::requery()
{
    const qint64 keep = currentKey();
    const bool wasBound = m_bound;
    resetSet();
    archiveChanged(); // the first look takes note of the archive as it is read now
    const int from = topLevelFrom(m_sql);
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
    QSqlQuery shape =
        sqlExec(database, QStringLiteral("SELECT * FROM (%1) q WHERE 1 = 0").arg(m_sql), m_params, &err);
    if (err != DbError::None) {
        noteReadError(shape.lastError());
        return false;
    }
    setColumns(shape.record());
    shape.finish();
    if (columnOf(m_keyField) < 0) {
        m_lastError = DbError::FieldNotFound;
        return false;
    }
    if (requeryKeyset(wasBound ? keep : 0)) return true;
    if (m_readFailed) return false;

    // Only the keys, in query order: the rows themselves are read when shown.
    QString keySql = QStringLiteral("SELECT %1.%2 ").arg(m_table, m_keyField) + m_sql.mid(from);
    // Text fields sort without regard to case, as every list does; rows that sort alike, by key.
    if (!m_orderBy.isEmpty())
        keySql += QStringLiteral(" ORDER BY ") + sqlOrderBy(m_table, m_orderBy) + tieBreak();
    QSqlQuery q(database);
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
    while (q.next())
        m_keys.append(q.value(0).toLongLong());
    // The engine stops at a page it cannot read as if the keys had ended: what was read is not the set.
    if (q.lastError().type() != QSqlError::NoError) {
        m_keys.clear();
        noteReadError(q.lastError());
        return false;
    }
    m_bound = true;
    int start = m_keys.isEmpty() ? -1 : 0;
    if (wasBound && keep != 0) {
        const int at = indexOfKey(keep);
        if (at >= 0) start = at;
    }
    m_current = start;
    emit rowsReset();
    emit Reposition();
    return true;
}

QString DataSource::tieBreak() const
{
    // The key last, the way the last term sorts, unless the order names it already.
    static const QRegularExpression lastTerm(QStringLiteral("(?:^|,)\\s*(?:\\w+\\.)?(\\w+)(\\s+DESC)?\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = lastTerm.match(m_orderBy);
    if (m.hasMatch() && m.captured(1).compare(m_keyField, Qt::CaseInsensitive) == 0) return {};
    return QStringLiteral(", %1.%2").arg(m_table, m_keyField) +
           (m.captured(2).isEmpty() ? QString() : QStringLiteral(" DESC"));
}

void DataSource::setKeysetThreshold(int rows)
{
    g_keysetThreshold = rows;
}

std::optional<KeysetQuery> DataSource::keysetPlan() const
{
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
    const qint64 rows =
        sqlScalar(database, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT ?) q").arg(m_table),
                  {g_keysetThreshold + 1}, &err)
            .toLongLong();
    if (err != DbError::None || rows <= g_keysetThreshold) return false;
    if (!m_narrowField.isEmpty()) query->setRanges(m_narrowField, m_narrowRanges, m_narrowKeeps);
    KeysetCursor::Hooks hooks;
    hooks.db = [this] { return db(); };
    hooks.keep = [this](const QSqlQuery& q) { keepRow(q); };
    hooks.failed = [this](const QSqlError& error, DbError) { noteReadError(error); };
    hooks.archiveChanged = [this] { return archiveChanged(); };
    m_cursor = std::make_unique<KeysetCursor>(std::move(*query), std::move(hooks));
    if (keep == 0 || !m_cursor->find(keep)) m_cursor->first();
    if (m_readFailed) {
        m_cursor.reset();
        return false;
    }
    m_bound = true;
    emit rowsReset();
    emit Reposition();
    return true;
}

void DataSource::keepRow(const QSqlQuery& q) const
{
    if (m_cache.size() >= kMaxCachedRows) m_cache.clear();
    const QVariantList row = rowOf(q);
    m_cache.insert(row.at(columnOf(m_keyField)).toLongLong(), row);
}

QVariantList DataSource::rowOf(const QSqlQuery& q) const
{
    const QSqlRecord rec = q.record();
    QVariantList row;
    row.resize(m_columnDefs.size());
    QSet<int> seen;
    for (int i = 0; i < rec.count(); ++i) {
        const int c = columnOf(rec.fieldName(i));
        if (c < 0 || seen.contains(c)) continue;
        seen.insert(c);
        row[c] = q.value(i);
    }
    return row;
}

bool DataSource::movedKeyset(bool moved)
{
    if (m_cursor->takeForgotten()) emit rowsReset();
    emit Reposition();
    return moved;
}

bool DataSource::archiveChanged() const
{
    DbError err = DbError::None;
    const QVariant version = sqlScalar(db(), QStringLiteral("PRAGMA data_version"), {}, &err);
    if (err != DbError::None || !version.isValid()) return false;
    const quint64 writes = g_ownWrites.load();
    const bool changed =
        m_seenVersion >= 0 && (version.toLongLong() != m_seenVersion || writes != m_seenWrites);
    m_seenVersion = version.toLongLong();
    m_seenWrites = writes;
    return changed;
}

void DataSource::followArchive() const
{
    if (!m_bound) return;
    if (m_cursor)
        m_cursor->followArchive();
    else if (archiveChanged())
        m_cache.clear();
}

void DataSource::dropGoneKeys(const QSet<qint64>& gone) const
{
    QVector<qint64> kept;
    kept.reserve(m_keys.size());
    int current = m_current;
    for (int i = 0; i < m_keys.size(); ++i) {
        if (!gone.contains(m_keys.at(i))) {
            kept.append(m_keys.at(i));
        } else if (i < m_current) {
            --current;
        } else if (i == m_current) {
            m_currentGone = true;
        }
    }
    // The last row gone while current: the one before it is.
    if (m_currentGone && current >= kept.size()) {
        current = int(kept.size()) - 1;
        m_currentGone = false;
    }
    m_keys = kept;
    m_index.clear();
    m_current = qBound(-1, current, int(kept.size()));
}

void DataSource::queueReset() const
{
    if (m_resetQueued) return;
    m_resetQueued = true;
    auto* self = const_cast<DataSource*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            if (!self->m_resetQueued) return; // bound again meanwhile
            self->m_resetQueued = false;
            self->m_currentGone = false; // the row that took the gone one's place is shown now
            emit self->rowsReset();
            emit self->Reposition();
        },
        Qt::QueuedConnection);
}

void DataSource::setColumns(const QSqlRecord& record) const
{
    const TableDef* def = archiveTable(m_table);
    const QSqlRecord own = db().record(m_table);
    m_columnDefs.clear();
    m_columns.clear();
    m_columnIndex.clear();
    for (int i = 0; i < record.count(); ++i) {
        Column c;
        c.name = record.fieldName(i);
        if (def) {
            if (const FieldDef* f = def->field(c.name)) {
                c.typed = true;
                c.type = f->type;
            }
        }
        c.ownField = own.indexOf(c.name) >= 0;
        const QString lower = c.name.toLower();
        if (m_columnIndex.contains(lower)) continue; // a joined table's field of the same name
        m_columnIndex.insert(lower, static_cast<int>(m_columnDefs.size()));
        m_columnDefs.append(c);
        m_columns.append(c.name);
    }
}

int DataSource::columnOf(const QString& field) const
{
    return m_columnIndex.value(field.toLower(), -1);
}

QVariant DataSource::typed(int column, const QVariant& stored) const
{
    const Column& c = m_columnDefs.at(column);
    return c.typed ? fieldFromStorage(c.type, stored) : stored;
}

int DataSource::indexOfKey(qint64 key) const
{
    if (m_cursor) return m_cursor->indexOf(key);
    if (m_index.isEmpty() && !m_keys.isEmpty()) {
        m_index.reserve(m_keys.size());
        for (int i = 0; i < m_keys.size(); ++i)
            m_index.insert(m_keys.at(i), i);
    }
    return m_index.value(key, -1);
}

void DataSource::noteReadError(const QSqlError& error) const
{
    m_lastError = Archive::classify(error);
    m_errorText = error.text();
    noteEngineError(error);
    // A busy archive only leaves the rows unread for now: the next look reads them.
    if (m_lastError == DbError::Locked || m_readFailed) return;
    m_readFailed = true;
    // Rows are read while a view paints them: the set is dropped, and the window told, after that.
    QMetaObject::invokeMethod(const_cast<DataSource*>(this), &DataSource::dropAfterReadError,
                              Qt::QueuedConnection);
}

void DataSource::dropAfterReadError()
{
    if (!m_readFailed) return; // bound again meanwhile
    if (m_cursor) m_cursor->dropAll();
    m_keys.clear();
    m_index.clear();
    m_cache.clear();
    m_current = -1;
    emit rowsReset();
    emit Reposition();
    emit readFailed();
}

bool DataSource::fetchKeys(const QVector<qint64>& keys) const
{
    if (keys.isEmpty()) return true;
    if (m_readFailed) return false;
    QVariantList values = m_params;
    for (qint64 k : keys)
        values.append(k);
    const QString sql = QStringLiteral("SELECT * FROM (%1) q WHERE q.%2 IN (%3)")
                            .arg(m_sql, m_keyField, placeholders(static_cast<int>(keys.size())));
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(db(), sql, values, &err);
    if (err != DbError::None) {
        noteReadError(q.lastError());
        return false;
    }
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
    QHash<qint64, QVariantList> page;
    while (q.next()) {
        QVariantList row;
        row.resize(m_columnDefs.size());
        for (int i = 0; i < rec.count(); ++i)
            if (target.at(i) >= 0) row[target.at(i)] = q.value(i);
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

bool DataSource::fetchAround(int row) const
{
    followArchive();
    const int first = qMax(0, row - kPageSize / 4);
    const int last = qMin(count(), first + kPageSize);
    QVector<qint64> missing;
    for (int i = first; i < last; ++i)
        if (!m_cache.contains(m_keys.at(i))) missing.append(m_keys.at(i));
    if (!fetchKeys(missing)) return false;
    // A key the page did not bring back: its row is gone, and so is its place in the list.
    QSet<qint64> gone;
    for (qint64 key : std::as_const(missing))
        if (!m_cache.contains(key)) gone.insert(key);
    if (!gone.isEmpty()) {
        dropGoneKeys(gone);
        queueReset();
    }
    return true;
}

const QVariantList* DataSource::rowData(qint64 key) const
{
    auto it = m_cache.constFind(key);
    if (it == m_cache.constEnd()) {
        if (m_cursor) {
            if (!fetchKeys({key})) return nullptr;
            it = m_cache.constFind(key);
            return it == m_cache.constEnd() ? nullptr : &it.value();
        }
        const int row = indexOfKey(key);
        if (row < 0 || !fetchAround(row)) return nullptr;
        it = m_cache.constFind(key);
        if (it == m_cache.constEnd()) return nullptr; // gone since the keys were read
    }
    return &it.value();
}

std::optional<QVariantList> DataSource::readRow(qint64 key, DbError* error) const
{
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
    if (m_mode != EditMode::None) return m_buffer.value(field.toLower());
    if (!hasCurrent()) {
        m_lastError = DbError::NoCurrentRecord;
        return {};
    }
    const QVariantList* row = rowData(currentKey());
    return row ? typed(column, row->at(column)) : QVariant();
}

QVariant DataSource::valueAt(int row, const QString& field) const
{
    const int column = columnOf(field);
    if (column < 0 || row < 0 || row >= count()) return {};
    if (!m_cursor) {
        const qint64 key = m_keys.at(row);
        const QVariantList* data = rowData(key);
        // Its row gone, the key was dropped: the row that took its place.
        if (!data && row < count() && m_keys.at(row) != key) data = rowData(m_keys.at(row));
        return data ? typed(column, data->at(column)) : QVariant();
    }
    const qint64 key = m_cursor->keyAt(row);
    if (m_cursor->takeForgotten()) queueReset();
    if (key == 0) return {};
    const QVariantList* data = rowData(key);
    return data ? typed(column, data->at(column)) : QVariant();
}

bool DataSource::forEachRow(const std::function<void(const QSqlRecord& row)>& visit, bool fromCurrent)
{
    if (!m_bound) return !m_readFailed;
    followArchive();
    const auto visitRow = [&](const QVariantList& stored) {
        QSqlRecord record;
        for (int i = 0; i < m_columnDefs.size(); ++i) {
            const QVariant v = typed(i, stored.at(i));
            QSqlField field(m_columnDefs.at(i).name, v.metaType());
            field.setValue(v);
            record.append(field);
        }
        visit(record);
    };
    if (m_cursor) {
        const bool whole = m_cursor->forEach([&](const QSqlQuery& q) { visitRow(rowOf(q)); }, fromCurrent);
        if (m_cursor->takeForgotten()) {
            emit rowsReset();
            emit Reposition();
        }
        return whole && !m_readFailed;
    }
    // Every row read again as it is stored now, a page at a time; the rows gone are left out.
    QSet<qint64> gone;
    const qsizetype start = fromCurrent && hasCurrent() ? m_current : 0;
    for (qsizetype first = start; first < m_keys.size(); first += kPageSize) {
        const QVector<qint64> page = m_keys.mid(first, kPageSize);
        if (!fetchKeys(page)) return false;
        for (qint64 key : page) {
            const auto it = m_cache.constFind(key);
            if (it == m_cache.constEnd()) {
                gone.insert(key);
                continue;
            }
            const QVariantList row = *it;
            visitRow(row);
        }
    }
    if (!gone.isEmpty()) {
        dropGoneKeys(gone);
        m_currentGone = false;
        m_resetQueued = false; // shown again now
        emit rowsReset();
        emit Reposition();
    }
    return true;
}

void DataSource::emitCurrentRowChanged()
{
    // A keyset row whose place nobody asked for is shown nowhere yet.
    if (!m_cursor)
        emit rowChanged(m_current);
    else if (m_cursor->onRow())
        emit rowChanged(m_cursor->index());
}

void DataSource::setCurrent(int row)
{
    m_currentGone = false;
    m_current = qBound(-1, row, count());
    emit Reposition();
}

bool DataSource::moveKeyList(const std::function<int()>& target)
{
    followArchive();
    const qsizetype before = m_keys.size();
    int row = target();
    // A row found gone drops its key (with the other gone keys of its page): look again.
    while (row >= 0 && row < count() && !m_cache.contains(m_keys.at(row))) {
        const qsizetype keys = m_keys.size();
        if (!fetchAround(row) || m_keys.size() == keys) break;
        row = target();
    }
    if (m_keys.size() != before) {
        m_resetQueued = false; // shown again now
        emit rowsReset();
    }
    setCurrent(row);
    return true;
}

bool DataSource::moveFirst()
{
    followArchive();
    if (m_cursor) return !m_cursor->isEmpty() && movedKeyset(m_cursor->first());
    if (m_keys.isEmpty()) return false;
    return moveKeyList([] { return 0; });
}

bool DataSource::moveLast()
{
    followArchive();
    if (m_cursor) return !m_cursor->isEmpty() && movedKeyset(m_cursor->last());
    if (m_keys.isEmpty()) return false;
    return moveKeyList([this] { return count() - 1; });
}

bool DataSource::moveNext()
{
    followArchive();
    if (m_cursor) {
        if (m_cursor->isEmpty() || m_cursor->state() == KeysetCursor::State::AfterLast) return false;
        if (!m_cursor->next()) m_cursor->toAfterLast();
        return movedKeyset(true);
    }
    if (m_keys.isEmpty() || m_current >= count()) return false;
    return moveKeyList([this] { return m_currentGone ? m_current : m_current + 1; });
}

bool DataSource::movePrevious()
{
    followArchive();
    if (m_cursor) {
        if (m_cursor->isEmpty() || m_cursor->state() == KeysetCursor::State::BeforeFirst) return false;
        if (!m_cursor->previous()) m_cursor->toBeforeFirst();
        return movedKeyset(true);
    }
    if (m_keys.isEmpty() || m_current < 0) return false;
    return moveKeyList([this] { return m_current - 1; });
}

bool DataSource::moveTo(int row)
{
    followArchive();
    if (m_cursor) {
        if (m_cursor->isEmpty() || row < -1 || row > count()) return false;
        if (row == -1)
            m_cursor->toBeforeFirst();
        else if (row == count())
            m_cursor->toAfterLast();
        else if (!m_cursor->at(row))
            return false;
        return movedKeyset(true);
    }
    if (m_keys.isEmpty() || row < -1 || row > count()) return false;
    if (row == -1 || row == count()) {
        setCurrent(row);
        return true;
    }
    return moveKeyList([this, row] { return qMin(row, count() - 1); });
}

bool DataSource::findLast(const QString& field, const QVariant& value)
{
    if (!m_bound || columnOf(field) < 0 || !isSqlIdentifier(field)) return false;
    followArchive();
    if (m_cursor && field.compare(m_keyField, Qt::CaseInsensitive) == 0)
        return m_cursor->find(value.toLongLong()) && movedKeyset(true);
    if (field.compare(m_keyField, Qt::CaseInsensitive) == 0) {
        const qint64 key = value.toLongLong();
        // A key whose row is gone is dropped as it is read, and not found.
        if (indexOfKey(key) < 0 || !rowData(key)) return false;
        setCurrent(indexOfKey(key));
        return true;
    }
    const int column = columnOf(field);
    const Column& c = m_columnDefs.at(column);
    QVariant stored = value;
    if (c.typed) {
        const std::optional<QVariant> s = fieldToStorage(c.type, value);
        if (!s) return false;
        stored = *s;
    }
    if (m_cursor) return m_cursor->findLast(c.name, stored) && movedKeyset(true);
    QVariantList values = m_params;
    values.append(stored);
    DbError err = DbError::None;
    QSqlQuery q =
        sqlExec(db(), QStringLiteral("SELECT q.%1 FROM (%2) q WHERE q.%3 = ?").arg(m_keyField, m_sql, field),
                values, &err);
    int best = -1;
    while (q.next())
        best = qMax(best, indexOfKey(q.value(0).toLongLong()));
    if (best < 0) return false;
    setCurrent(best);
    return true;
}

void DataSource::clearBuffer()
{
    m_mode = EditMode::None;
    m_buffer.clear();
    m_changed.clear();
    m_original.clear();
}

DbError DataSource::addNew()
{
    if (!m_bound) return m_lastError = DbError::NoCurrentRecord;
    clearBuffer();
    m_mode = EditMode::New;
    return m_lastError = DbError::None;
}

DbError DataSource::edit()
{
    if (!hasCurrent()) return m_lastError = DbError::NoCurrentRecord;
    const QVariantList* cached = rowData(currentKey());
    const QVariantList seen = cached ? *cached : QVariantList();
    DbError err = DbError::None;
    const std::optional<QVariantList> fresh = readRow(currentKey(), &err);
    emitCurrentRowChanged();
    if (!fresh) return m_lastError = err;
    // Only the row's own fields count: a joined description renamed elsewhere leaves the row as it was.
    for (int i = 0; i < seen.size() && i < fresh->size(); ++i)
        if (m_columnDefs.at(i).ownField && seen.at(i) != fresh->at(i))
            return m_lastError = DbError::ChangedByOther;
    clearBuffer();
    m_mode = EditMode::Editing;
    m_original = *fresh;
    for (int i = 0; i < m_columnDefs.size(); ++i)
        m_buffer.insert(m_columnDefs.at(i).name.toLower(), typed(i, fresh->at(i)));
    return m_lastError = DbError::None;
}

bool DataSource::setValue(const QString& field, const QVariant& value)
{
    const int column = columnOf(field);
    if (m_mode == EditMode::None || column < 0 || !m_columnDefs.at(column).ownField) return false;
    const QString lower = field.toLower();
    m_buffer.insert(lower, value);
    m_changed.insert(lower);
    return true;
}

void DataSource::cancelUpdate()
{
    clearBuffer();
}

QString DataSource::optimisticWhere(const QVariantList& original, QVariantList& values) const
{
    QStringList terms{m_keyField + QStringLiteral(" = ?")};
    values.append(original.at(columnOf(m_keyField)));
    for (int i = 0; i < m_columnDefs.size(); ++i) {
        const Column& c = m_columnDefs.at(i);
        if (!c.ownField || c.name.compare(m_keyField, Qt::CaseInsensitive) == 0) continue;
        terms << sqlSameAs(c.name);
        values.append(original.at(i));
    }
    return terms.join(QStringLiteral(" AND "));
}

DbError DataSource::store(qint64* key)
{
    if (m_mode == EditMode::None) return m_lastError = DbError::NoCurrentRecord;
    m_errorText.clear();
    Transaction tx(db());
    if (!tx.ok()) return m_lastError = tx.error();
    DbError err = DbError::None;
    if (m_mode == EditMode::New) {
        err = insertBuffer(tx.db(), key);
    } else {
        *key = currentKey();
        err = updateBuffer(tx.db());
    }
    if (err == DbError::None && m_companion) err = m_companion(tx.db(), *key, &m_errorText);
    if (err == DbError::None && !tx.commit()) err = tx.error();
    if (err == DbError::None) ++g_ownWrites;
    return m_lastError = err;
}

DbError DataSource::update()
{
    if (m_mode == EditMode::None) return m_lastError = DbError::NoCurrentRecord;
    const bool wasNew = m_mode == EditMode::New;
    m_storedKey = 0;
    // Others' writes are taken in before this one, which is the source's own: the keyset's count and
    // places (the rows read stay as they were: they are what the user saw).
    if (m_cursor) m_cursor->followArchive();
    const quint64 writesBefore = g_ownWrites.load();
    qint64 key = 0;
    if (const DbError err = store(&key); err != DbError::None) return err;
    if (m_seenWrites == writesBefore) m_seenWrites = g_ownWrites.load();
    m_storedKey = key;
    clearBuffer();
    if (m_cursor) {
        const bool forgotten = m_cursor->takeForgotten();
        if (wasNew) {
            m_cursor->inserted(key);
            emit rowsReset();
        } else {
            DbError readErr = DbError::None;
            readRow(key, &readErr);
            m_cursor->changed();
            if (forgotten)
                emit rowsReset();
            else
                emitCurrentRowChanged();
        }
        emit Reposition();
        return m_lastError = DbError::None;
    }
    if (wasNew) {
        m_keys.append(key);
        m_index.clear();
        emit rowsReset();
        setCurrent(count() - 1);
        return m_lastError = DbError::None;
    }
    DbError readErr = DbError::None;
    readRow(currentKey(), &readErr);
    emit rowChanged(m_current);
    emit Reposition();
    return m_lastError = DbError::None;
}

DbError DataSource::changedForStorage(const QString& skipLower, QStringList* names,
                                      QVariantList* values) const
{
    for (const QString& lower : std::as_const(m_changed)) {
        if (lower == skipLower) continue;
        const Column& c = m_columnDefs.at(columnOf(lower));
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

DbError DataSource::insertBuffer(const QSqlDatabase& db, qint64* newKey)
{
    QStringList fields;
    QVariantList values;
    const QString keyLower = m_keyField.toLower();
    if (const DbError e = changedForStorage(keyLower, &fields, &values); e != DbError::None) return e;
    DbError err = DbError::None;
    // The key chosen before saving is kept while still free; the free key is read inside the caller's
    // transaction, which holds the archive's write lock, so two savers never take the same key.
    qint64 key = m_buffer.value(keyLower).toLongLong();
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
    QSqlQuery q = sqlExec(
        db,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(m_table, fields.join(QStringLiteral(", ")), placeholders(static_cast<int>(fields.size()))),
        values, &err);
    if (err != DbError::None) {
        m_errorText = q.lastError().databaseText();
        return err;
    }
    *newKey = key;
    return DbError::None;
}

DbError DataSource::updateBuffer(const QSqlDatabase& db)
{
    if (m_changed.isEmpty()) return DbError::None;
    QStringList sets;
    QVariantList values;
    if (const DbError e = changedForStorage(QString(), &sets, &values); e != DbError::None) return e;
    for (QString& field : sets)
        field += QStringLiteral(" = ?");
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
        m_errorText = q.lastError().databaseText();
        return err;
    }
    if (q.numRowsAffected() != 1) return DbError::ChangedByOther;
    return DbError::None;
}

DbError DataSource::deleteCurrent()
{
    m_errorText.clear();
    if (!hasCurrent()) return m_lastError = DbError::NoCurrentRecord;
    // As for a save; the row's values stay those the user saw, for the comparison.
    if (m_cursor) m_cursor->followArchive();
    const quint64 writesBefore = g_ownWrites.load();
    const qint64 key = currentKey();
    const QVariantList* row = rowData(key);
    if (!row) return m_lastError = DbError::ChangedByOther;
    QVariantList values;
    const QString where = optimisticWhere(*row, values);

    Transaction tx(db());
    if (!tx.ok()) return m_lastError = tx.error();
    DbError err = DbError::None;
    // Checked inside the transaction, so no reference can appear between the check and the delete.
    if (isReferenced(tx.db(), m_table, key, &err, &m_referencedBy)) return m_lastError = DbError::Referenced;
    if (err != DbError::None) return m_lastError = err;
    QSqlQuery q =
        sqlExec(tx.db(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where), values, &err);
    if (err != DbError::None) {
        m_errorText = q.lastError().databaseText();
        return m_lastError = err;
    }
    if (q.numRowsAffected() != 1) return m_lastError = DbError::ChangedByOther;
    q.finish();
    err = deleteDependents(tx.db(), m_table, key, &m_errorText);
    if (err != DbError::None) return m_lastError = err;
    if (!tx.commit()) return m_lastError = tx.error();
    ++g_ownWrites;
    if (m_seenWrites == writesBefore) m_seenWrites = g_ownWrites.load();

    clearBuffer();
    m_cache.remove(key);
    if (m_cursor) {
        m_cursor->takeForgotten(); // the set is shown again below
        m_cursor->removed();
        emit rowsReset();
        emit Reposition();
        return m_lastError = DbError::None;
    }
    m_keys.removeAt(m_current);
    m_index.clear();
    emit rowsReset();
    setCurrent(m_keys.isEmpty() ? -1 : qMin(m_current, count() - 1));
    return m_lastError = DbError::None;
}
