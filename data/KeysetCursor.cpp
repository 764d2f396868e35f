/*
 * Walks a sorted query by the sort values of its rows, with no list of keys in memory. The current
 * row is kept as key, sort values and, where known, index; beside it a window of up to 64
 * consecutive rows answers for row numbers without a read. When the archive changes, forget()
 * discards the count and places, and settle() looks the current row up again before the next step
 * or question about its place. The plain steps, such as first() and next(), do the work; the move
 * functions wrap them and return nullopt where a request cannot be met.
 */
#include "KeysetCursor.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int kWindow = 64;
} // namespace

KeysetCursor::KeysetCursor(KeysetQuery query, Hooks hooks)
    : m_query(std::move(query)), m_hooks(std::move(hooks))
{
}

// Passes a failure to the owner's hook and tells the caller to give up; without an error it does
// nothing.
bool KeysetCursor::failedRead(DbError err, const QSqlError& failure)
{
    if (err == DbError::None) return false;
    if (m_hooks.failed) m_hooks.failed(failure, err);
    return true;
}

QVector<KeysetCursor::Row> KeysetCursor::read(KeysetQuery::Direction direction,
                                              const KeysetQuery::SortValues* from, qint64 skip, int limit)
{
    // The rows come in the direction of the walk, so a backward read starts with the highest. The
    // row at from is itself left out, and a failure gives an empty list.
    QVector<Row> rows;
    QSqlError failure;
    const DbError err = m_query.walk(
        m_hooks.db(), direction, from, skip, limit,
        [&](const QSqlQuery& q) {
            if (m_hooks.keep) m_hooks.keep(q);
            Row row;
            row.sort = m_query.sortValues(q);
            // The last sort value is the row's key, which also tells rows with otherwise equal
            // values apart.
            row.key = row.sort.constLast().toLongLong();
            rows.append(row);
        },
        &failure);
    if (failedRead(err, failure)) return {};
    return rows;
}

void KeysetCursor::setRow(const Row& row, int index)
{
    m_state = State::OnRow;
    m_key = row.key;
    m_sort = row.sort;
    m_index = index;
    m_checkPlace = false;
    m_standIn = StandIn::None;
    m_movedFrom.reset();
}

void KeysetCursor::settle()
{
    // The mark is cleared before the reads, so one change of the archive leads to one check,
    // however many callers ask.
    if (!std::exchange(m_checkPlace, false) || !onRow()) return;
    DbError err = DbError::None;
    QSqlError failure;
    KeysetQuery::SortValues now;
    const bool found = m_query.findKey(
        m_hooks.db(), m_key,
        [&](const QSqlQuery& q) {
            if (m_hooks.keep) m_hooks.keep(q);
            now = m_query.sortValues(q);
        },
        &err, &failure);
    if (failedRead(err, failure)) return;
    if (found) {
        if (now == m_sort) return;
        // Moved in the order: current where it is now; the moves go on from where the user saw it.
        if (!m_movedFrom) m_movedFrom = m_sort;
        m_sort = now;
        m_index = -1;
        return;
    }
    // Gone from the set: the row that followed it takes its place, else the one before it.
    const KeysetQuery::SortValues from = m_movedFrom.value_or(m_sort);
    StandIn standIn = StandIn::Next;
    QVector<Row> rows = read(KeysetQuery::Direction::Forward, &from, 0, 1);
    if (rows.isEmpty()) {
        standIn = StandIn::Previous;
        rows = read(KeysetQuery::Direction::Backward, &from, 0, 1);
    }
    if (rows.isEmpty()) {
        m_count = 0;
        m_state = State::BeforeFirst;
    } else {
        setRow(rows.constFirst(), -1);
        m_standIn = standIn;
    }
    // Another row is current: the set is shown again, by the move under way or once the event is done.
    m_forgotten = true;
    m_hooks.queueReset();
}

std::optional<bool> KeysetCursor::stepFromPlaceLeft(KeysetQuery::Direction direction)
{
    const bool forward = direction == KeysetQuery::Direction::Forward;
    // If B of A, B, C is gone, C is already current as Next: a step forward just shows C, while a
    // step back reads on from C and finds A.
    if (m_standIn == (forward ? StandIn::Next : StandIn::Previous)) {
        m_standIn = StandIn::None; // the row that took the gone one's place, shown now
        return true;
    }
    if (!m_movedFrom) return std::nullopt;
    // Two rows are read because one of them may be the moved row itself, now next to its old
    // place; the other is then the true neighbour.
    for (const Row& row : read(direction, &*m_movedFrom, 0, 2)) {
        if (row.key == m_key) continue;
        setRow(row, -1);
        return true;
    }
    m_state = forward ? State::AfterLast : State::BeforeFirst;
    return false;
}

void KeysetCursor::setWindow(int start, const QVector<Row>& rows)
{
    // The rows must be consecutive and in ascending order, as the others find a row at its number
    // less start.
    m_windowStart = start;
    m_window = rows;
}

void KeysetCursor::clearWindow()
{
    m_window.clear();
}

qint64 KeysetCursor::count()
{
    // A count below 0 is not known. A failed count returns 0 but is not kept, so the next call
    // asks again.
    if (m_count < 0) {
        DbError err = DbError::None;
        QSqlError failure;
        const qint64 n = m_query.count(m_hooks.db(), &err, &failure);
        if (failedRead(err, failure)) return 0;
        m_count = n;
    }
    return m_count;
}

int KeysetCursor::index()
{
    // Done first, as the check may put another row in this one's place or make its index unknown.
    settle();
    switch (m_state) {
    case State::BeforeFirst:
        return -1;
    case State::AfterLast:
        return int(count());
    case State::OnRow:
        break;
    }
    if (m_index < 0) {
        DbError err = DbError::None;
        QSqlError failure;
        // Indexes start at 0, so the number of rows sorted before this one is its index.
        const qint64 before = m_query.countBefore(m_hooks.db(), m_sort, &err, &failure);
        if (failedRead(err, failure)) return 0;
        m_index = int(before);
    }
    return m_index;
}

qint64 KeysetCursor::keyAt(int row)
{
    if (row < 0) return 0;
    // Within the window no query runs; a key of 0 stands for no row throughout.
    if (row >= m_windowStart && row < m_windowStart + m_window.size())
        return m_window.at(row - m_windowStart).key;
    // A page is read: one look whether the count and places still hold.
    followArchive();
    settle();
    if (row >= count()) return 0;
    // A page around the row, read from the nearest place whose sort values are known.
    const int start = std::max(0, row - kWindow / 4);
    const int end = int(std::min<qint64>(start + kWindow, m_count));
    struct Plan
    {
        KeysetQuery::Direction direction;
        const KeysetQuery::SortValues* from;
        qint64 skip;
    };
    // Each plan is one way to reach the page, and skip is the number of rows it must pass over
    // first. From the two ends of the set that is start rows forward or count less end rows
    // backward.
    QList<Plan> plans{{KeysetQuery::Direction::Forward, nullptr, start},
                      {KeysetQuery::Direction::Backward, nullptr, m_count - end}};
    // A known row helps when it lies outside the page. For a page from 484 to 548 of 1000 rows, a
    // window ending at 463 needs a skip of 20, against 484 from the first row and 452 from the
    // last.
    const auto anchor = [&](int at, const KeysetQuery::SortValues* sort) {
        if (at < start) plans.append({KeysetQuery::Direction::Forward, sort, start - at - 1});
        if (at >= end) plans.append({KeysetQuery::Direction::Backward, sort, at - end});
    };
    if (!m_window.isEmpty()) {
        anchor(m_windowStart, &m_window.constFirst().sort);
        anchor(m_windowStart + int(m_window.size()) - 1, &m_window.constLast().sort);
    }
    if (onRow() && m_index >= 0) anchor(m_index, &m_sort);
    const Plan best = *std::min_element(plans.cbegin(), plans.cend(),
                                        [](const Plan& a, const Plan& b) { return a.skip < b.skip; });
    QVector<Row> rows = read(best.direction, best.from, best.skip, end - start);
    // A backward walk brings the page last row first; the window needs it ascending.
    if (best.direction == KeysetQuery::Direction::Backward) std::reverse(rows.begin(), rows.end());
    if (rows.isEmpty()) return 0;
    // A backward read that comes back short lacks rows at the beginning, so its start is counted
    // down from end.
    setWindow(best.direction == KeysetQuery::Direction::Backward ? end - int(rows.size()) : start, rows);
    // Fewer rows than expected may have come, so the row is looked for once more within the new
    // window.
    return row >= m_windowStart && row < m_windowStart + m_window.size()
               ? m_window.at(row - m_windowStart).key
               : 0;
}

int KeysetCursor::indexOf(qint64 key)
{
    for (int i = 0; i < m_window.size(); ++i)
        if (m_window.at(i).key == key) return m_windowStart + i;
    DbError err = DbError::None;
    QSqlError failure;
    KeysetQuery::SortValues sort;
    const bool found = m_query.findKey(
        m_hooks.db(), key, [&](const QSqlQuery& q) { sort = m_query.sortValues(q); }, &err, &failure);
    if (failedRead(err, failure) || !found) return -1;
    // Reached when the window does not hold the key: its place is the count of rows sorted before
    // it, and -1 stands for a key not found.
    const qint64 before = m_query.countBefore(m_hooks.db(), sort, &err, &failure);
    return failedRead(err, failure) ? -1 : int(before);
}

bool KeysetCursor::first()
{
    const QVector<Row> rows = read(KeysetQuery::Direction::Forward, nullptr, 0, kWindow);
    if (rows.isEmpty()) {
        m_count = 0;
        m_state = State::BeforeFirst;
        return false;
    }
    // A short first page is the whole set.
    if (rows.size() < kWindow) m_count = rows.size();
    setWindow(0, rows);
    setRow(rows.constFirst(), 0);
    return true;
}

bool KeysetCursor::last()
{
    QVector<Row> rows = read(KeysetQuery::Direction::Backward, nullptr, 0, kWindow);
    if (rows.isEmpty()) {
        m_count = 0;
        m_state = State::BeforeFirst;
        return false;
    }
    const Row lastRow = rows.constFirst();
    std::reverse(rows.begin(), rows.end());
    if (rows.size() < kWindow) m_count = rows.size();
    // With 1000 rows counted, the last 64 form a window from 936 and the current row is 999.
    // Without a count the places are unknown, so the window is emptied rather than misnumbered,
    // and index() works the place out if asked.
    if (m_count >= 0) {
        setWindow(int(m_count) - int(rows.size()), rows);
        setRow(lastRow, int(m_count) - 1);
    } else {
        clearWindow();
        setRow(lastRow, -1);
    }
    return true;
}

bool KeysetCursor::next()
{
    // The step must start from a checked row: after a change of the archive it may have moved or
    // gone.
    settle();
    if (m_state == State::BeforeFirst) return first();
    if (m_state == State::AfterLast) return false;
    // A value here means that the step is already decided; nullopt leaves it to the window or a
    // read.
    if (const std::optional<bool> step = stepFromPlaceLeft(KeysetQuery::Direction::Forward)) return *step;
    if (m_index >= 0 && m_index + 1 >= m_windowStart && m_index + 1 < m_windowStart + m_window.size()) {
        setRow(m_window.at(m_index + 1 - m_windowStart), m_index + 1);
        return true;
    }
    const QVector<Row> rows = read(KeysetQuery::Direction::Forward, &m_sort, 0, 1);
    if (rows.isEmpty()) {
        // Nothing follows, so a known place gives the count without a query: a last row at index
        // 41 means 42 rows.
        if (m_index >= 0) m_count = m_index + 1;
        m_state = State::AfterLast;
        return false;
    }
    setRow(rows.constFirst(), m_index >= 0 ? m_index + 1 : -1);
    return true;
}

bool KeysetCursor::previous()
{
    settle();
    if (m_state == State::AfterLast) return last();
    if (m_state == State::BeforeFirst) return false;
    if (const std::optional<bool> step = stepFromPlaceLeft(KeysetQuery::Direction::Backward)) return *step;
    if (m_index > 0 && m_index - 1 >= m_windowStart && m_index - 1 < m_windowStart + m_window.size()) {
        setRow(m_window.at(m_index - 1 - m_windowStart), m_index - 1);
        return true;
    }
    const QVector<Row> rows = read(KeysetQuery::Direction::Backward, &m_sort, 0, 1);
    if (rows.isEmpty()) {
        m_state = State::BeforeFirst;
        return false;
    }
    // A row found before index 0 shows that the index no longer holds, so the place becomes
    // unknown.
    setRow(rows.constFirst(), m_index > 0 ? m_index - 1 : -1);
    return true;
}

bool KeysetCursor::at(int row)
{
    // keyAt() must run before the window is used below: it loads the page that holds the row, and
    // 0 means that it could not.
    if (row < 0 || row >= count() || keyAt(row) == 0) return false;
    setRow(m_window.at(row - m_windowStart), row);
    return true;
}

bool KeysetCursor::find(qint64 key)
{
    // The row shown: whether it is still where it was.
    const bool shownRow = onRow() && key == m_key;
    // The check may make a neighbour current, which is why the key is compared again further down.
    if (shownRow) settle();
    // Read again even when the window holds it: the row may have left the set since.
    DbError err = DbError::None;
    QSqlError failure;
    Row row;
    const bool found = m_query.findKey(
        m_hooks.db(), key,
        [&](const QSqlQuery& q) {
            if (m_hooks.keep) m_hooks.keep(q);
            row.sort = m_query.sortValues(q);
            row.key = key;
        },
        &err, &failure);
    if (failedRead(err, failure)) return false;
    if (!found) {
        // The row shown has left the set: the row that took its place, as Successivo shows it.
        if (!shownRow) return false;
        // Still current though not found: no check was due, or the row went between the two reads.
        // Asking for the check makes settle() find its neighbour.
        if (onRow() && key == m_key) {
            m_checkPlace = true;
            settle();
        }
        // The neighbour is shown by this very move, so the next step must go past it.
        m_standIn = StandIn::None;
        return onRow();
    }
    // The window's place counts only with equal sort values; otherwise the row has moved since the
    // window was read and its index stays unknown.
    int index = -1;
    for (int i = 0; i < m_window.size(); ++i)
        if (m_window.at(i).key == key && m_window.at(i).sort == row.sort) index = m_windowStart + i;
    // The row shown found again where it moved to: the moves still go on from where the user saw it.
    const std::optional<KeysetQuery::SortValues> movedFrom =
        onRow() && key == m_key && row.sort == m_sort ? m_movedFrom : std::nullopt;
    setRow(row, index);
    // Put back after setRow(), which clears it.
    m_movedFrom = movedFrom;
    return true;
}

bool KeysetCursor::findLast(const QString& field, const QVariant& value)
{
    DbError err = DbError::None;
    QSqlError failure;
    Row row;
    const bool found = m_query.findLast(
        m_hooks.db(), field, value,
        [&](const QSqlQuery& q) {
            if (m_hooks.keep) m_hooks.keep(q);
            row.sort = m_query.sortValues(q);
            row.key = row.sort.constLast().toLongLong();
        },
        &err, &failure);
    if (failedRead(err, failure) || !found) return false;
    // The row is known by its values alone; its index is counted when someone asks for it.
    setRow(row, -1);
    return true;
}

void KeysetCursor::toBeforeFirst()
{
    m_state = State::BeforeFirst;
}

void KeysetCursor::toAfterLast()
{
    m_state = State::AfterLast;
}

bool KeysetCursor::sortOfKey(qint64 key, KeysetQuery::SortValues* sort)
{
    DbError err = DbError::None;
    QSqlError failure;
    const bool found = m_query.readSortValues(m_hooks.db(), key, sort, &err, &failure);
    return !failedRead(err, failure) && found;
}

void KeysetCursor::inserted(qint64 key)
{
    Row row{key, {}};
    sortOfKey(key, &row.sort);
    // A known count is carried on without a query, but the window goes, as the new row may shift
    // the numbers in it.
    if (m_count >= 0) ++m_count;
    clearWindow();
    setRow(row, -1);
}

void KeysetCursor::changed()
{
    m_movedFrom.reset(); // stored by this user: the moves go on from where it is now
    KeysetQuery::SortValues sort;
    // Equal sort values mean an unmoved row, so its index and the window still hold.
    if (!onRow() || !sortOfKey(m_key, &sort) || sort == m_sort) return;
    // The row has moved in the order: its place and the window are read again when asked.
    m_sort = sort;
    m_index = -1;
    clearWindow();
}

bool KeysetCursor::removed()
{
    // The index may be kept if the row has not moved: delete row 5 and the next row becomes 5, or,
    // if 5 was the last, the one before it becomes current as 4. For a moved row the index does
    // not belong to the place the search starts from.
    const int at = m_movedFrom ? -1 : m_index;
    const KeysetQuery::SortValues from = m_movedFrom.value_or(m_sort);
    if (m_count > 0) --m_count;
    clearWindow();
    QVector<Row> rows = read(KeysetQuery::Direction::Forward, &from, 0, 1);
    if (!rows.isEmpty()) {
        setRow(rows.constFirst(), at);
        return true;
    }
    rows = read(KeysetQuery::Direction::Backward, &from, 0, 1);
    if (!rows.isEmpty()) {
        setRow(rows.constFirst(), at > 0 ? at - 1 : -1);
        return true;
    }
    m_count = 0;
    m_state = State::BeforeFirst;
    return false;
}

void KeysetCursor::forget()
{
    // Key and sort values stay, as settle() needs them to find the row again or, if it is gone,
    // its neighbours.
    m_count = -1;
    if (onRow()) {
        m_index = -1;
        m_checkPlace = true;
    }
    clearWindow();
    m_forgotten = true;
}

bool KeysetCursor::followArchive()
{
    if (!m_hooks.archiveChanged || !m_hooks.archiveChanged()) return false;
    forget();
    return true;
}

bool KeysetCursor::takeForgotten()
{
    // Reading the mark clears it, so each change is reported to one caller.
    return std::exchange(m_forgotten, false);
}

bool KeysetCursor::forEach(const std::function<void(const QSqlQuery&)>& visit, bool fromCurrent)
{
    // Each page goes on from the sort values of the last row read, so no rows are skipped over by
    // number and the whole set is never held at once.
    constexpr int kPage = 256;
    KeysetQuery::SortValues from;
    bool started = false;
    qint64 printed = 0; // the current row, visited first, where it is now
    if (fromCurrent) settle();
    if (fromCurrent && onRow()) {
        DbError err = DbError::None;
        QSqlError failure;
        m_query.findKey(m_hooks.db(), m_key, visit, &err, &failure);
        if (failedRead(err, failure)) return false;
        // A row that moved: the rows after the place where the user saw it, itself not again.
        from = m_movedFrom.value_or(m_sort);
        if (m_movedFrom) printed = m_key;
        started = true;
    }
    for (;;) {
        int rows = 0;
        QSqlError failure;
        const DbError err = m_query.walk(
            m_hooks.db(), KeysetQuery::Direction::Forward, started ? &from : nullptr, 0, kPage,
            [&](const QSqlQuery& q) {
                // Recorded for the row left out as well, so that the next page starts after it.
                from = m_query.sortValues(q);
                if (printed == 0 || from.constLast().toLongLong() != printed) visit(q);
                // Counts the row left out too; otherwise a full page of 256 would look like 255
                // and end the walk early.
                ++rows;
            },
            &failure);
        if (failedRead(err, failure)) return false;
        // A short page is the last. A set of exactly 256 rows takes a second, empty page to end.
        if (rows < kPage) return true;
        started = true;
    }
}

void KeysetCursor::dropAll()
{
    // A count of 0, not -1: the set is known to be empty, so count() runs no query.
    m_count = 0;
    m_state = State::BeforeFirst;
    m_checkPlace = false;
    m_standIn = StandIn::None;
    m_movedFrom.reset();
    clearWindow();
}

std::optional<bool> KeysetCursor::moveFirst()
{
    if (isEmpty()) return std::nullopt;
    return first();
}

std::optional<bool> KeysetCursor::moveLast()
{
    if (isEmpty()) return std::nullopt;
    return last();
}

std::optional<bool> KeysetCursor::moveNext()
{
    if (isEmpty() || m_state == State::AfterLast) return std::nullopt;
    // Running past the last row is a move as well: the cursor then stands after it and the answer
    // is true.
    if (!next()) toAfterLast();
    return true;
}

std::optional<bool> KeysetCursor::movePrevious()
{
    if (isEmpty() || m_state == State::BeforeFirst) return std::nullopt;
    if (!previous()) toBeforeFirst();
    return true;
}

std::optional<bool> KeysetCursor::moveTo(int row)
{
    // The numbers -1 and count() are the places before the first and after the last row; those two
    // need no row to be read.
    if (isEmpty() || row < -1 || row > count()) return std::nullopt;
    if (row == -1)
        toBeforeFirst();
    else if (row == count())
        toAfterLast();
    else if (!at(row))
        return std::nullopt;
    return true;
}

std::optional<bool> KeysetCursor::moveToKey(qint64 key)
{
    if (!find(key)) return std::nullopt;
    return true;
}

std::optional<bool> KeysetCursor::moveToLast(const QString& field, const QVariant& stored)
{
    if (!findLast(field, stored)) return std::nullopt;
    return true;
}

const QVariantList* KeysetCursor::rowAt(int row)
{
    const qint64 rowKey = keyAt(row);
    // keyAt() may have noticed a change of the archive while reading its page; the owner is then
    // asked to show the set again.
    if (takeForgotten()) m_hooks.queueReset();
    if (rowKey == 0) return nullptr;
    const QVariantList* data = m_hooks.cached(rowKey);
    return data ? data : fetchRow(rowKey);
}

const QVariantList* KeysetCursor::fetchRow(qint64 key)
{
    if (!m_hooks.fetch({key})) return nullptr;
    return m_hooks.cached(key);
}

bool KeysetCursor::forEachRow(const std::function<void(const QVariantList&)>& visit, bool fromCurrent)
{
    // The values are made from the query's current record, so a long walk does not go through the
    // row cache.
    return forEach([&](const QSqlQuery& q) { visit(m_hooks.rowOf(q)); }, fromCurrent);
}

void KeysetCursor::stored(qint64 key, bool added)
{
    if (added)
        inserted(key);
    else
        changed();
}

std::optional<int> KeysetCursor::shownRow()
{
    // A row whose place nobody asked for is shown nowhere yet.
    if (!onRow()) return std::nullopt;
    // index() may check the row first and so answer for the one that took its place.
    return index();
}
