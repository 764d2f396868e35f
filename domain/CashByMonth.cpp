/*
 * Adds up one year's till movements by month in a single pass over the rows, keeping exact sums
 * and turning them into whole euros at the end.
 */
#include "CashByMonth.h"

#include "Decimal.h"
#include "FieldValue.h"

#include <QDate>

std::optional<CashByMonth> fnCashByMonth(const QSqlDatabase& db, int year, DbError* error)
{
    // The year as a range of dates, so that the date column's index serves it on every engine.
    DbError err = DbError::None;
    QSqlQuery q =
        sqlExec(db,
                QStringLiteral("SELECT dtData, curImportoDareE, curImportoAvereE FROM tblMovCassa "
                               "WHERE dtData >= ? AND dtData < ? ORDER BY dtData"),
                {QDate(year, 1, 1).toString(Qt::ISODate), QDate(year + 1, 1, 1).toString(Qt::ISODate)}, &err);
    if (error) *error = err;
    if (err != DbError::None) return std::nullopt;
    std::array<Decimal, 12> income{}, expense{};
    while (q.next()) {
        // The first ten characters are the date, whether or not a time follows; a row whose date
        // does not read is left out.
        const QDate day = QDate::fromString(q.value(0).toString().left(10), Qt::ISODate);
        if (!day.isValid()) continue;
        // An empty amount counts as 0.
        expense[day.month() - 1] += fnStoredAmount(q.value(1));
        income[day.month() - 1] += fnStoredAmount(q.value(2));
    }
    CashByMonth out;
    for (int m = 0; m < 12; ++m) {
        // Rounded after adding, not row by row: two amounts of 0.40 make 0.80 and so 1, not 0.
        // After rounded(0) the division by kOne drops nothing.
        out.income[m] = income[m].rounded(0).raw() / Decimal::kOne;
        out.expense[m] = expense[m].rounded(0).raw() / Decimal::kOne;
    }
    return out;
}
