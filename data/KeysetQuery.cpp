/*
 * Builds and runs the SQL that reads a table in pages by the sort values of a row rather than by
 * row number. plan() and planRows() accept a query only when an index serves its order. The
 * reading methods then turn a position into pieces, conditions that share no row and follow each
 * other in the walk's order. whereOf() writes each piece as a WHERE clause and collects its bound
 * values in the order of the question marks, an order that every change here must keep. Sort
 * values read by sortValues() from one row are what walk() and countBefore() take as their
 * starting place.
 */
#include "KeysetQuery.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringView>

namespace {
// Rows of a piece read through its ranges and sorted at each page, rather than along the order's index.
constexpr int kFewRows = 2000;

// The count of the rows of table that meet where, along the narrowest index that serves it; planned again
// when that index went meanwhile.
QSqlQuery countRows(const QSqlDatabase& db, const QString& table, const QString& where,
                    const QVariantList& values, DbError* error)
{
    *error = DbError::None;
    // The statement depends on the index chosen when it was built, so an index dropped before it
    // runs makes it fail. One retry builds the statement afresh; error then tells only how the
    // second try went.
    QSqlQuery q = sqlExecUnmapped(db, sqlCountStatement(db, table, where, values), values, error);
    if (*error != DbError::None && sqlIndexMissing(q.lastError())) {
        *error = DbError::None;
        q = sqlExecUnmapped(db, sqlCountStatement(db, table, where, values), values, error);
    }
    return q;
}
} // namespace

// Gives the position of the first match outside quotes, square brackets and parentheses, or -1. An
// ORDER BY within a subquery in parentheses is therefore passed over, as is a column written
// [Order].
int KeysetQuery::topLevelWord(const QString& sql, const QString& word)
{
    int depth = 0;
    QChar quote;
    // A position outside the text counts as a word boundary, so a match at either end is accepted.
    // The underscore is part of a word: neither REORDER nor ORDER_NO matches ORDER.
    const auto partOfWord = [&](int at) {
        return at >= 0 && at < sql.size() &&
               (sql.at(at).isLetterOrNumber() || sql.at(at) == QLatin1Char('_'));
    };
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // A doubled quote needs no case of its own: in 'it''s' the second quote closes the text
        // and the third opens it again at once, with nothing read as code between them.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 &&
                   QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                   !partOfWord(i - 1) && !partOfWord(i + int(word.size()))) {
            return i;
        }
    }
    return -1;
}

// m_fields and m_terms run in parallel: the same index gives a field and the expression it is
// sorted by. The key is added last, so the order has no ties and m_fields is never empty. With key
// ID, the order Name, ID, City becomes Name, ID.
KeysetQuery::KeysetQuery(const QString& table, const QString& keyField, const QStringList& orderFields,
                         bool descending, const QString& where, const QVariantList& values,
                         const QString& columns)
    : m_table(table), m_key(keyField), m_descending(descending), m_where(where), m_values(values),
      m_columns(columns)
{
    for (const QString& f : orderFields) {
        if (f.compare(keyField, Qt::CaseInsensitive) == 0) break; // the key decides alone
        m_fields << f;
    }
    m_fields << keyField;
    for (const QString& f : std::as_const(m_fields))
        m_terms << sqlSortTerm(table, f);
}

// Takes only a plain SELECT * on one table and hands its condition to planRows(). nullopt means
// that the query cannot be read by keyset, not that an error occurred.
std::optional<KeysetQuery> KeysetQuery::plan(const QSqlDatabase& db, const QString& table,
                                             const QString& keyField, const QString& sql,
                                             const QString& orderBy, const QVariantList& values)
{
    if (!isSqlIdentifier(table) || !isSqlIdentifier(keyField) || orderBy.trimmed().isEmpty())
        return std::nullopt;
    // The table name becomes part of the pattern, hence the identifier check before it. The dot
    // also matches line breaks, so a condition may span several lines.
    const QRegularExpression select(
        QStringLiteral("^\\s*SELECT\\s+(?:%1\\.)?\\*\\s+FROM\\s+%1(?:\\s+WHERE\\s+(.+?))?\\s*$").arg(table),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = select.match(sql);
    if (!m.hasMatch()) return std::nullopt;
    return planRows(db, table, keyField, m.captured(1), orderBy, values);
}

std::optional<KeysetQuery> KeysetQuery::planRows(const QSqlDatabase& db, const QString& table,
                                                 const QString& keyField, const QString& where,
                                                 const QString& orderBy, const QVariantList& values)
{
    if (!isSqlIdentifier(table) || !isSqlIdentifier(keyField) || orderBy.trimmed().isEmpty())
        return std::nullopt;
    // A WHERE that only filters the rows of the table.
    for (const char* stop : {"ORDER", "GROUP", "HAVING", "LIMIT", "UNION", "EXCEPT", "INTERSECT", "WINDOW"})
        if (topLevelWord(where, QLatin1String(stop)) >= 0) return std::nullopt;

    static const QRegularExpression term(QStringLiteral("^(?:(\\w+)\\.)?(\\w+)(?:\\s+(ASC|DESC))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QSqlRecord columns = db.record(table);
    QStringList fields;
    std::optional<bool> descending;
    // Each term must be a bare column, optionally with this table's name before it and a direction
    // after it; an expression or a COLLATE gives nullopt. A term without a direction counts as
    // ascending, so "Name, City DESC" is refused as mixed.
    for (const QString& t : orderBy.split(QLatin1Char(','))) {
        const QRegularExpressionMatch tm = term.match(t.trimmed());
        if (!tm.hasMatch()) return std::nullopt;
        if (!tm.captured(1).isEmpty() && tm.captured(1).compare(table, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const int at = columns.indexOf(tm.captured(2));
        if (at < 0) return std::nullopt;
        const bool desc = tm.captured(3).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        // Mixed directions would need an index of their own for each mix.
        if (descending && *descending != desc) return std::nullopt;
        descending = desc;
        fields << columns.fieldName(at);
    }
    KeysetQuery query(table, keyField, fields, descending.value_or(false), where, values);
    // Planned with its own condition: an index that the condition's fields lead serves the order too.
    const QString planned = QStringLiteral("SELECT * FROM %1%2 ORDER BY %3 LIMIT 1")
                                .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                     query.orderOf(Direction::Forward));
    if (!sqlOrderServedByIndex(db, planned, values)) return std::nullopt;
    return query;
}

// pieces() takes the ranges in list order, or reversed for a descending walk, so they must be in
// ascending order and must not overlap, or rows would come out of order or twice. The query's own
// condition must already imply them, because walk() leaves them out of some pages.
void KeysetQuery::setRanges(const QString& field, const QList<TextRange>& ranges)
{
    m_rangeField = field;
    m_ranges = ranges;
}

// The term differs from the bare field name only where sqlSortTerm() wrapped it. Such a term needs
// the care for text, bytes and blobs taken in valueMark(), selectList() and sortValues().
bool KeysetQuery::isTextTerm(int i) const
{
    return m_terms.at(i) != m_fields.at(i);
}

QString KeysetQuery::storedColumn(int i)
{
    return QStringLiteral("keyset_stored_%1").arg(i);
}

// Text kept as raw bytes is bound as a byte array, which the engine would compare as a blob; the
// cast makes it text again. A true blob stays uncast so that it keeps its place among the blobs.
QString KeysetQuery::valueMark(int i, const QVariant& value) const
{
    return isTextTerm(i) && value.userType() != qMetaTypeId<Blob>() ? QStringLiteral("CAST(? AS TEXT)")
                                                                    : QStringLiteral("?");
}

QVariant KeysetQuery::boundValue(const QVariant& value)
{
    return value.userType() == qMetaTypeId<Blob>() ? QVariant(value.value<Blob>().bytes) : value;
}

// Adds, for each text term, a column with the stored bytes under the name that sortValues() looks
// up. Both must go on using storedColumn() for that name.
QString KeysetQuery::selectList(const QString& columns, bool withCarried) const
{
    QStringList list{columns};
    for (int i = 0; i < m_fields.size(); ++i)
        if (isTextTerm(i))
            list << QStringLiteral("%1 AS %2").arg(sqlBytesIfNotUtf8(m_fields.at(i)), storedColumn(i));
    if (withCarried) list += m_carried;
    return list.join(QStringLiteral(", "));
}

// The row must carry every order field and the columns added by selectList(). A text term gives
// one of three forms: a Blob for a stored blob, a byte array for text that is not valid UTF-8,
// otherwise the value as read. valueMark() and boundValue() rely on this difference.
KeysetQuery::SortValues KeysetQuery::sortValues(const QSqlQuery& q) const
{
    SortValues values;
    values.reserve(m_fields.size());
    const QSqlRecord record = q.record();
    for (int i = 0; i < m_fields.size(); ++i) {
        const QVariant read = q.value(record.indexOf(m_fields.at(i)));
        if (isTextTerm(i) && !read.isNull()) {
            if (read.typeId() == QMetaType::QByteArray) {
                values << QVariant::fromValue(Blob{read.toByteArray()});
                continue;
            }
            // A text that is not valid UTF-8 does not come back from its reading: its bytes do.
            const QVariant stored = q.value(record.indexOf(storedColumn(i)));
            if (!stored.isNull()) {
                values << stored.toByteArray();
                continue;
            }
        }
        values << read;
    }
    return values;
}

// All terms get the same direction, so the backward order is the exact mirror of the forward one.
QString KeysetQuery::orderOf(Direction direction) const
{
    const QString way = descendingWalk(direction) ? QStringLiteral(" DESC") : QString();
    QStringList terms;
    for (const QString& t : m_terms)
        terms << t + way;
    return terms.join(QStringLiteral(", "));
}

// Splits the rows after from into conditions that each fix some leading fields and bound the next
// one. For the ascending order A, B, ID and the row (1, 2, 7) these are: A = 1, B = 2, ID > 7;
// then A = 1, B > 2; then A > 1. The row itself is in none of them. Without from the result is the
// whole set, one piece for each range when the ranges lead.
QList<KeysetQuery::Piece> KeysetQuery::pieces(Direction direction, const SortValues* from) const
{
    const bool desc = descendingWalk(direction);
    // Only ranges on the first order field can be walked one after another without breaking the
    // order. Otherwise segments stays empty and whereOf() adds the ranges as a filter.
    const bool rangesLead =
        !m_ranges.isEmpty() && m_fields.first().compare(m_rangeField, Qt::CaseInsensitive) == 0;
    // The ranges in the walk's order, each as a condition of the leading field.
    QList<Piece> segments;
    if (rangesLead) {
        for (const TextRange& r : m_ranges) {
            Piece p;
            p.conditions << sqlTextRange(m_terms.first(), r, &p.values);
            p.ranged = true;
            if (desc)
                segments.prepend(p);
            else
                segments.append(p);
        }
    }
    // The base's conditions and values both go before those of the segment, which keeps the values
    // in step with the question marks.
    const auto withSegments = [&](const Piece& base, QList<Piece>& out) {
        if (segments.isEmpty()) {
            out << base;
            return;
        }
        for (const Piece& s : std::as_const(segments)) {
            Piece p = base;
            p.conditions += s.conditions;
            p.values += s.values;
            p.ranged = true;
            out << p;
        }
    };

    QList<Piece> out;
    if (!from) {
        withSegments(Piece{}, out);
        return out;
    }
    // The rows after from: those that share its first j values and come after it on the next one, nearest
    // first. NULL sorts first, as the engine sorts it.
    for (int j = int(m_fields.size()) - 1; j >= 0; --j) {
        Piece prefix;
        for (int i = 0; i < j; ++i) {
            const QVariant& v = from->at(i);
            // An equality with NULL is never true in SQL, so a shared NULL needs IS NULL and binds
            // no value.
            if (v.isNull()) {
                prefix.conditions << m_fields.at(i) + QStringLiteral(" IS NULL");
            } else {
                prefix.conditions << m_terms.at(i) + QStringLiteral(" = ") + valueMark(i, v);
                prefix.values << boundValue(v);
            }
        }
        const QVariant& v = from->at(j);
        QList<Piece> after;
        if (!desc) {
            Piece p = prefix;
            // NULLs come first when ascending, so everything that is not NULL follows one. In a
            // descending walk nothing follows a NULL, and after stays empty.
            if (v.isNull()) {
                p.conditions << m_fields.at(j) + QStringLiteral(" IS NOT NULL");
            } else {
                p.conditions << m_terms.at(j) + QStringLiteral(" > ") + valueMark(j, v);
                p.values << boundValue(v);
            }
            after << p;
        } else if (!v.isNull()) {
            Piece below = prefix;
            below.conditions << m_terms.at(j) + QStringLiteral(" < ") + valueMark(j, v);
            below.values << boundValue(v);
            after << below;
            // The NULLs of the leading field lie in no range.
            if (j > 0 || !rangesLead) {
                Piece nulls = prefix;
                nulls.conditions << m_fields.at(j) + QStringLiteral(" IS NULL");
                after << nulls;
            }
        }
        // Pieces with j > 0 share the leading value of from and need no cut by range. Only the
        // last step, j = 0, moves on to other leading values and so through the ranges.
        for (const Piece& p : std::as_const(after)) {
            if (j > 0)
                out << p;
            else if (rangesLead && isTextTerm(0))
                out += segmentsAfter(v, desc);
            else
                withSegments(p, out);
        }
    }
    return out;
}

// With ranges from a to b and from m to n and the value "mango", an ascending walk skips the
// first, since b lies before the value, and reads the second as greater than "mango" and within
// the upper bound n. A descending walk mirrors this: it skips ranges that start at or after the
// value and drops an upper bound beyond it.
QList<KeysetQuery::Piece> KeysetQuery::segmentsAfter(const QVariant& stored, bool desc) const
{
    // Each range cut at value: one seek each, never a scan from the range's start up to value. The seek
    // binds the value as stored; the ranges, texts of a letter or two, are compared with its reading.
    const QString value = stored.typeId() == QMetaType::QByteArray ? QString::fromUtf8(stored.toByteArray())
                                                                   : stored.toString();
    // A blob lies after every text.
    const bool blob = stored.userType() == qMetaTypeId<Blob>();
    // The answer -1 puts each bound before the blob. Ascending, only a range without an upper end
    // is left; descending, every range is still ahead.
    const auto compare = [&](const QString& text) { return blob ? -1 : sqlCaseBlindCompare(text, value); };
    QList<Piece> out;
    for (const TextRange& r : m_ranges) {
        TextRange cut = r;
        if (!desc) {
            if (!r.to.isNull() && compare(r.to) <= 0) continue;
            if (r.from.isNull() || compare(r.from) <= 0) cut.from.clear();
        } else {
            if (!r.from.isNull() && compare(r.from) >= 0) continue;
            if (r.to.isNull() || compare(r.to) > 0) cut.to.clear();
        }
        Piece p;
        p.ranged = true;
        p.conditions << m_terms.first() + (desc ? QStringLiteral(" < ") : QStringLiteral(" > ")) +
                            valueMark(0, stored);
        p.values << boundValue(stored);
        if (!cut.from.isNull() || !cut.to.isNull())
            p.conditions << sqlTextRange(m_terms.first(), cut, &p.values);
        if (desc)
            out.prepend(p);
        else
            out.append(p);
    }
    return out;
}

// Appends to values without clearing it, in the order in which the question marks appear: the
// query's condition, the ranges, then the piece. The parentheses keep an OR in the query's
// condition from taking in the conditions joined after it.
QString KeysetQuery::whereOf(const Piece& piece, QVariantList* values, bool narrow) const
{
    QStringList conditions;
    if (!m_where.isEmpty()) {
        conditions << QLatin1Char('(') + m_where + QLatin1Char(')');
        *values += m_values;
    }
    if (narrow && !m_ranges.isEmpty() && !piece.ranged) {
        QStringList any;
        for (const TextRange& r : m_ranges)
            any << QLatin1Char('(') + sqlTextRange(sqlSortTerm(m_table, m_rangeField), r, values) +
                       QLatin1Char(')');
        conditions << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    conditions += piece.conditions;
    *values += piece.values;
    return conditions.isEmpty() ? QString()
                                : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Fills one page of up to limit rows from as many pieces as it takes. The rows go to visit as they
// are read, so a caller must discard what it collected when an error is returned.
DbError KeysetQuery::walk(const QSqlDatabase& db, Direction direction, const SortValues* from, qint64 skip,
                          int limit, const Visit& visit, QSqlError* failure) const
{
    int left = limit;
    for (const Piece& piece : pieces(direction, from)) {
        if (left <= 0) break;
        QVariantList values;
        const QString where = whereOf(piece, &values);
        DbError err = DbError::None;
        // Ranges that do not lead the order: a piece of many rows is read along the order's index, which
        // stops at the page's end, where the ranges would make the engine read and sort every row in them
        // for each page; a piece of few rows is read through the ranges, so that a scarce letter is not
        // looked for through the whole index. The condition implies the ranges either way.
        const bool aside = !m_ranges.isEmpty() && !piece.ranged;
        qint64 rows = -1;
        if (skip > 0 || aside) {
            // A piece wholly passed over is only counted; otherwise counting stops at a few rows.
            const QString sql = skip > 0
                                    ? QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(m_table, where)
                                    : QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1%2 LIMIT %3) q")
                                          .arg(m_table, where)
                                          .arg(kFewRows);
            rows = sqlScalar(db, sql, values, &err).toLongLong();
            if (err != DbError::None) return err;
            // With a skip of 30 and pieces of 12 and 50 rows, the first is passed over and leaves
            // 18, which becomes the second's OFFSET. With no skip, this drops a piece that was
            // counted as empty.
            if (rows <= skip) {
                skip -= rows;
                continue;
            }
        }
        // whereOf() appends, so the values of the count must go first. The page limit and the
        // offset come last, as their marks do in the statement.
        values.clear();
        const QString pageWhere = whereOf(piece, &values, !aside || rows < kFewRows);
        values << left << skip;
        QSqlQuery q = sqlExec(db,
                              QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ? OFFSET ?")
                                  .arg(selectList(m_columns), m_table, pageWhere, orderOf(direction)),
                              values, &err);
        if (err != DbError::None) {
            if (failure) *failure = q.lastError();
            return err;
        }
        // The OFFSET has used up the rest of the skip; the pieces that follow start at their first
        // row.
        skip = 0;
        while (q.next()) {
            visit(q);
            --left;
        }
        // A page that stopped at an unreadable row is no page.
        if (q.lastError().type() != QSqlError::NoError) {
            if (failure) *failure = q.lastError();
            return Archive::classify(q.lastError());
        }
    }
    return DbError::None;
}

// An empty piece stands for the whole set, narrowed by the ranges if there are some. The result is
// 0 on failure too, so error has to be looked at first.
qint64 KeysetQuery::count(const QSqlDatabase& db, DbError* error, QSqlError* failure) const
{
    QVariantList values;
    const QString where = whereOf(Piece{}, &values);
    QSqlQuery q = countRows(db, m_table, where, values, error);
    if (*error != DbError::None) {
        if (failure) *failure = q.lastError();
        return 0;
    }
    return q.next() ? q.value(0).toLongLong() : 0;
}

// The pieces behind a row share no rows, so their counts add up to its place counted from 0:
// pieces of 3, 4 and 10 rows put it at 17. A failure in one piece discards the sum, since part of
// it would be a wrong place.
qint64 KeysetQuery::countBefore(const QSqlDatabase& db, const SortValues& at, DbError* error,
                                QSqlError* failure) const
{
    qint64 before = 0;
    *error = DbError::None;
    for (const Piece& piece : pieces(Direction::Backward, &at)) {
        QVariantList values;
        const QString where = whereOf(piece, &values);
        QSqlQuery q = countRows(db, m_table, where, values, error);
        if (*error != DbError::None) {
            if (failure) *failure = q.lastError();
            return 0;
        }
        if (q.next()) before += q.value(0).toLongLong();
    }
    return before;
}

// The answer false covers both a statement that failed and one that gave no row; error tells them
// apart. visit runs at most once, while the query still stands on the row.
bool KeysetQuery::visitFirst(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                             const Visit& visit, DbError* error, QSqlError* failure) const
{
    QSqlQuery q = sqlExec(db, sql, values, error);
    if (*error != DbError::None) {
        if (failure) *failure = q.lastError();
        return false;
    }
    if (!q.next()) return false;
    visit(q);
    return true;
}

// The query's condition and ranges apply too, so a key that exists in the table but lies outside
// the set is not found.
bool KeysetQuery::findKey(const QSqlDatabase& db, qint64 key, const Visit& visit, DbError* error,
                          QSqlError* failure) const
{
    Piece piece;
    piece.conditions << m_key + QStringLiteral(" = ?");
    piece.values << key;
    QVariantList values;
    const QString where = whereOf(piece, &values);
    return visitFirst(db, QStringLiteral("SELECT %1 FROM %2%3").arg(selectList(m_columns), m_table, where),
                      values, visit, error, failure);
}

// The last match in the forward order is the first one backward, hence LIMIT 1 on the reversed
// order. field goes into the statement as it is, and a NULL value matches no row because it is
// compared with an equals sign.
bool KeysetQuery::findLast(const QSqlDatabase& db, const QString& field, const QVariant& value,
                           const Visit& visit, DbError* error, QSqlError* failure) const
{
    Piece piece;
    piece.conditions << field + QStringLiteral(" = ?");
    piece.values << value;
    QVariantList values;
    const QString where = whereOf(piece, &values);
    return visitFirst(db,
                      QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT 1")
                          .arg(selectList(m_columns), m_table, where, orderOf(Direction::Backward)),
                      values, visit, error, failure);
}

// Leaves out the condition and the ranges on purpose, unlike findKey(): a row that no longer meets
// them still gives its sort values. The carried columns are not needed here, and sort is untouched
// when no row is found.
bool KeysetQuery::readSortValues(const QSqlDatabase& db, qint64 key, SortValues* sort, DbError* error,
                                 QSqlError* failure) const
{
    return visitFirst(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(selectList(m_fields.join(QStringLiteral(", ")), false), m_table, m_key),
        {key}, [&](const QSqlQuery& q) { *sort = sortValues(q); }, error, failure);
}

// Gives the text alone, with its question marks; the collected values are dropped. When the ranges
// lead the order, it covers only the first of them.
QString KeysetQuery::firstPageSql() const
{
    const QList<Piece> first = pieces(Direction::Forward, nullptr);
    QVariantList values;
    const QString where = whereOf(first.isEmpty() ? Piece{} : first.first(), &values);
    return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ? OFFSET ?")
        .arg(selectList(m_columns), m_table, where, orderOf(Direction::Forward));
}
