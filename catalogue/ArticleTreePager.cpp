/*
 * Reads the articles of a group by keyset: each page continues from the sort values of a row
 * already given, not from a row count. queryOf builds the group's query, walk runs it in either
 * direction, and fetch and fetchBefore record in m_groups how far the stretch reaches. startAt and
 * endAt move those ends when the caller lets rows go, and hasReached compares an article with
 * them. fetchBefore gives nothing until startAt has set a first row.
 */
#include "ArticleTreePager.h"

#include "Config.h"

#include <algorithm>

namespace {
const QString kArticles = QStringLiteral("tblArticoli");
const QString kKey = QStringLiteral("IDArticolo");
const QString kDescription = QStringLiteral("sDescrizione");

// The code points that the tree files under letter: those whose capital is that letter.
QList<char32_t> lettersOf(char16_t letter)
{
    QList<char32_t> points;
    // Surrogates are left out because they are no characters by themselves. For 'S' the list holds
    // 'S', 's' and U+017F, the long s, whose capital is 'S' too.
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        if (QChar::toUpper(c) == letter && !(c >= 0xD800 && c <= 0xDFFF)) points << c;
    return points;
}
} // namespace

ArticleTreePager::ArticleTreePager(QString databasePath) : m_path(std::move(databasePath)) {}

QList<TextRange> ArticleTreePager::groupRanges(char16_t group)
{
    // Finding the ranges tries 65,536 code points for one letter and 26 times as many for the
    // other group, so each result is kept and shared by all pagers.
    static QHash<char16_t, QList<TextRange>> known;
    if (const auto it = known.constFind(group); it != known.constEnd()) return *it;
    QList<TextRange> ranges;
    if (group >= u'A' && group <= u'Z') {
        ranges = sqlInitialRanges(lettersOf(group));
    } else {
        // The other group is what the letters leave over: the points of all 26 are gathered and
        // the flag asks for the ranges outside them.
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
    // The key is selected first and the description second; walk reads them by these positions.
    KeysetQuery query(kArticles, kKey, {kDescription}, false, {}, {},
                      kKey + QStringLiteral(", ") + kDescription);
    query.setRanges(kDescription, groupRanges(group));
    return query;
}

QList<ArticleTreePager::Row> ArticleTreePager::walk(char16_t group, KeysetQuery::Direction direction,
                                                    const KeysetQuery::SortValues* from, int pageSize,
                                                    KeysetQuery::SortValues* last, DbError* error) const
{
    if (error) *error = DbError::None;
    const KeysetQuery query = queryOf(group);
    QList<Row> rows;
    const DbError err = query.walk(Archive::database(m_path.isEmpty() ? config().sDatabase : m_path),
                                   direction, from, 0, pageSize, [&](const QSqlQuery& q) {
                                       // The sort values are overwritten with each row, so in the
                                       // end they are those of the last row walked; with no row
                                       // they stay untouched.
                                       rows.append({q.value(0).toLongLong(), q.value(1).toString()});
                                       *last = query.sortValues(q);
                                   });
    if (err != DbError::None) {
        if (error) *error = err;
        // Rows read before the failure are thrown away, and the callers leave their progress as it
        // was, so the same page can be asked for again.
        return {};
    }
    return rows;
}

QList<ArticleTreePager::Row> ArticleTreePager::fetch(char16_t group, int pageSize, DbError* error)
{
    if (error) *error = DbError::None;
    // A group asked for the first time gets an empty Progress here, which makes the walk start at
    // the group's first row.
    Progress& progress = m_groups[group];
    if (progress.done) return {};
    KeysetQuery::SortValues last;
    DbError err = DbError::None;
    const QList<Row> rows = walk(group, KeysetQuery::Direction::Forward,
                                 progress.last ? &*progress.last : nullptr, pageSize, &last, &err);
    if (error) *error = err;
    if (err != DbError::None) return {};
    if (!rows.isEmpty()) progress.last = last;
    // A short page proves the end: with a page size of 50, 30 rows set done. A group of exactly
    // 100 rows is done only after a third fetch, which comes back empty.
    progress.done = rows.size() < pageSize;
    return rows;
}

QList<ArticleTreePager::Row> ArticleTreePager::fetchBefore(char16_t group, int pageSize, DbError* error)
{
    if (error) *error = DbError::None;
    Progress& progress = m_groups[group];
    if (!progress.first) return {};
    KeysetQuery::SortValues first;
    DbError err = DbError::None;
    QList<Row> rows = walk(group, KeysetQuery::Direction::Backward, &*progress.first, pageSize, &first, &err);
    if (error) *error = err;
    if (err != DbError::None) return {};
    // The backward walk gives the nearest row first. Before a row M it may give L, K, J: J becomes
    // the new first row, and the page is returned as J, K, L.
    std::reverse(rows.begin(), rows.end());
    // Fewer rows than asked for means that the group's start is reached; an empty first then makes
    // canFetchBefore false.
    if (rows.size() < pageSize)
        progress.first.reset();
    else
        progress.first = first;
    return rows;
}

bool ArticleTreePager::canFetchMore(char16_t group) const
{
    // A group not asked for yet yields a default Progress, whose done is false, and value() does
    // not add it to the map.
    return !m_groups.value(group).done;
}

bool ArticleTreePager::canFetchBefore(char16_t group) const
{
    return m_groups.value(group).first.has_value();
}

void ArticleTreePager::startAt(char16_t group, const QString& description, qint64 key)
{
    // Description first, key second: hasReached reads the sort values in this order.
    m_groups[group].first = KeysetQuery::SortValues{description, key};
}

void ArticleTreePager::endAt(char16_t group, const QString& description, qint64 key)
{
    Progress& progress = m_groups[group];
    progress.last = KeysetQuery::SortValues{description, key};
    // Rows after the new end have been let go, so even a group that was read to its end has more
    // to give again.
    progress.done = false;
}

bool ArticleTreePager::hasReached(char16_t group, const QString& description, qint64 key) const
{
    const Progress progress = m_groups.value(group);
    // <0, 0, >0: the article sorts before the row at, is that row, sorts after it.
    const auto compare = [&](const KeysetQuery::SortValues& at) {
        // The key decides between descriptions that differ only in case or not at all. Against a
        // row with key 9, key 7 gives -1, key 9 gives 0 and key 12 gives 1.
        const int blind = sqlCaseBlindCompare(description, at.at(0).toString());
        return blind != 0 ? blind : (key < at.at(1).toLongLong() ? -1 : key > at.at(1).toLongLong());
    };
    if (progress.first && compare(*progress.first) < 0) return false;
    // With the group read to its end, an article that sorts after the last row belongs to the
    // stretch as well.
    if (progress.done) return true;
    // A group that has given no row has no last and answers false.
    return progress.last && compare(*progress.last) <= 0;
}

void ArticleTreePager::reset()
{
    m_groups.clear();
}

void ArticleTreePager::reset(char16_t group)
{
    m_groups.remove(group);
}
