#include "ArticleLookup.h"

#include "SqlLike.h"

namespace {

const QString kArticles = QStringLiteral("tblArticoli");
const QString kKey = QStringLiteral("IDArticolo");
const QString kBarCode = QStringLiteral("sBarCode");
// Up to this many articles whose description begins with the text typed, the list names their keys.
constexpr int kListedKeys = 1000;

// The fields the searches may name; nothing else reaches the statements' text.
bool searchable(const QString& field)
{
    return field == kKey || field == QLatin1String("sCodInterno") || field == QLatin1String("sDescrizione") ||
           field == kBarCode;
}

// The article of the first card whose bar code is the text, else of the lowest code beginning with it
// (ignoring case, then by card); Null when none. Each runs on the index of bar codes, one seek at a time.
QVariant barCodeArticle(const QSqlDatabase& db, const QString& text)
{
    const QString select = QStringLiteral("SELECT IDMagArticolo, IDArticolo FROM tblMagazzino WHERE ");
    // Equal codes: the lowest card of every seek.
    qint64 lowestCard = 0;
    QVariant article;
    for (const TextSeek& seek : sqlEqualsSeeks(QStringLiteral("tblMagazzino"), kBarCode, text)) {
        QSqlQuery q = sqlExec(
            db,
            select + (seek.condition.isEmpty() ? QString() : seek.condition + QStringLiteral(" AND ")) +
                sqlTextEquals(kBarCode) + QStringLiteral(" ORDER BY IDMagArticolo LIMIT 1"),
            seek.values + QVariantList{text});
        if (q.next() && (article.isNull() || q.value(0).toLongLong() < lowestCard)) {
            lowestCard = q.value(0).toLongLong();
            article = q.value(1);
        }
    }
    if (!article.isNull()) return article;
    const QString order =
        sqlOrderBy(QStringLiteral("tblMagazzino"), QStringLiteral("sBarCode, IDMagArticolo"));
    for (const TextSeek& seek : sqlPrefixSeeks(QStringLiteral("tblMagazzino"), kBarCode, text)) {
        QSqlQuery q = sqlExec(
            db,
            select + (seek.condition.isEmpty() ? QString() : seek.condition + QStringLiteral(" AND ")) +
                sqlBeginsWith(kBarCode) + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT 1"),
            seek.values + QVariantList{text});
        if (q.next()) return q.value(1);
    }
    return {};
}

ArticleLookup::Result nothing()
{
    ArticleLookup::Result r;
    r.outcome = ArticleLookup::Outcome::None;
    return r;
}

} // namespace

ArticleLookup::Result ArticleLookup::find(const QSqlDatabase& db, const QString& field, const QVariant& value,
                                          bool whole)
{
    const QString text = value.toString().trimmed();
    if (!searchable(field) || text.isEmpty()) return {};
    Result r;
    // Whether any article matches: the filter itself, or the seeks of a prefix alone.
    QString probe;
    QVariantList probeValues;
    if (whole) {
        r.condition = field + QStringLiteral(" = ?");
        r.values = {value};
    } else if (field == listOrder()) {
        // The list is sorted by code: it reads the prefix's ranges one after another, each a seek of the
        // index of codes in the list's order, and the filter only confirms the rows they hold.
        r.condition = sqlBeginsWith(field);
        r.values = {text};
        r.rangeField = field;
        r.ranges = sqlPrefixRanges(kArticles, field, text);
        probe = sqlPrefixCondition(kArticles, field, text, &probeValues);
    } else if (field != kBarCode) {
        // Sorted by another field than the prefix's: the keys of the matches are found through the
        // prefix's seeks, then their rows read by key and sorted, so that the cost follows the matches;
        // a plain filter would let the engine walk the index of the order looking for them. Up to a
        // thousand or so the keys are read here once and the list names them, so that its pages read
        // rows by key and never run the look-up again; more are found again by the list's statements.
        probe = sqlPrefixCondition(kArticles, field, text, &probeValues);
        QSqlQuery q =
            sqlExec(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT ?").arg(kKey, kArticles, probe),
                    probeValues + QVariantList{kListedKeys + 1});
        QVariantList keys;
        while (q.next())
            keys << q.value(0);
        if (keys.isEmpty()) return nothing();
        if (keys.size() <= kListedKeys) {
            r.condition = sqlInKeyList(kKey);
            r.values = {sqlKeyList(keys)};
        } else {
            r.condition = QStringLiteral("%1 IN (SELECT %1 FROM %2 WHERE %3)").arg(kKey, kArticles, probe);
            r.values = probeValues;
        }
        r.outcome = Outcome::Found;
        return r;
    } else {
        const QVariant article = barCodeArticle(db, text);
        if (article.isNull()) return nothing();
        r.condition = kKey + QStringLiteral(" = ?");
        r.values = {article};
    }
    if (probe.isEmpty()) {
        probe = r.condition;
        probeValues = r.values;
    }
    const QVariant any = sqlScalar(db,
                                   QStringLiteral("SELECT IDArticolo FROM ") + kArticles +
                                       QStringLiteral(" WHERE ") + probe + QStringLiteral(" LIMIT 1"),
                                   probeValues);
    if (any.isNull()) return nothing();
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
