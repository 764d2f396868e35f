/*
 * Works out the net and gross sale prices of the three lists on the articles' stock cards and
 * writes them in one transaction. fnUpdatePrices first loads the articles with their VAT rates,
 * then takes them one by one: it reads the cards, has fnComputeListPrice work out each list, and
 * writes once the reading is finished. Any error or cancellation returns before the commit.
 */
#include "PriceUpdate.h"

#include "FieldValue.h"

#include <QSqlRecord>

namespace {

const Decimal kHundred = Decimal::fromInt(100);

// Builds a list's column name: ("curPrzIVAInclusa", 2, "E") gives "curPrzIVAInclusa2E", and
// without a tail ("dRicListino", 2) gives "dRicListino2".
QString numbered(const char* stem, int n, const char* tail = "")
{
    return QString::fromLatin1(stem) + QString::number(n) + QString::fromLatin1(tail);
}

// Turns a markup stored as a double into a Decimal, so that the price arithmetic is done in one
// type. Null stays null, because an empty markup has its own branch later.
QVariant decimalOrNull(FieldType type, const QVariant& stored)
{
    const QVariant v = fieldFromStorage(type, stored);
    if (v.isNull()) return {};
    if (type == FieldType::Double) return QVariant::fromValue(Decimal::fromDouble(v.toDouble()));
    return v;
}

} // namespace

// At 22% VAT, a gross of 122 gives a net of 122 × 100 / 122 = 100. From a purchase price of 10
// with a markup of 50, net is 10 × 150 / 100 = 15 and gross 15 × 122 / 100 = 18.30. On false the
// prices that failed are set to 0, so the caller must test the result before using them.
bool fnComputeListPrice(PriceBase base, const QVariant& purchase, Decimal rate, ListPrice& price)
{
    const auto decimal = [](const QVariant& v) { return v.isNull() ? Decimal() : v.value<Decimal>(); };
    if (base == PriceBase::Gross) {
        const Decimal gross = decimal(price.gross);
        const std::optional<Decimal> net = Decimal::checkedMulDiv(gross, kHundred, kHundred + rate);
        price.net = net.value_or(Decimal());
        price.newGross = gross;
        return net.has_value();
    }
    const Decimal cost = decimal(purchase);
    const std::optional<Decimal> net =
        price.markup.isNull() ? cost
                              : Decimal::checkedMulDiv(cost, kHundred + decimal(price.markup), kHundred);
    // Starts from the net as already rounded, so the two stored prices agree. A net out of range
    // passes its empty result on.
    const std::optional<Decimal> gross =
        net ? Decimal::checkedMulDiv(*net, kHundred + rate, kHundred, 2) : net;
    price.net = net.value_or(Decimal());
    price.newGross = gross.value_or(Decimal());
    return gross.has_value();
}

DbError fnUpdatePrices(const QSqlDatabase& db, PriceBase base, const std::function<void(int)>& progress,
                       const std::atomic_bool* cancel, qint64* tooLarge)
{
    Transaction work(db);
    if (!work.ok()) return work.error();
    DbError err = DbError::None;
    // The LEFT JOIN keeps articles without a VAT rate; they get rate 0 below.
    QSqlQuery articles =
        sqlExec(work.db(),
                QStringLiteral("SELECT a.IDArticolo, v.dAliquota AS nAliq FROM tblArticoli a "
                               "LEFT JOIN tblAliquoteIVA v ON v.IDAliquota = a.IDAliquota "
                               "ORDER BY a.IDArticolo"),
                {}, &err);
    if (err != DbError::None) return err;
    // Held in memory so that the query is finished before the updates start, and so that the total
    // is known for the percentage.
    QList<QPair<qint64, Decimal>> rates;
    while (articles.next())
        rates.append(
            {articles.value(0).toLongLong(),
             articles.value(1).isNull() ? Decimal() : Decimal::fromDouble(articles.value(1).toDouble())});
    articles.finish();

    // The column order is a contract with the loop below: key in 0, purchase price in 1, then
    // gross and markup in pairs at 2 and 3, 4 and 5, 6 and 7. The update takes net and gross for
    // lists 1 to 3, then the key, seven values in all.
    QString select = QStringLiteral("SELECT IDMagArticolo, curPrzAcquistoE");
    QString update = QStringLiteral("UPDATE tblMagazzino SET ");
    for (int n = 1; n <= 3; ++n) {
        select += QStringLiteral(", ") + numbered("curPrzIVAInclusa", n, "E") + QStringLiteral(", ") +
                  numbered("dRicListino", n);
        update += (n > 1 ? QStringLiteral(", ") : QString()) + numbered("curPrzIVAEsclusa", n, "E") +
                  QStringLiteral(" = ?, ") + numbered("curPrzIVAInclusa", n, "E") + QStringLiteral(" = ?");
    }
    select += QStringLiteral(" FROM tblMagazzino WHERE IDArticolo = ? ORDER BY IDMagArticolo");
    update += QStringLiteral(" WHERE IDMagArticolo = ?");

    for (qsizetype i = 0; i < rates.size(); ++i) {
        // Gives the same code as other failures, so a caller has to look at its own flag to
        // recognise a cancellation.
        if (cancel && cancel->load()) return DbError::Other;
        const auto [article, rate] = rates[i];
        QSqlQuery cards = sqlExec(work.db(), select, {article}, &err);
        if (err != DbError::None) return err;
        // Collected first, so that tblMagazzino is not updated while the query on it is still
        // being read.
        QList<QVariantList> writes;
        while (cards.next()) {
            const QVariant purchase = decimalOrNull(FieldType::Currency, cards.value(1));
            QVariantList values;
            for (int n = 0; n < 3; ++n) {
                ListPrice price{decimalOrNull(FieldType::Currency, cards.value(2 + 2 * n)),
                                decimalOrNull(FieldType::Double, cards.value(3 + 2 * n)),
                                {},
                                {}};
                if (!fnComputeListPrice(base, purchase, rate, price)) {
                    if (tooLarge) *tooLarge = cards.value(0).toLongLong();
                    return DbError::RuleRefused;
                }
                values << price.net.raw();
                // From the gross price the gross stays as it was, empty included.
                values << (base == PriceBase::Gross ? cards.value(2 + 2 * n)
                                                    : QVariant(price.newGross.raw()));
            }
            // Last, to match the WHERE placeholder at the end of the update.
            values << cards.value(0);
            writes << values;
        }
        cards.finish();
        for (const QVariantList& values : writes) {
            err = sqlExecCached(work.db(), update, values);
            if (err != DbError::None) return err;
        }
        // With three articles it reports 33, 66 and 100. With none the loop does not run, so there
        // is no division by zero and no report.
        if (progress) progress(int((i + 1) * 100 / rates.size()));
    }
    return work.commit() ? DbError::None : work.error();
}
