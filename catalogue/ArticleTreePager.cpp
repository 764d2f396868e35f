#include "ArticleTreePager.h"

#include "Config.h"

namespace {
const QString kArticles = QStringLiteral("tblArticoli");
const QString kKey = QStringLiteral("IDArticolo");
const QString kDescription = QStringLiteral("sDescrizione");

// The code points that the tree files under letter: those whose capital is that letter.
QList<char32_t> lettersOf(char16_t letter)
{
    QList<char32_t> points;
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        if (QChar::toUpper(c) == letter && !(c >= 0xD800 && c <= 0xDFFF)) points << c;
    return points;
}
} // namespace

ArticleTreePager::ArticleTreePager(QString databasePath) : m_path(std::move(databasePath)) {}

QList<TextRange> ArticleTreePager::groupRanges(char16_t group)
{
    static QHash<char16_t, QList<TextRange>> known;
    if (const auto it = known.constFind(group); it != known.constEnd()) return *it;
    QList<TextRange> ranges;
    if (group >= u'A' && group <= u'Z') {
        ranges = sqlInitialRanges(lettersOf(group));
    } else {
        QList<char32_t> letters;
        for (char16_t l = u'A'; l <= u'Z'; ++l)
            letters += lettersOf(l);
        ranges = sqlInitialRanges(letters, true);
    }
    known.insert(group, ranges);
    return ranges;
}

KeysetQuery ArticleTreePager::queryOf(char16_t group) const
{
    KeysetQuery query(kArticles, kKey, {kDescription}, false, {}, {},
                      kKey + QStringLiteral(", ") + kDescription);
    query.setRanges(kDescription, groupRanges(group));
    return query;
}

QList<ArticleTreePager::Row> ArticleTreePager::fetch(char16_t group, int pageSize, DbError* error)
{
    if (error) *error = DbError::None;
    Progress& progress = m_groups[group];
    if (progress.done) return {};
    const KeysetQuery query = queryOf(group);
    QList<Row> rows;
    KeysetQuery::SortValues last;
    const DbError err = query.walk(Archive::database(m_path.isEmpty() ? config().sDatabase : m_path),
                                   KeysetQuery::Direction::Forward, progress.last ? &*progress.last : nullptr,
                                   0, pageSize, [&](const QSqlQuery& q) {
                                       rows.append({q.value(0).toLongLong(), q.value(1).toString()});
                                       last = query.sortValues(q);
                                   });
    if (err != DbError::None) {
        if (error) *error = err;
        return {};
    }
    if (!rows.isEmpty()) progress.last = last;
    progress.done = rows.size() < pageSize;
    return rows;
}

bool ArticleTreePager::canFetchMore(char16_t group) const
{
    return !m_groups.value(group).done;
}

bool ArticleTreePager::hasReached(char16_t group, const QString& description, qint64 key) const
{
    const Progress progress = m_groups.value(group);
    if (progress.done) return true;
    if (!progress.last) return false;
    const int blind = sqlCaseBlindCompare(description, progress.last->at(0).toString());
    return blind < 0 || (blind == 0 && key <= progress.last->at(1).toLongLong());
}

void ArticleTreePager::reset()
{
    m_groups.clear();
}
