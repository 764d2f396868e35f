// Where a data source read by keyset stands: its current row by key and sort values, the place of that
// row and the count of rows (each worked out only when first asked, then kept up to date by the moves),
// and a window of keys around the rows last shown.
#pragma once

#include "KeysetQuery.h"
#include "RowCursor.h"

#include <QVector>
#include <functional>

class KeysetCursor : public RowCursor
{
public:
    enum class State { BeforeFirst, OnRow, AfterLast };

    // The archive changed (hooks.archiveChanged): the count and the places kept may be out of date.
    KeysetCursor(KeysetQuery query, Hooks hooks);

    const KeysetQuery& query() const { return m_query; }
    State state() const { return m_state; }
    bool onRow() const override { return m_state == State::OnRow; }
    qint64 key() const override { return onRow() ? m_key : 0; }
    // True once the set is known to hold no row.
    bool isEmpty() const { return m_count == 0; }

    qint64 count() override;
    // index() needs no counting query.
    bool indexKnown() const
    {
        return m_state == State::BeforeFirst || (onRow() ? m_index >= 0 : m_count >= 0);
    }
    // The place of the current row: -1 before the first, count() after the last.
    int index();
    // The key of the row at place row; 0 when there is none.
    qint64 keyAt(int row);
    // The place of the row with that key; -1 when it is not one of the rows.
    int indexOf(qint64 key) override;

    // Each makes a row current and answers true, or answers false and leaves the cursor where it was
    // (first and last on an empty set mark it empty).
    bool first();
    bool last();
    bool next();
    bool previous();
    bool at(int row);
    bool find(qint64 key);
    bool findLast(const QString& field, const QVariant& value);
    void toBeforeFirst();
    void toAfterLast();

    // Others wrote to the archive: the count, the place of the current row and the window are read
    // again when next asked, and whether the current row is still where it was. A row that moved in
    // the order stays current where it is now, while Successivo and Precedente go on from where it
    // was; a row that left the set gives its place to the row that followed it (the one before it when
    // it was the last), which Successivo (Precedente) then shows.
    void forget();
    // Looks whether the archive changed (forget() when it did); true when it did.
    bool followArchive() override;
    // Whether forget() ran since the last call: the rows shown may no longer be the set's.
    bool takeForgotten();
    // Visits every row of the set as the archive holds it now, in order (fromCurrent: from the current
    // row, or where it stood, to the last); false when a read failed.
    bool forEach(const std::function<void(const QSqlQuery&)>& visit, bool fromCurrent = false);

    // The source's own changes: a new row stored and made current; the current row stored with new
    // values; the current row deleted (the next row, else the previous one, becomes current: false when
    // none is left); every row dropped after a failed read.
    void inserted(qint64 key);
    void changed();
    bool removed();
    void dropAll() override;

    // As a data source's cursor.
    bool readsByKeyset() const override { return true; }
    int currentIndex() override { return isEmpty() ? -1 : index(); }
    bool placeKnown() override { return isEmpty() || indexKnown(); }
    bool isBOF() override { return isEmpty() || m_state == State::BeforeFirst; }
    bool isEOF() override { return isEmpty() || m_state == State::AfterLast; }
    std::optional<bool> moveFirst() override;
    std::optional<bool> moveLast() override;
    std::optional<bool> moveNext() override;
    std::optional<bool> movePrevious() override;
    std::optional<bool> moveTo(int row) override;
    std::optional<bool> moveToKey(qint64 key) override;
    std::optional<bool> moveToLast(const QString& field, const QVariant& stored) override;
    bool takeReset() override { return takeForgotten(); }
    void shown() override { m_standIn = StandIn::None; }
    const QVariantList* rowAt(int row) override;
    const QVariantList* fetchRow(qint64 key) override;
    bool forEachRow(const std::function<void(const QVariantList&)>& visit, bool fromCurrent) override;
    void beforeOwnWrite() override { followArchive(); }
    void stored(qint64 key, bool added) override;
    void deleted() override { removed(); }
    std::optional<int> shownRow() override;

private:
    struct Row
    {
        qint64 key = 0;
        KeysetQuery::SortValues sort;
    };
    // Reads up to limit rows from from (nullptr: an end) and skip; keeps each; their keys and places.
    QVector<Row> read(KeysetQuery::Direction direction, const KeysetQuery::SortValues* from, qint64 skip,
                      int limit);
    bool failedRead(DbError err, const QSqlError& failure);
    void setRow(const Row& row, int index);
    // The window holds rows [start, start + rows.size()) in order.
    void setWindow(int start, const QVector<Row>& rows);
    void clearWindow();
    // The sort values of the row with that key, read from the table whatever the filter.
    bool sortOfKey(qint64 key, KeysetQuery::SortValues* sort);
    // After forget(): whether the current row is still where it was (see forget()).
    void settle();
    // A move in direction from a current row that left its place (see forget()): true onto a row, false
    // past the end; nullopt when the row is where it was.
    std::optional<bool> stepFromPlaceLeft(KeysetQuery::Direction direction);
    // The current row stands in for a row that left the set: the one that followed it (Next) or, when
    // none did, the one before it (Previous).
    enum class StandIn { None, Next, Previous };

    KeysetQuery m_query;
    Hooks m_hooks;
    State m_state = State::BeforeFirst;
    qint64 m_key = 0;
    KeysetQuery::SortValues m_sort;
    int m_index = -1;    // -1: not known yet
    qint64 m_count = -1; // -1: not known yet
    int m_windowStart = 0;
    QVector<Row> m_window;
    bool m_forgotten = false;
    bool m_checkPlace = false; // forget() ran while on a row
    StandIn m_standIn = StandIn::None;
    std::optional<KeysetQuery::SortValues> m_movedFrom; // where the current row was before it moved
};
