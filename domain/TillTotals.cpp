/*
 * Lets the engine count and sum the rows of a period in one query, so the caller gets all three
 * figures from the same read or nullopt.
 */
#include "TillTotals.h"

#include "FieldValue.h"

std::optional<TillTotals> fnTillTotals(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                       DbError* error)
{
    // SQLite sums integers exactly; the money columns hold 1/100000 euro units.
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(db,
                          QStringLiteral("SELECT COUNT(*), SUM(curImportoDareE), SUM(curImportoAvereE) "
                                         "FROM tblMovCassa WHERE dtData >= ? AND dtData <= ?"),
                          {from.toString(Qt::ISODate), to.toString(Qt::ISODate)}, &err);
    if (error) *error = err;
    // A period without rows still yields one result row, with count 0 and both sums NULL.
    if (err != DbError::None || !q.next()) return std::nullopt;
    TillTotals t;
    t.rows = q.value(0).toInt();
    t.dare = fnStoredAmount(q.value(1));
    t.avere = fnStoredAmount(q.value(2));
    return t;
}
