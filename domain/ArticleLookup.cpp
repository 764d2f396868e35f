#include "ArticleLookup.h"

#include "SqlLike.h"

namespace {

const QString kArticles = QStringLiteral("tblArticoli");
const QString kKey = QStringLiteral("IDArticolo");
const QString kBarCode = QStringLiteral("sBarCode");

// The fields the searches may name; nothing else reaches the statements' text.
bool searchable(const QString& field)
{
    return field == kKey || field == QLatin1String("sCodInterno") || field == QLatin1String("sDescrizione") ||
           field == kBarCode;
}

// The article of the first card whose bar code is the text, else of the lowest code beginning with it;
// Null when none.
QVariant barCodeArticle(const QSqlDatabase& db, const QString& text)
{
    const QVariant whole =
        sqlScalar(db,
                  QStringLiteral("SELECT IDArticolo FROM tblMagazzino WHERE ") + sqlTextEquals(kBarCode) +
                      QStringLiteral(" ORDER BY IDMagArticolo LIMIT 1"),
                  {text});
    if (!whole.isNull()) return whole;
    return sqlScalar(db,
                     QStringLiteral("SELECT IDArticolo FROM tblMagazzino WHERE ") +
                         sqlLikeCondition(kBarCode) +
                         QStringLiteral(" ORDER BY sBarCode, IDMagArticolo LIMIT 1"),
                     {sqlLikePrefix(text)});
}

} // namespace

ArticleLookup::Result ArticleLookup::find(const QSqlDatabase& db, const QString& field, const QVariant& value,
                                          bool whole)
{
    const QString text = value.toString().trimmed();
    if (!searchable(field) || text.isEmpty()) return {};
    Result r;
    if (whole) {
        r.condition = field + QStringLiteral(" = ?");
        r.values = {value};
    } else if (field != kBarCode) {
        r.condition = sqlLikeCondition(field);
        r.values = {sqlLikePrefix(text)};
    } else {
        const QVariant article = barCodeArticle(db, text);
        if (article.isNull()) return {Outcome::None, {}, {}};
        r.condition = kKey + QStringLiteral(" = ?");
        r.values = {article};
    }
    const QVariant any = sqlScalar(db,
                                   QStringLiteral("SELECT IDArticolo FROM ") + kArticles +
                                       QStringLiteral(" WHERE ") + r.condition + QStringLiteral(" LIMIT 1"),
                                   r.values);
    if (any.isNull()) return {Outcome::None, {}, {}};
    r.outcome = Outcome::Found;
    return r;
}

QString ArticleLookup::listStatement(const QString& condition)
{
    QString sql = QStringLiteral("SELECT * FROM ") + kArticles;
    if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
    return sql;
}

QString ArticleLookup::listOrder()
{
    return QStringLiteral("sCodInterno");
}
