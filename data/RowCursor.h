// How a data source walks its set: which row is current, its place, the count of rows and the moves,
// with the rows themselves read into the source's row cache. Two readers: KeyListCursor holds the keys
// read in query order when the set was bound; KeysetCursor reads along an index that serves the order.
// A move answers nullopt when it is refused (nothing changed, nothing to show), else whether it moved;
// takeReset() then tells whether every row may differ (the set is shown again).
#pragma once

#include "Archive.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

class RowCursor
{
public:
    // What a cursor asks of its data source.
    struct Hooks
    {
        std::function<QSqlDatabase()> db;
        // Every row a cursor reads itself passes here (the source keeps its values).
        std::function<void(const QSqlQuery&)> keep;
        // A read failed.
        std::function<void(const QSqlError&, DbError)> failed;
        // The archive was written since the last call (one cheap look).
        std::function<bool()> archiveChanged;
        // Reads the rows of keys into the row cache; false when the read failed.
        std::function<bool(const QVector<qint64>& keys)> fetch;
        // A row of the cache; nullptr when it is not there.
        std::function<const QVariantList*(qint64 key)> cached;
        // The values of the row a query stands on, by the source's columns.
        std::function<QVariantList(const QSqlQuery&)> rowOf;
        // The rows of the cache are out of date.
        std::function<void()> forgetRows;
        // The set to be shown again once the current event is done (views may be painting).
        std::function<void()> queueReset;
    };

    virtual ~RowCursor() = default;

    virtual bool readsByKeyset() const = 0;
    virtual qint64 count() = 0;
    // -1 before the first row, count() after the last; -1 on an empty set.
    virtual int currentIndex() = 0;
    // currentIndex() needs no counting query.
    virtual bool placeKnown() = 0;
    virtual bool isBOF() = 0;
    virtual bool isEOF() = 0;
    virtual bool onRow() const = 0;
    // The key of the current row; 0 when there is none.
    virtual qint64 key() const = 0;
    // The place of the row with that key; -1 when it is not one of the rows.
    virtual int indexOf(qint64 key) = 0;

    virtual std::optional<bool> moveFirst() = 0;
    virtual std::optional<bool> moveLast() = 0;
    virtual std::optional<bool> moveNext() = 0;
    virtual std::optional<bool> movePrevious() = 0;
    // row may be -1 (before the first) and count() (after the last).
    virtual std::optional<bool> moveTo(int row) = 0;
    virtual std::optional<bool> moveToKey(qint64 key) = 0;
    // The last row whose field holds stored (in storage form).
    virtual std::optional<bool> moveToLast(const QString& field, const QVariant& stored) = 0;
    // Whether the set is to be shown again now, after the last move, print or write.
    virtual bool takeReset() = 0;
    // The set was shown again.
    virtual void shown() {}

    // The row at place row, read when not in the cache; nullptr when there is none.
    virtual const QVariantList* rowAt(int row) = 0;
    // The row with that key, not in the cache: read; nullptr when it is gone or the read failed.
    virtual const QVariantList* fetchRow(qint64 key) = 0;
    // Visits every row of the set in order (fromCurrent: from the current row to the last); false when
    // a read failed.
    virtual bool forEachRow(const std::function<void(const QVariantList&)>& visit, bool fromCurrent) = 0;
    // Before a move, a page or a print: takes in others' writes; true when the archive changed.
    virtual bool followArchive() = 0;

    // The source's own writes. Before one: what others wrote is taken in. After: a new row stored and
    // made current, or the current row stored with new values; the current row deleted (the next row
    // takes its place). dropAll(): every row dropped after a failed read.
    virtual void beforeOwnWrite() {}
    virtual void stored(qint64 key, bool added) = 0;
    virtual void deleted() = 0;
    virtual void dropAll() = 0;
    // The place of the current row to show as changed; nullopt when it is shown nowhere yet.
    virtual std::optional<int> shownRow() = 0;
};
