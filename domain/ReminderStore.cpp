/*
 * Reads a user's due reminders and writes back the changes made to them. Both kinds of change go
 * through eachInOneUnit, which runs one UPDATE per item in a single Transaction and commits after
 * the last, so the first error leaves none of them applied.
 */
#include "ReminderStore.h"

#include "ItemTime.h"
#include "RecordAccess.h"

#include <functional>

namespace {

// Runs one statement per item in a single unit of work on the archive.
DbError eachInOneUnit(int count, const std::function<DbError(QSqlDatabase&, int)>& step)
{
    Transaction tx(Archive::archive());
    if (!tx.ok()) return tx.error();
    for (int i = 0; i < count; ++i)
        if (const DbError err = step(tx.db(), i); err != DbError::None) return err;
    return tx.commit() ? DbError::None : tx.error();
}

} // namespace

std::optional<QList<DueItem>> ReminderStore::due(qint64 userId, const QDate& today, DbError* error)
{
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(
        Archive::archive(),
        QStringLiteral("SELECT IDScadenza, sOra, dtData, sDescrizione, sNote, dtDataAvviso FROM tblScadenze "
                       "WHERE dtDataAvviso <= ? AND IDUtente = ? AND "
                       "COALESCE(bFatto, 0) = 0 ORDER BY sOra, sDescrizione"),
        {fnSQLDate(today), userId}, &err);
    QList<DueItem> items;
    while (err == DbError::None && q.next()) {
        DueItem item;
        item.id = q.value(0).toLongLong();
        item.time = q.value(1).toString();
        // Only the first ten characters, yyyy-MM-dd, are parsed, so a time stored after the date
        // is ignored; text that is no such date gives an invalid QDate.
        item.day = QDate::fromString(q.value(2).toString().left(10), Qt::ISODate);
        item.description = q.value(3).toString();
        item.notes = q.value(4).toString();
        item.warningDate = QDate::fromString(q.value(5).toString().left(10), Qt::ISODate);
        items.append(item);
    }
    // next() returns false both at the end of the rows and on a failure; without this check a list
    // cut short would pass as complete.
    if (err == DbError::None && q.lastError().isValid()) err = Archive::classify(q.lastError());
    if (error) *error = err;
    if (err != DbError::None) return std::nullopt;
    return items;
}

DbError ReminderStore::markDone(const QList<qint64>& ids, qint64 userId)
{
    return eachInOneUnit(int(ids.size()), [&](QSqlDatabase& db, int i) {
        DbError err = DbError::None;
        sqlExec(db, QStringLiteral("UPDATE tblScadenze SET bFatto = 1 WHERE IDScadenza = ? AND IDUtente = ?"),
                {ids.at(i), userId}, &err);
        return err;
    });
}

DbError ReminderStore::postpone(const QList<DueItem>& items, qint64 userId)
{
    return eachInOneUnit(int(items.size()), [&](QSqlDatabase& db, int i) {
        const DueItem& item = items.at(i);
        DbError err = DbError::None;
        // The new time is counted from the item as listed, not from the stored row, so repeating
        // the call with the same list does not add another thirty minutes. Only sOra is written;
        // the day and the warning date stay.
        sqlExec(db, QStringLiteral("UPDATE tblScadenze SET sOra = ? WHERE IDScadenza = ? AND IDUtente = ?"),
                {ItemTime::readOrMidnight(item.time).thirtyMinutesLater().text(), item.id, userId}, &err);
        return err;
    });
}
