// The articles of the navigation tree's groups (the letters A to Z that a description begins with, and
// "[ ? ]" for every other beginning), read from the index of descriptions one page at a time, in the
// case-blind order of the descriptions.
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
    // Whether group may still have rows that fetch has not given.
    bool canFetchMore(char16_t group) const;
    // Whether an article that sorts at (description, key) lies among the rows group has given, so that its
    // node belongs among them; one that sorts after them comes with a later page.
    bool hasReached(char16_t group, const QString& description, qint64 key) const;
    // Forgets what every group has given.
    void reset();

    // The ranges of the description order that hold the group's descriptions.
    static QList<TextRange> groupRanges(char16_t group);

private:
    struct Progress
    {
        std::optional<KeysetQuery::SortValues> last; // the last row given
        bool done = false;
    };
    KeysetQuery queryOf(char16_t group) const;

    QString m_path;
    QHash<char16_t, Progress> m_groups;
};
