/*
 * Adds up the three warehouse fields of a stock card, once as an SQL expression and once from a
 * record already read, and accumulates the value of the cards passed to add().
 */
#include "StockValuation.h"

#include "FieldValue.h"

#include <QVariant>

namespace {
QString numbered(const char* stem, int n, const char* tail = "")
{
    return QString::fromLatin1(stem) + QString::number(n) + QString::fromLatin1(tail);
}
} // namespace

QString fnAvailableStockSql(const QString& table)
{
    QStringList terms;
    for (int n = 1; n <= 3; ++n)
        terms << QStringLiteral("COALESCE(%1.%2, 0)").arg(table, numbered("iQtaDisp", n));
    return terms.join(QStringLiteral(" + "));
}

StockCardValue StockCardValue::fromCard(const QSqlRecord& card)
{
    StockCardValue v;
    for (int n = 1; n <= 3; ++n) {
        v.available += fnStoredReal(card.value(numbered("iQtaDisp", n)));
        // Field names count from 1 and the array from 0: n = 2 puts curPrzIVAEsclusa2E into
        // list[1].
        v.list[n - 1] = fnStoredAmount(card.value(numbered("curPrzIVAEsclusa", n, "E")));
    }
    v.purchase = fnStoredAmount(card.value(QStringLiteral("curPrzAcquistoE")));
    return v;
}

bool ValuationTotals::add(const StockCardValue& card)
{
    // A negative stock is left out like a zero one, so it cannot lower the totals.
    if (card.available <= Decimal()) return false;
    purchase += card.available * card.purchase;
    list1 += card.available * card.list[0];
    list2 += card.available * card.list[1];
    list3 += card.available * card.list[2];
    return true;
}
