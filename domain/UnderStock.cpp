/*
 * Finds stock cards that stand below their minimum, or would after a document row is taken out.
 * The catalogue search filters in SQL and then decides again on rounded figures, while the
 * document search runs one query per row and compares only here. Both use the same stock
 * expression, card order and rounding, and both append to the caller's vector without clearing it.
 */
#include "UnderStock.h"

#include "FieldValue.h"
#include "StockValuation.h"

#include <QSqlQuery>

namespace {

// Written for the alias m: a query that uses this or kCardOrder must name tblMagazzino m.
const QString kAvailable = fnAvailableStockSql(QStringLiteral("m"));
const QString kCardOrder =
    QStringLiteral(" ORDER BY m.IDArticolo, m.IDSubTipo1, m.IDSubTipo2, m.IDMagArticolo");

Decimal quantity(const QVariant& v)
{
    // One rounding for sums and thresholds: a sum read as 0.30000000000000004 equals a minimum of
    // 0.3 and is not under it.
    return fnStoredReal(v, 3);
}

} // namespace

bool UnderStock::catalogue(std::vector<UnderStockRow>& rows, DbError* error)
{
    DbError err = DbError::None;
    // A single arg() call fills both places marked %1, the selected figure and the condition.
    QSqlQuery q =
        sqlExec(Archive::archive(),
                QStringLiteral("SELECT a.IDArticolo, a.sCodInterno, a.sDescrizione, %1 AS nDisp, "
                               "COALESCE(m.iScortaMinima, 0), COALESCE(m.iScortaAllarme, 0) "
                               "FROM tblMagazzino m INNER JOIN tblArticoli a ON a.IDArticolo = m.IDArticolo "
                               "WHERE COALESCE(m.iScortaMinima, 0) > %1")
                        .arg(kAvailable) +
                    kCardOrder,
                {}, &err);
    if (err != DbError::None) {
        if (error) *error = err;
        return false;
    }
    while (q.next()) {
        const Decimal available = quantity(q.value(3)), minimum = quantity(q.value(4)),
                      alarm = quantity(q.value(5));
        // The engine's sum of REAL values may carry a binary tail: the rounded figures decide.
        if (!(minimum > available)) continue;
        UnderStockRow row;
        row.IDArticolo = q.value(0).toLongLong();
        row.sCodice = q.value(1).toString();
        row.sDescrizione = q.value(2).toString();
        // With 7 available, minimum 10 and alarm 5 the row is listed with situation 2 and no
        // alarm; with 3 available the situation is -2 and alarm is set.
        row.situation = available - alarm;
        row.alarm = alarm > available;
        rows.push_back(row);
    }
    if (error) *error = DbError::None;
    return true;
}

bool UnderStock::documentRows(const std::vector<DocRow>& riga, std::vector<UnderStockRow>& rows,
                              DbError* error)
{
    const QSqlDatabase db = Archive::archive();
    for (const DocRow& r : riga) {
        const Decimal q = r.iQuantita.rounded(0);
        DbError err = DbError::None;
        QSqlQuery cards =
            sqlExec(db,
                    QStringLiteral("SELECT %1, COALESCE(m.iScortaMinima, 0), COALESCE(m.iScortaAllarme, 0) "
                                   "FROM tblMagazzino m WHERE m.IDArticolo = ?")
                            .arg(kAvailable) +
                        kCardOrder,
                    {r.IDArticolo}, &err);
        if (err != DbError::None) {
            if (error) *error = err;
            return false;
        }
        // Each card of the article is judged separately, so one document row can give several
        // results, or none when the article has no card.
        while (cards.next()) {
            const Decimal left = quantity(cards.value(0)) - q, minimum = quantity(cards.value(1)),
                          alarm = quantity(cards.value(2));
            if (!(minimum > left)) continue;
            UnderStockRow row;
            row.sItemKey = r.sItemKey;
            row.IDArticolo = r.IDArticolo;
            row.sCodice = QString::number(r.IDArticolo);
            row.sDescrizione = r.sDescrizione;
            row.situation = left - alarm;
            row.alarm = alarm > left;
            rows.push_back(row);
        }
    }
    if (error) *error = DbError::None;
    return true;
}
