/*
 * Recomputes the net and gross prices of the three lists on the stock cards, article by article,
 * inside one Transaction that is committed only after the last article. The article keys and their
 * VAT rates are loaded first; then each article's cards are read, the new values worked out in
 * memory and written back. An early return skips the commit, so a cancel, a database error or a
 * price out of range leaves the table as it was.
 */
#include "PriceUpdate.h"

#include "FieldValue.h"
#include "ListPrice.h"

#include <QSqlRecord>

namespace {

// The upgrade rounds the price with VAT it works out from the purchase price to the cent; the article
// editor keeps 5 decimals there.
constexpr int kGrossDecimals = 2;

QString numbered(const char* stem, int n, const char* tail = "")
{
    return QString::fromLatin1(stem) + QString::number(n) + QString::fromLatin1(tail);
}

// A stored amount or percentage as a number; an empty one counts as 0.
Decimal number(FieldType type, const QVariant& stored)
{
    return type == FieldType::Percent ? fnStoredReal(stored) : fnStoredAmount(stored);
}

} // namespace

DbError fnUpdatePrices(const QSqlDatabase& db, PriceBase base, const std::function<void(int)>& progress,
                       const std::atomic_bool* cancel, qint64* tooLarge)
{
    Transaction work(db);
    if (!work.ok()) return work.error();
    DbError err = DbError::None;
    // The LEFT JOIN keeps articles that have no VAT rate; their empty rate counts as 0.
    QSqlQuery articles =
        sqlExec(work.db(),
                QStringLiteral("SELECT a.IDArticolo, v.dAliquota AS nAliq FROM tblArticoli a "
                               "LEFT JOIN tblAliquoteIVA v ON v.IDAliquota = a.IDAliquota "
                               "ORDER BY a.IDArticolo"),
                {}, &err);
    if (err != DbError::None) return err;
    QList<QPair<qint64, Decimal>> rates;
    while (articles.next())
        rates.append({articles.value(0).toLongLong(), fnStoredReal(articles.value(1))});
    articles.finish();

    QString select = QStringLiteral("SELECT IDMagArticolo, curPrzAcquistoE");
    QString update = QStringLiteral("UPDATE tblMagazzino SET ");
    // The column order is shared with the card loop below: key at 0, purchase price at 1, then
    // gross and markup in pairs, so list 3 (n = 2 there) reads columns 6 and 7. The UPDATE takes
    // net and gross for each list, then the key: seven values in all.
    for (int n = 1; n <= 3; ++n) {
        select += QStringLiteral(", ") + numbered("curPrzIVAInclusa", n, "E") + QStringLiteral(", ") +
                  numbered("dRicListino", n);
        update += (n > 1 ? QStringLiteral(", ") : QString()) + numbered("curPrzIVAEsclusa", n, "E") +
                  QStringLiteral(" = ?, ") + numbered("curPrzIVAInclusa", n, "E") + QStringLiteral(" = ?");
    }
    select += QStringLiteral(" FROM tblMagazzino WHERE IDArticolo = ? ORDER BY IDMagArticolo");
    update += QStringLiteral(" WHERE IDMagArticolo = ?");

    for (qsizetype i = 0; i < rates.size(); ++i) {
        if (cancel && cancel->load()) return DbError::Other;
        const auto [article, rate] = rates[i];
        QSqlQuery cards = sqlExec(work.db(), select, {article}, &err);
        if (err != DbError::None) return err;
        // Writes wait until the card query is finished, so no row changes while the cursor is
        // still walking the same table.
        QList<QVariantList> writes;
        while (cards.next()) {
            const Decimal purchase = number(FieldType::Currency, cards.value(1));
            QVariantList values;
            for (int n = 0; n < 3; ++n) {
                const QVariant gross = cards.value(2 + 2 * n);
                bool inRange = true;
                if (base == PriceBase::Gross) {
                    // The price with VAT stays as it was, empty included.
                    values << netOfGross(number(FieldType::Currency, gross), rate, &inRange).raw() << gross;
                } else {
                    const ListPrice price = listPrice(
                        purchase, number(FieldType::Percent, cards.value(3 + 2 * n)), rate, kGrossDecimals);
                    inRange = price.inRange;
                    values << price.net.raw() << price.gross.raw();
                }
                // Checked list by list, because inRange starts afresh for each; a single price out
                // of range ends the whole run.
                if (!inRange) {
                    if (tooLarge) *tooLarge = cards.value(0).toLongLong();
                    return DbError::RuleRefused;
                }
            }
            values << cards.value(0);
            writes << values;
        }
        cards.finish();
        for (const QVariantList& values : writes) {
            err = sqlExecCached(work.db(), update, values);
            if (err != DbError::None) return err;
        }
        // Integer percentage: 3 articles give 33, 66 and 100. The 100 arrives before the commit,
        // so it does not yet mean success.
        if (progress) progress(int((i + 1) * 100 / rates.size()));
    }
    return work.commit() ? DbError::None : work.error();
}
