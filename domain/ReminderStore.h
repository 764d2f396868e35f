// The reminders' side of the diary table: the logged user's due items (warning date come, not done)
// and the changes the reminder window makes, each restricted to that user's rows.
#pragma once

#include "Archive.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

struct DueItem
{
    qint64 id = 0;
    QString time; // as stored; the reminders read "hh.mm" and "hh:mm"
    QDate day;
    QDate warningDate;
    QString description;
    QString notes;
};

class ReminderStore
{
public:
    // The user's items whose warning date is today or earlier and that are not done, by time and
    // description; nullopt (with *error) when they could not be read.
    static std::optional<QList<DueItem>> due(qint64 userId, const QDate& today, DbError* error = nullptr);
    // Marks the items done, in one unit of work.
    static DbError markDone(const QList<qint64>& ids, qint64 userId);
    // Moves each item thirty minutes later than its listed time, stored as "hh.mm", in one unit of work.
    static DbError postpone(const QList<DueItem>& items, qint64 userId);
};
