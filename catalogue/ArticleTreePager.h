// The articles of the navigation tree's groups (the letters A to Z that a description begins with, and
// "[ ? ]" for every other beginning), read from the index of descriptions one page at a time, in the
// case-blind order of the descriptions. A group shows a stretch of its rows: pages come after its end or
// before its start, and the rows at either end that the pane no longer keeps can be let go, so that a
// page costs the same at the end of a long group as at its start.
#pragma once

#include "KeysetQuery.h"

#include <QHash>
#include <QList>
#include <optional>

class ArticleTreePager
{
public:
    struct Row
    {
        qint64 key = 0;
        QString description;
    };

    // The group of every description that begins with no letter A to Z.
    static constexpr char16_t kOtherGroup = u'1';

    explicit ArticleTreePager(QString databasePath = {});

    // The next rows of group (a letter 'A' to 'Z' or kOtherGroup), at most pageSize of them; fewer once the
    // group has given all its rows. Empty with *error set when the archive could not be read.
    QList<Row> fetch(char16_t group, int pageSize, DbError* error = nullptr);
    // The rows of group just before the first one the stretch holds, at most pageSize of them, in order.
    QList<Row> fetchBefore(char16_t group, int pageSize, DbError* error = nullptr);
    // Whether group may still have rows after (before) its stretch.
    bool canFetchMore(char16_t group) const;
    bool canFetchBefore(char16_t group) const;
    // The stretch now begins (ends) with the row at (description, key): the rows before (after) it are let
    // go, and come again with fetchBefore (fetch).
    void startAt(char16_t group, const QString& description, qint64 key);
    void endAt(char16_t group, const QString& description, qint64 key);
    // Whether an article that sorts at (description, key) lies within the stretch group has given, so that
    // its node belongs among them; one that sorts outside it comes with a later page.
    bool hasReached(char16_t group, const QString& description, qint64 key) const;
    // Forgets what every group (one group) has given.
    void reset();
    void reset(char16_t group);

    // The ranges of the description order that hold the group's descriptions.
    static QList<TextRange> groupRanges(char16_t group);

private:
    struct Progress
    {
        std::optional<KeysetQuery::SortValues> first; // the first row held; none: the group's first row
        std::optional<KeysetQuery::SortValues> last;  // the last row given
        bool done = false;
    };
    KeysetQuery queryOf(char16_t group) const;
    // Up to pageSize rows of group after (before) from, in walk order.
    QList<Row> walk(char16_t group, KeysetQuery::Direction direction, const KeysetQuery::SortValues* from,
                    int pageSize, KeysetQuery::SortValues* last, DbError* error) const;

    QString m_path;
    QHash<char16_t, Progress> m_groups;
};
