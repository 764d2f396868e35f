/*
 * Reads an article's stock card in one query into plain figures, which can then be used without
 * the archive. read() fills the arrays from numbered columns, warehouse or list n at index n − 1,
 * and situation() applies the same shift. A failed query gives nullopt.
 */
#include "ArticleStock.h"

#include "FieldValue.h"

#include <QSqlError>

namespace {

// An empty quantity or price of the card counts as 0; a quantity as its field keeps it.
Decimal quantityOf(const QVariant& stored)
{
    return fnStoredReal(stored, 3);
}

} // namespace

Decimal ArticleStock::situation(int n) const
{
    // n is 1 to 3; at() throws for other values, 0 included, as it wraps to a huge index. With 10
    // available, 4 committed and 6 ordered the result is 12.
    const size_t i = size_t(n - 1);
    return disp.at(i) - imp.at(i) + ord.at(i);
}

std::optional<ArticleStock> ArticleStock::read(const QSqlDatabase& db, qint64 article, DbError* error,
                                               QString* errorText)
{
    DbError err = DbError::None;
    QSqlQuery card = sqlExec(
        db, QStringLiteral("SELECT * FROM tblMagazzino WHERE IDArticolo = ? ORDER BY IDMagArticolo LIMIT 1"),
        {article}, &err);
    if (error) *error = err;
    if (err != DbError::None) {
        if (errorText) *errorText = card.lastError().text();
        return std::nullopt;
    }
    ArticleStock s;
    // A missing card is no error: *error is None and the figures stay at zero.
    if (!card.next()) return s;
    s.barCode = card.value(QStringLiteral("sBarCode")).toString();
    for (int n = 1; n <= 3; ++n) {
        const QString i = QString::number(n);
        s.disp[n - 1] = quantityOf(card.value(QStringLiteral("iQtaDisp") + i));
        s.imp[n - 1] = quantityOf(card.value(QStringLiteral("iQtaImp") + i));
        s.ord[n - 1] = quantityOf(card.value(QStringLiteral("iQtaOrd") + i));
        s.listPrice[n - 1] = fnStoredAmount(card.value(QStringLiteral("curPrzIVAEsclusa%1E").arg(n)));
    }
    s.purchasePrice = fnStoredAmount(card.value(QStringLiteral("curPrzAcquistoE")));
    return s;
}
