/*
 * Lists the final orders still to be posted and posts one of them into stock. Both functions
 * choose by the same conditions: a type marked orderPosting in kDocTypes, final and not yet marked
 * in bStornato. fnPostOrder() sets that mark, reads the order's type, date and rows, and sends one
 * or two movements per row to StockService according to the type's stock effect. Mark and
 * movements share a transaction, so a failure takes the mark back as well.
 */
#include "OrderPosting.h"

#include "Decimal.h"
#include "DocumentTitle.h"
#include "DocumentTypes.h"
#include "FieldValue.h"
#include "LanguageTable.h"
#include "StockService.h"

namespace {

// The ids of the types whose orders are posted, as the IN list's placeholders and values.
QString postableTypes(QVariantList* values)
{
    // Appends to values and leaves what is there, so values already in the list must belong to
    // placeholders standing before the IN list.
    QStringList marks;
    for (const DocTypeTraits& t : kDocTypes)
        if (t.orderPosting) {
            marks << QStringLiteral("?");
            *values << t.id;
        }
    return marks.join(QStringLiteral(", "));
}

} // namespace

std::optional<QList<OpenOrder>> fnOpenOrders(const QSqlDatabase& db)
{
    QVariantList values;
    const QString types = postableTypes(&values);
    // Flags read NULL-safe: an empty flag is false.
    DbError err = DbError::None;
    // The left join keeps an order whose type has no row in tblTipoDocFiscali; its description is
    // then empty.
    QSqlQuery q =
        sqlExec(db,
                QStringLiteral("SELECT d.IDDocFiscale, d.IDTipoDocFiscale, d.lNumero, d.dtData, "
                               "d.IDIntestatario, t.sDescrizione FROM tblDocumentiFiscali d "
                               "LEFT JOIN tblTipoDocFiscali t ON t.IDTipoDocFiscale = d.IDTipoDocFiscale "
                               "WHERE d.IDTipoDocFiscale IN (%1) AND COALESCE(d.bDefinitivo, 0) <> 0 "
                               "AND COALESCE(d.bStornato, 0) = 0 ORDER BY d.dtData, d.IDDocFiscale")
                    .arg(types),
                values, &err);
    if (err != DbError::None) return std::nullopt;
    QList<OpenOrder> out;
    while (q.next()) {
        OpenOrder o;
        o.id = q.value(0).toLongLong();
        o.type = q.value(1).toInt();
        o.number = q.value(2).toLongLong();
        // The first ten characters are the date part; a time after them is dropped. Text that is
        // no ISO date gives an invalid QDate.
        o.date = QDate::fromString(q.value(3).toString().left(10), Qt::ISODate);
        o.party = q.value(4).toLongLong();
        o.text = fnDocumentTitle(q.value(5).toString(), o.number, o.date);
        out << o;
    }
    return out;
}

OrderPostingResult fnPostOrder(const QSqlDatabase& db, qint64 orderId, const QString& itemText,
                               const std::function<void(int, int)>& progress)
{
    Transaction tx(db);
    if (!tx.ok()) return OrderPostingResult::Failed;
    // The mark first: of two users posting one order, the second changes no row and stops here.
    QVariantList values{orderId};
    // orderId is already in the list, because its placeholder comes first in the statement; the
    // type ids follow it.
    const QString types = postableTypes(&values);
    DbError err = DbError::None;
    QSqlQuery mark =
        sqlExec(tx.db(),
                QStringLiteral("UPDATE tblDocumentiFiscali SET bStornato = 1 WHERE IDDocFiscale = ? "
                               "AND IDTipoDocFiscale IN (%1) AND COALESCE(bDefinitivo, 0) <> 0 "
                               "AND COALESCE(bStornato, 0) = 0")
                    .arg(types),
                values, &err);
    if (err != DbError::None) return OrderPostingResult::Failed;
    // No row changed also when the order has been deleted or is no longer final since the list was
    // read, as the update repeats the list's conditions.
    if (mark.numRowsAffected() != 1) return OrderPostingResult::AlreadyPosted;

    QSqlQuery head = sqlExec(tx.db(),
                             QStringLiteral("SELECT IDTipoDocFiscale, dtData FROM tblDocumentiFiscali "
                                            "WHERE IDDocFiscale = ?"),
                             {orderId}, &err);
    if (err != DbError::None || !head.next()) return OrderPostingResult::Failed;
    // The type comes from the archive inside the transaction, not from the list the user saw, and
    // decides below which stock column moves.
    const DocTypeTraits& type = docType(head.value(0).toInt());
    const QDate date = QDate::fromString(head.value(1).toString().left(10), Qt::ISODate);
    head.finish();

    QSqlQuery rows = sqlExec(tx.db(),
                             QStringLiteral("SELECT IDArticolo, IDMagazzino, iQuantita FROM tblRighe "
                                            "WHERE IDDocFiscale = ? ORDER BY IDRiga"),
                             {orderId}, &err);
    if (err != DbError::None) return OrderPostingResult::Failed;
    struct Row
    {
        qint64 article;
        int warehouse;
        Decimal quantity;
    };
    // The rows are copied and the query finished before StockService starts writing on the same
    // connection.
    QList<Row> list;
    while (rows.next())
        list << Row{rows.value(0).toLongLong(), rows.value(1).toInt(), fnStoredReal(rows.value(2))};
    rows.finish();

    int done = 0;
    for (const Row& r : list) {
        StockMovement m;
        m.IDArticolo = r.article;
        m.iMagazzino = r.warehouse;
        // Both kinds of order first take the row's quantity off a column; just the column differs.
        // No log is set on this movement, so the arrival below is the one that carries a log
        // entry.
        m.change = StockChange::Take;
        m.quantity = r.quantity;
        if (type.stock == StockEffect::CommittedUp) {
            // A customer order releases what it committed, never below 0.
            m.column = StockColumn::Committed;
            if (!StockService::post(tx.db(), m).ok()) return OrderPostingResult::Failed;
        } else if (type.stock == StockEffect::OrderedUp) {
            // A supplier order: what was ordered arrives, the whole quantity also when less was ordered.
            m.column = StockColumn::Ordered;
            if (!StockService::post(tx.db(), m).ok()) return OrderPostingResult::Failed;
            // The arrival uses the row's quantity, not what the first movement could take off:
            // with 10 ordered and a row of 12, 12 become available.
            StockMovement in;
            in.IDArticolo = r.article;
            in.iMagazzino = r.warehouse;
            in.column = StockColumn::Available;
            in.change = StockChange::Add;
            in.quantity = r.quantity;
            // Logged under the order's own date, not today's, with the quantity as incoming and
            // zero as outgoing.
            in.log = StockLogEntry{date, r.quantity, Decimal(),
                                   lng(Lng::CaricoScarico::Carico) + QLatin1Char(' ') + itemText};
            if (!StockService::post(tx.db(), in).ok()) return OrderPostingResult::Failed;
        }
        // Called before the commit, so a report of 5 of 5 does not yet mean that the order is
        // posted; the return value tells that.
        if (progress) progress(++done, static_cast<int>(list.size()));
    }
    return tx.commit() ? OrderPostingResult::Posted : OrderPostingResult::Failed;
}
