/*
 * Applies one change to a list of articles inside a single transaction. Each public function
 * prepares its statement and values once, then passes eachArticle a small function that does the
 * work for one article id. Warehouse and list numbers are checked before they become part of a
 * column name, and so before a transaction is opened.
 */
#include "ArticleBulkOperations.h"

#include "FieldValue.h"
#include "ListPrice.h"

namespace {

// The numbered columns of the card, for warehouses and lists 1 to 3 only.
QString numbered(const char* stem, int n, const char* tail = "")
{
    // For list 2, "curPrzIVAEsclusa" with the tail "E" gives curPrzIVAEsclusa2E. The result goes
    // into the statement's text, since a column name cannot be bound as a value, so n must have
    // passed validNumber.
    return QString::fromLatin1(stem) + QString::number(n) + QString::fromLatin1(tail);
}

bool validNumber(int n)
{
    return n >= 1 && n <= 3;
}

// Runs work over every article in one unit of work; the first failure undoes everything.
DbError eachArticle(const QSqlDatabase& db, const QList<qint64>& articles, const BulkProgress& progress,
                    const std::function<DbError(const QSqlDatabase&, qint64)>& work)
{
    Transaction tx(db);
    if (!tx.ok()) return tx.error();
    int done = 0;
    for (qint64 id : articles) {
        const DbError err = work(tx.db(), id);
        // Leaving before the commit is what undoes the articles already done.
        if (err != DbError::None) return err;
        // Reported before the commit: even a count equal to the total does not yet mean that the
        // changes are stored.
        if (progress) progress(++done, static_cast<int>(articles.size()));
    }
    return tx.commit() ? DbError::None : tx.error();
}

} // namespace

DbError fnAssociaPromozione(const QSqlDatabase& db, const QList<qint64>& articles, qint64 idPromozione,
                            const BulkProgress& progress)
{
    return eachArticle(db, articles, progress, [idPromozione](const QSqlDatabase& d, qint64 id) {
        return sqlExecCached(d,
                             QStringLiteral("UPDATE tblArticoli SET IDPromozione = ? WHERE IDArticolo = ?"),
                             {idPromozione, id});
    });
}

DbError fnCambiaPosizione(const QSqlDatabase& db, const QList<qint64>& articles, int warehouse,
                          const QString& position, const BulkProgress& progress)
{
    if (!validNumber(warehouse)) return DbError::FieldNotFound;
    const QString sql = QStringLiteral("UPDATE tblMagazzino SET %1 = ? WHERE IDArticolo = ?")
                            .arg(numbered("sPosizione", warehouse));
    // An empty position is stored as NULL, not as an empty text.
    const QVariant value = position.isEmpty() ? QVariant() : QVariant(position);
    return eachArticle(db, articles, progress, [&](const QSqlDatabase& d, qint64 id) {
        return sqlExecCached(d, sql, {value, id});
    });
}

DbError fnAggiornaListino(const QSqlDatabase& db, const QList<qint64>& articles, int list, double markup,
                          const BulkProgress& progress)
{
    if (!validNumber(list)) return DbError::FieldNotFound;
    const QString update =
        QStringLiteral("UPDATE tblMagazzino SET %1 = ?, %2 = ?, %3 = ? WHERE IDMagArticolo = ?")
            .arg(numbered("dRicListino", list), numbered("curPrzIVAEsclusa", list, "E"),
                 numbered("curPrzIVAInclusa", list, "E"));
    // A markup beyond the range of amounts counts as none.
    const Decimal percent = Decimal::fromVariant(markup).value_or(Decimal());
    return eachArticle(db, articles, progress, [&](const QSqlDatabase& d, qint64 id) {
        // The first card, its purchase price and the article's VAT rate, read inside the unit of work.
        DbError err = DbError::None;
        // The LEFT JOIN keeps the card of an article without a VAT rate, whose rate then arrives
        // as NULL and counts as 0 below. The order by key makes "first" the card with the lowest
        // IDMagArticolo.
        QSqlQuery q =
            sqlExec(d,
                    QStringLiteral("SELECT tblMagazzino.IDMagArticolo, tblMagazzino.curPrzAcquistoE, "
                                   "tblAliquoteIVA.dAliquota FROM tblMagazzino "
                                   "JOIN tblArticoli ON tblArticoli.IDArticolo = tblMagazzino.IDArticolo "
                                   "LEFT JOIN tblAliquoteIVA ON tblAliquoteIVA.IDAliquota = "
                                   "tblArticoli.IDAliquota WHERE tblMagazzino.IDArticolo = ? "
                                   "ORDER BY tblMagazzino.IDMagArticolo LIMIT 1"),
                    {id}, &err);
        // Checked before the row is looked for, because a failed query has no row either and would
        // pass for an article without a card.
        if (err != DbError::None) return err;
        if (!q.next()) return DbError::None; // no card: nothing to reprice
        const qint64 card = q.value(0).toLongLong();
        const Decimal purchase = fnStoredAmount(q.value(1));
        const Decimal rate =
            q.value(2).isNull() ? Decimal() : Decimal::fromVariant(q.value(2).toDouble()).value_or(Decimal());
        // Ends the read before the update writes to the same table.
        q.finish();
        // The repricing keeps the price with VAT to 5 decimals, as the article editor does.
        const ListPrice price = listPrice(purchase, percent, rate, Decimal::kScale);
        // Addressed by the card's key rather than by the article, so the article's other cards
        // keep their prices.
        return sqlExecCached(d, update, {markup, price.net.raw(), price.gross.raw(), card});
    });
}
