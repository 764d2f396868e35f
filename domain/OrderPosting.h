// The posting of a final order into stock: a customer order releases the committed quantity of its rows,
// a supplier order moves the ordered quantity into the available stock and logs the arrival. An order is
// posted once: the mark that says so is set by a conditional update in the same unit of work.
#pragma once

#include "Archive.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// A final order not yet posted.
struct OpenOrder
{
    qint64 id = 0;
    int type = 0;
    qint64 number = 0;
    QDate date;
    qint64 party = 0;
    // type name + " n. " + number + " del " + date: the list's text, and the stock log's after "Carico ".
    QString text;
};

// The final, unposted orders of the types that can be posted, by date, then key; nullopt when the
// archive could not be read.
std::optional<QList<OpenOrder>> fnOpenOrders(const QSqlDatabase& db);

enum class OrderPostingResult {
    Posted,
    AlreadyPosted, // another user posted it first, or it is no longer a final order: nothing written
    Failed,        // nothing written; engineErrorText() says why
};

// Posts the order in one unit of work; itemText is the order's text in the list. progress is told after
// each row (done, total).
OrderPostingResult fnPostOrder(const QSqlDatabase& db, qint64 orderId, const QString& itemText,
                               const std::function<void(int, int)>& progress = {});
