/*
 * Moves through a fixed list of keys, reading the rows behind them in pages through the hooks'
 * cache. The keys are not queried again when the archive changes: the cached rows are forgotten,
 * and a key is dropped when a page comes back without its row. The moves go through moveOver(),
 * which repeats its choice of row after such a drop, while m_standIn remembers that the current
 * place already holds a neighbour of a row found gone. m_reset tells the owner, through
 * takeReset(), that the list has changed.
 */
#include "KeyListCursor.h"

#include "SqlLike.h"

#include <utility>

namespace {
constexpr int kPageSize = 64;
} // namespace

KeyListCursor::KeyListCursor(Binding binding, Hooks hooks, QVector<qint64> keys, int current)
    : m_binding(std::move(binding)), m_hooks(std::move(hooks)), m_keys(std::move(keys)), m_current(current)
{
}

int KeyListCursor::indexOf(qint64 key)
{
    // An empty map means not built yet: whatever changes m_keys clears it, since the row numbers
    // it holds would be out of date.
    if (m_index.isEmpty() && !m_keys.isEmpty()) {
        m_index.reserve(m_keys.size());
        for (int i = 0; i < m_keys.size(); ++i)
            m_index.insert(m_keys.at(i), i);
    }
    return m_index.value(key, -1);
}

bool KeyListCursor::takeReset()
{
    return std::exchange(m_reset, false);
}

bool KeyListCursor::followArchive()
{
    if (!m_hooks.archiveChanged || !m_hooks.archiveChanged()) return false;
    m_hooks.forgetRows();
    return true;
}

void KeyListCursor::setCurrent(int row)
{
    m_standIn = StandIn::None;
    m_current = qBound(-1, row, int(m_keys.size()));
}

void KeyListCursor::dropGoneKeys(const QSet<qint64>& gone)
{
    // With keys 10, 20, 30, 40, the current row 2 (30) and 10 and 30 gone, the list becomes 20, 40
    // and the current row 1: 40, marked Next.
    QVector<qint64> kept;
    kept.reserve(m_keys.size());
    int current = m_current;
    for (int i = 0; i < m_keys.size(); ++i) {
        if (!gone.contains(m_keys.at(i))) {
            kept.append(m_keys.at(i));
        } else if (i < m_current) {
            --current;
        } else if (i == m_current) {
            m_standIn = StandIn::Next;
        }
    }
    // The last row gone while current: the one before it is.
    if (m_standIn == StandIn::Next && current >= kept.size()) {
        current = int(kept.size()) - 1;
        m_standIn = current < 0 ? StandIn::None : StandIn::Previous;
    }
    m_keys = kept;
    m_index.clear();
    m_current = qBound(-1, current, int(kept.size()));
}

bool KeyListCursor::fetchAround(int row)
{
    followArchive();
    // A quarter of the page lies before the row: row 100 reads rows 84 to 147, so steps either way
    // find cached rows.
    const int first = qMax(0, row - kPageSize / 4);
    const int last = qMin(int(m_keys.size()), first + kPageSize);
    QVector<qint64> missing;
    for (int i = first; i < last; ++i)
        if (!m_hooks.cached(m_keys.at(i))) missing.append(m_keys.at(i));
    if (!m_hooks.fetch(missing)) return false;
    // A key the page did not bring back: its row is gone, and so is its place in the list.
    QSet<qint64> gone;
    for (qint64 key : std::as_const(missing))
        if (!m_hooks.cached(key)) gone.insert(key);
    if (!gone.isEmpty()) {
        dropGoneKeys(gone);
        m_hooks.queueReset();
    }
    return true;
}

const QVariantList* KeyListCursor::fetchRow(qint64 key)
{
    const int row = indexOf(key);
    // fetchAround() may drop keys, so the row number found here must not be used after it; the
    // cache is asked by key instead.
    if (row < 0 || !fetchAround(row)) return nullptr;
    return m_hooks.cached(key); // nullptr: gone since the keys were read
}

const QVariantList* KeyListCursor::rowAt(int row)
{
    const qint64 key = m_keys.at(row);
    const QVariantList* data = m_hooks.cached(key);
    if (!data) data = fetchRow(key);
    // Its row gone, the key was dropped: the row that took its place.
    if (!data && row < m_keys.size() && m_keys.at(row) != key) {
        data = m_hooks.cached(m_keys.at(row));
        if (!data) data = fetchRow(m_keys.at(row));
    }
    return data;
}

std::optional<bool> KeyListCursor::moveOver(const std::function<int()>& target)
{
    followArchive();
    const qsizetype before = m_keys.size();
    // The target is a function because a drop shifts m_current and the size of the list; a number
    // worked out beforehand could point at another row.
    int row = target();
    // A row found gone drops its key (with the other gone keys of its page): look again.
    while (row >= 0 && row < m_keys.size() && !m_hooks.cached(m_keys.at(row))) {
        const qsizetype keys = m_keys.size();
        // No key dropped means that another round would find the same row missing; stopping here
        // keeps the loop from running for ever.
        if (!fetchAround(row) || m_keys.size() == keys) break;
        row = target();
    }
    if (m_keys.size() != before) m_reset = true;
    setCurrent(row);
    return true;
}

std::optional<bool> KeyListCursor::moveFirst()
{
    if (m_keys.isEmpty()) return std::nullopt;
    return moveOver([] { return 0; });
}

std::optional<bool> KeyListCursor::moveLast()
{
    if (m_keys.isEmpty()) return std::nullopt;
    return moveOver([this] { return int(m_keys.size()) - 1; });
}

std::optional<bool> KeyListCursor::moveNext()
{
    if (m_keys.isEmpty() || m_current >= m_keys.size()) return std::nullopt;
    // After a gone row, m_current already holds the row that followed it; adding one would skip
    // that row unseen.
    return moveOver([this] { return m_standIn == StandIn::Next ? m_current : m_current + 1; });
}

std::optional<bool> KeyListCursor::movePrevious()
{
    if (m_keys.isEmpty() || m_current < 0) return std::nullopt;
    return moveOver([this] { return m_standIn == StandIn::Previous ? m_current : m_current - 1; });
}

std::optional<bool> KeyListCursor::moveTo(int row)
{
    const int rows = int(m_keys.size());
    if (m_keys.isEmpty() || row < -1 || row > rows) return std::nullopt;
    if (row == -1 || row == rows) {
        setCurrent(row);
        return true;
    }
    // The list may shrink while rows are read, so the number is held to its last row; an emptied
    // list gives -1.
    return moveOver([this, row] { return qMin(row, int(m_keys.size()) - 1); });
}

std::optional<bool> KeyListCursor::moveToKey(qint64 key)
{
    // A key whose row is gone is dropped as it is read, and not found; the row shown found gone gives
    // its place to the row that followed it, which is shown, as Successivo shows it.
    if (indexOf(key) < 0) return std::nullopt;
    // Taken before the read, which may drop this key and make key() answer for the row that took
    // its place.
    const bool shownRow = key == this->key();
    if (!m_hooks.cached(key) && !fetchRow(key)) {
        if (!shownRow || !onRow() || m_standIn == StandIn::None) return std::nullopt;
        m_standIn = StandIn::None;
        m_reset = true;
        return true;
    }
    setCurrent(indexOf(key));
    return true;
}

std::optional<bool> KeyListCursor::moveToLast(const QString& field, const QVariant& stored)
{
    // The value searched for comes after the query's own parameters, as its placeholder stands
    // after the inner query.
    QVariantList values = m_binding.params;
    values.append(stored);
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(m_hooks.db(),
                          QStringLiteral("SELECT q.%1 FROM (%2) q WHERE q.%3 = ?")
                              .arg(m_binding.keyField, m_binding.sql, field),
                          values, &err);
    int best = -1;
    // The highest place in the list wins, whatever order the rows come in; a key not in the list
    // gives -1 and changes nothing.
    while (q.next())
        best = qMax(best, indexOf(q.value(0).toLongLong()));
    if (best < 0) return std::nullopt;
    setCurrent(best);
    return true;
}

bool KeyListCursor::forEachRow(const std::function<void(const QVariantList&)>& visit, bool fromCurrent)
{
    // Every row read again as it is stored now, a page at a time; the rows gone are left out.
    QSet<qint64> gone;
    const qsizetype start = fromCurrent && onRow() ? m_current : 0;
    for (qsizetype first = start; first < m_keys.size(); first += kPageSize) {
        const QVector<qint64> page = m_keys.mid(first, kPageSize);
        if (!m_hooks.fetch(page)) return false;
        for (qint64 key : page) {
            const QVariantList* row = m_hooks.cached(key);
            if (!row) {
                gone.insert(key);
                continue;
            }
            // A copy, so that the visitor does not depend on the cached row staying where it is.
            const QVariantList values = *row;
            visit(values);
        }
    }
    // Dropped after the loop, whose page offsets count on an unchanged list.
    if (!gone.isEmpty()) {
        dropGoneKeys(gone);
        m_standIn = StandIn::None;
        m_reset = true;
    }
    return true;
}

void KeyListCursor::stored(qint64 key, bool added)
{
    // A changed row keeps its place; an added one goes to the end, whatever the query's order,
    // until the keys are read anew.
    if (!added) return;
    m_keys.append(key);
    m_index.clear();
    setCurrent(int(m_keys.size()) - 1);
}

void KeyListCursor::deleted()
{
    // Needs a current row. The next row slides into its number, or the new last row becomes
    // current when the last was deleted.
    m_keys.removeAt(m_current);
    m_index.clear();
    setCurrent(m_keys.isEmpty() ? -1 : qMin(m_current, int(m_keys.size()) - 1));
}

void KeyListCursor::dropAll()
{
    m_keys.clear();
    m_index.clear();
    m_current = -1;
}
