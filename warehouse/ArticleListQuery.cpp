/*
 * Builds the SELECT of the article list from a filter, adding a condition for each criterion that
 * is set and its value to a list bound by position. The ordering column is returned apart from the
 * statement, so the caller has to append it.
 */
#include "ArticleListQuery.h"

#include "SqlLike.h"

ArticleListQuery fnArticleListQuery(const ArticleFilter& f)
{
    ArticleListQuery q;
    // The left join keeps articles that have no card; their bar code is null.
    q.sql = QStringLiteral("SELECT tblArticoli.*, tblMagazzino.sBarCode AS sBarCode FROM tblArticoli "
                           "LEFT JOIN tblMagazzino ON tblMagazzino.IDArticolo = tblArticoli.IDArticolo");
    bool first = true;
    const auto where = [&](const QString& condition) {
        q.sql += (first ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condition;
        first = false;
    };
    // Adds condition and value together, which keeps placeholders and values in step. A filter
    // with idAliquota 2 and idClasse 5 gives "WHERE tblArticoli.IDAliquota = ? AND
    // tblArticoli.IDClasse = ?" with the values 2, 5.
    const auto add = [&](const QString& condition, const QVariant& value) {
        where(condition);
        q.values << value;
    };
    // Qualified: the card has an internal code of its own.
    if (!f.codInterno.isEmpty())
        where(sqlPrefixCondition(QStringLiteral("tblArticoli"), QStringLiteral("tblArticoli.sCodInterno"),
                                 f.codInterno, &q.values));
    if (f.idAliquota != 0) add(QStringLiteral("tblArticoli.IDAliquota = ?"), f.idAliquota);
    if (f.idPromozione != 0) add(QStringLiteral("tblArticoli.IDPromozione = ?"), f.idPromozione);
    if (f.idClasse != 0) add(QStringLiteral("tblArticoli.IDClasse = ?"), f.idClasse);
    if (f.idGruppo != 0) add(QStringLiteral("tblArticoli.IDGruppo = ?"), f.idGruppo);
    switch (f.sort) {
    case ArticleFilter::Sort::Codice:
        q.orderBy = QStringLiteral("tblArticoli.IDArticolo");
        break;
    case ArticleFilter::Sort::Descrizione:
        q.orderBy = QStringLiteral("tblArticoli.sDescrizione");
        break;
    case ArticleFilter::Sort::CodiceInterno:
        q.orderBy = QStringLiteral("tblArticoli.sCodInterno");
        break;
    case ArticleFilter::Sort::BarCode:
        q.orderBy = QStringLiteral("tblMagazzino.sBarCode");
        break;
    }
    return q;
}
