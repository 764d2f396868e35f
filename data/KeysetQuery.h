// The rows of one table in an order that an index serves, read by seeks on that index: the rows after
// or before a row are found from that row's sort values, so a page costs the same on a thousand rows as
// on a million. The count and the place of a row are counting queries on the same index, run only when
// asked.
#pragma once

#include "Archive.h"
#include "SqlLike.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class KeysetQuery
{
public:
    // A row's place in the order: the values of the order's fields, then its key, as stored. A text that
    // is not valid UTF-8 (written by another program in another encoding) is kept as its stored bytes,
    // which the seeks bind again: its reading as Unicode is another text, and a seek with it would miss
    // rows.
    // A blob in a text field (written from outside the program) sorts after every text: it is kept as a
    // Blob, and the seeks bind it as the blob it is.
    using SortValues = QVariantList;
    struct Blob
    {
        QByteArray bytes;
        bool operator==(const Blob& other) const { return bytes == other.bytes; }
    };
    enum class Direction { Forward, Backward };
    using Visit = std::function<void(const QSqlQuery&)>;

    // columns: the select list ("*" or field names, which must include the order's fields and the key).
    // orderFields are fields of table, all sorted one way; the key is added after them to make every
    // row's place unique. where (without "WHERE") and its values narrow the rows.
    KeysetQuery(const QString& table, const QString& keyField, const QStringList& orderFields,
                bool descending, const QString& where = {}, const QVariantList& values = {},
                const QString& columns = QStringLiteral("*"));

    // The plan for "SELECT * FROM table [WHERE ...]" ordered by orderBy, a list of the table's fields
    // sorted one way ("sDescrizione", "dtData, sDescrizione", "IDVoce DESC"): nullopt for any other query
    // and for an order that no index of db serves, which the caller reads another way.
    static std::optional<KeysetQuery> plan(const QSqlDatabase& db, const QString& table,
                                           const QString& keyField, const QString& sql,
                                           const QString& orderBy, const QVariantList& values);
    // The plan for the rows of table that meet where (without "WHERE"; empty: every row), as plan() gives
    // it for "SELECT * FROM table WHERE where".
    static std::optional<KeysetQuery> planRows(const QSqlDatabase& db, const QString& table,
                                               const QString& keyField, const QString& where,
                                               const QString& orderBy, const QVariantList& values);

    // Keeps only the rows whose field lies in one of ranges (in ascending order, disjoint): a filter that the
    // condition implies already, stated so that the index finds the rows. When field leads the order, each
    // range is read as a range of the index.
    void setRanges(const QString& field, const QList<TextRange>& ranges);
    // Columns (expressions with their names) that every row read carries after the select list; the count
    // and the sort values read none of them.
    void setCarried(const QStringList& columns) { m_carried = columns; }

    // The order's fields followed by the key.
    QStringList sortFields() const { return m_fields; }
    // The sort values of the row a query stands on.
    SortValues sortValues(const QSqlQuery& q) const;

    // Visits up to limit rows in walk order, after the row at from (nullptr: from the first row, the last
    // one walking backward), once skip rows are passed over.
    DbError walk(const QSqlDatabase& db, Direction direction, const SortValues* from, qint64 skip, int limit,
                 const Visit& visit, QSqlError* failure = nullptr) const;
    // The number of rows.
    qint64 count(const QSqlDatabase& db, DbError* error, QSqlError* failure = nullptr) const;
    // The number of rows before the place at.
    qint64 countBefore(const QSqlDatabase& db, const SortValues& at, DbError* error,
                       QSqlError* failure = nullptr) const;
    // Visits the row with that key when it is one of the rows; false when it is not.
    bool findKey(const QSqlDatabase& db, qint64 key, const Visit& visit, DbError* error,
                 QSqlError* failure = nullptr) const;
    // Visits the last row, in the order, whose field equals value; false when none.
    bool findLast(const QSqlDatabase& db, const QString& field, const QVariant& value, const Visit& visit,
                  DbError* error, QSqlError* failure = nullptr) const;

    // The sort values of the row with that key, whether or not it is one of the rows; false when the
    // table has no such row.
    bool readSortValues(const QSqlDatabase& db, qint64 key, SortValues* sort, DbError* error,
                        QSqlError* failure = nullptr) const;

    // The place of word in sql outside quotes, brackets and parentheses; -1 when it is not there.
    static int topLevelWord(const QString& sql, const QString& word);

    // The statement that reads the first page, for a look at its plan.
    QString firstPageSql() const;

private:
    // One statement's share of a walk: conditions that the index reads as one seek and one range.
    struct Piece
    {
        QStringList conditions;
        QVariantList values;
        bool ranged = false; // narrowed by one of m_ranges already
    };
    QList<Piece> pieces(Direction direction, const SortValues* from) const;
    // The ranges after (before, desc) a value of the leading field, in the walk's order.
    QList<Piece> segmentsAfter(const QVariant& stored, bool desc) const;
    // The order's field i is a text, compared case-blind.
    bool isTextTerm(int i) const;
    // The column that carries the stored bytes of the text field i.
    static QString storedColumn(int i);
    // The place of the sort value of field i in a condition: a text kept as bytes is bound as a blob and
    // read back as the text it was; a Blob is bound as itself.
    QString valueMark(int i, const QVariant& value) const;
    // The value a condition binds for a sort value.
    static QVariant boundValue(const QVariant& value);
    // columns, then the stored bytes of the order's text fields that are not valid UTF-8, then (withCarried)
    // the carried columns.
    QString selectList(const QString& columns, bool withCarried = true) const;
    // The WHERE of a piece with its values, the narrowing included unless narrow is false.
    QString whereOf(const Piece& piece, QVariantList* values, bool narrow = true) const;
    // Runs sql and visits its first row; false when it has none.
    bool visitFirst(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                    const Visit& visit, DbError* error, QSqlError* failure) const;
    QString orderOf(Direction direction) const;
    bool descendingWalk(Direction direction) const
    {
        return m_descending != (direction == Direction::Backward);
    }

    QString m_table;
    QString m_key;
    QStringList m_fields; // the order's fields, then the key
    QStringList m_terms;  // the same as sort terms (the case-blind comparison of text fields)
    bool m_descending = false;
    QString m_where;
    QVariantList m_values;
    QString m_columns;
    QString m_rangeField;
    QList<TextRange> m_ranges;
    QStringList m_carried;
};

Q_DECLARE_METATYPE(KeysetQuery::Blob)
