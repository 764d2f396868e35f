#include "SqlLike.h"

#include "Archive.h"
#include "Schema.h"

#include <QByteArrayView>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <optional>
#include <sqlite3.h>

QString fnCaseFold(const QString& text)
{
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return text.toLower();
    // Qt folds one character to one character; its upper-casing knows the expansions ("ß" to "SS",
    // "ﬀ" to "FF"), so folding, upper-casing and folding again gives the full folding. The first fold
    // turns the capital sharp s into "ß", which then expands like the small one.
    return text.toCaseFolded().toUpper().toCaseFolded().normalized(QString::NormalizationForm_C);
}

namespace {
void sqlCaseFold(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Most texts are ASCII: their folding is their small letters, made on the engine's own UTF-8 without
    // a conversion (a list filtered by initial folds every row of the letter).
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const unsigned char* utf8 = sqlite3_value_text(argv[0]);
        const int length = sqlite3_value_bytes(argv[0]);
        if (!utf8) {
            sqlite3_result_error_nomem(context);
            return;
        }
        if (std::all_of(utf8, utf8 + length, [](unsigned char c) { return c < 0x80; })) {
            QVarLengthArray<char, 256> folded(length);
            std::transform(utf8, utf8 + length, folded.begin(),
                           [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
            sqlite3_result_text(context, folded.constData(), length, SQLITE_TRANSIENT);
            return;
        }
    }
    const auto* utf16 = static_cast<const QChar*>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    if (!utf16) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const QString folded = fnCaseFold(QString::fromRawData(utf16, bytes / 2));
    sqlite3_result_text16(context, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

// nonutf8bytes(x): the bytes of a text that are not valid UTF-8, as stored; NULL otherwise.
void sqlNonUtf8Bytes(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_null(context);
        return;
    }
    // The text as the archive stores it, unconverted (the archive's encoding is UTF-8).
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    const int length = sqlite3_value_bytes(argv[0]);
    if (!bytes || QByteArrayView(bytes, length).isValidUtf8()) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_blob(context, bytes, length, SQLITE_TRANSIENT);
}
} // namespace

bool registerTextFunctions(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return false;
    sqlite3* engine = *static_cast<sqlite3* const*>(handle.constData());
    if (!engine) return false;
    return sqlite3_create_function_v2(engine, "casefold", 1,
                                      SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      sqlCaseFold, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(engine, "nonutf8bytes", 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      sqlNonUtf8Bytes, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString sqlTextEquals(const QString& column)
{
    return QStringLiteral("casefold(%1) = casefold(?)").arg(column);
}

QString sqlLikeCondition(const QString& column)
{
    // Both sides folded: the engine's own LIKE, which folds ASCII letters only, then has nothing to fold.
    return QStringLiteral("casefold(%1) LIKE casefold(?) ESCAPE '\\'").arg(column);
}

QString sqlBeginsWith(const QString& column)
{
    // The first place of the folded text in the folded value; a LIKE pattern would be refused past the
    // engine's limit on a pattern's length.
    return QStringLiteral("instr(casefold(%1), casefold(?)) = 1").arg(column);
}

QString sqlLikeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString sqlLikePrefix(const QString& text)
{
    return sqlLikeEscaped(text) + QLatin1Char('%');
}

namespace {

const QString kCaseBlind = QStringLiteral(" COLLATE NOCASE");

bool isTextField(const QString& table, const QString& field)
{
    const auto isText = [](const FieldDef* f) {
        return f && (f->type == FieldType::Text || f->type == FieldType::Memo);
    };
    if (const TableDef* t = archiveTable(table)) {
        if (const FieldDef* f = t->field(field)) return isText(f);
    }
    // A field of a table joined to the main one, named without its table.
    for (const TableDef& t : archiveTables())
        if (const FieldDef* f = t.field(field)) return isText(f);
    return false;
}

// The terms of an ORDER BY list: split at the commas outside brackets.
QStringList orderTerms(const QString& order)
{
    QStringList terms;
    int depth = 0, from = 0;
    for (int i = 0; i < order.size(); ++i) {
        const QChar c = order.at(i);
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')') && depth > 0) --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            terms << order.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    terms << order.mid(from).trimmed();
    return terms;
}

} // namespace

QString sqlOrderBy(const QString& table, const QString& order)
{
    static const QRegularExpression term(QStringLiteral("^(?:(\\w+)\\.)?(\\w+)(?:\\s+(ASC|DESC))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (order.trimmed().isEmpty()) return {};
    QStringList terms = orderTerms(order);
    for (QString& t : terms) {
        const QRegularExpressionMatch m = term.match(t);
        if (!m.hasMatch()) continue;
        const QString owner = m.captured(1).isEmpty() ? table : m.captured(1);
        if (!isTextField(owner, m.captured(2))) continue;
        const QString field =
            m.captured(1).isEmpty() ? m.captured(2) : m.captured(1) + QLatin1Char('.') + m.captured(2);
        QString sorted = field + kCaseBlind;
        if (!m.captured(3).isEmpty()) sorted += QLatin1Char(' ') + m.captured(3).toUpper();
        t = sorted;
    }
    return terms.join(QStringLiteral(", "));
}

QString sqlSortTerm(const QString& table, const QString& field)
{
    return isTextField(table, field) ? field + kCaseBlind : field;
}

namespace {
// The first code point after c in the case-blind order, where the capitals A to Z are their small
// letters and no text begins with half a surrogate pair.
char32_t nextInOrder(char32_t c)
{
    ++c;
    if (c >= U'A' && c <= U'Z') return U'[';
    if (c >= 0xD800 && c <= 0xDFFF) return 0xE000;
    return c;
}

QString codePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

QList<char32_t> codePoints(const QString& text)
{
    QList<char32_t> points;
    for (const uint c : text.toUcs4())
        points << char32_t(c);
    return points;
}
} // namespace

QList<TextRange> sqlInitialRanges(QList<char32_t> initials, bool complement)
{
    for (char32_t& c : initials)
        if (c >= U'A' && c <= U'Z') c += 32;
    std::sort(initials.begin(), initials.end());
    initials.erase(std::unique(initials.begin(), initials.end()), initials.end());
    QList<TextRange> ranges;
    QString gapFrom; // complement: where the texts between two runs begin (null: from the first text)
    for (qsizetype i = 0; i < initials.size();) {
        qsizetype j = i;
        while (j + 1 < initials.size() && initials.at(j + 1) == nextInOrder(initials.at(j)))
            ++j;
        const QString from = codePoint(initials.at(i)), to = codePoint(nextInOrder(initials.at(j)));
        if (!complement)
            ranges << TextRange{from, to};
        else if (gapFrom.isNull() ? i > 0 || initials.at(i) > 0 : gapFrom != from)
            ranges << TextRange{gapFrom, from};
        gapFrom = to;
        i = j + 1;
    }
    if (complement) ranges << TextRange{gapFrom, QString()};
    return ranges;
}

int sqlCaseBlindCompare(const QString& a, const QString& b)
{
    // NOCASE: the UTF-8 bytes, with the letters A to Z taken as small ones.
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const auto fold = [](char c) { return uchar(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    for (qsizetype i = 0; i < x.size() && i < y.size(); ++i) {
        const uchar l = fold(x.at(i)), r = fold(y.at(i));
        if (l != r) return l < r ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

QString sqlTextRange(const QString& sortTerm, const TextRange& range, QVariantList* values)
{
    QStringList terms;
    if (!range.from.isNull()) {
        terms << sortTerm + QStringLiteral(" >= ?");
        values->append(range.from);
    }
    if (!range.to.isNull()) {
        terms << sortTerm + QStringLiteral(" < ?");
        values->append(range.to);
    }
    // Only NULL lies outside a range open at both ends.
    if (terms.isEmpty()) terms << sortTerm.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" IS NOT NULL");
    return terms.join(QStringLiteral(" AND "));
}

namespace {
// The column as its sort term: the case-blind comparison when it is a text field of table.
QString columnSortTerm(const QString& table, const QString& column)
{
    const QString field = column.section(QLatin1Char('.'), -1);
    const QString owner = column.contains(QLatin1Char('.')) ? column.section(QLatin1Char('.'), 0, 0) : table;
    return isTextField(owner, field) ? column + kCaseBlind : QString();
}

QString ascending(const QString& text)
{
    // The first text after every text that begins with text, in the case-blind order.
    QList<char32_t> points = codePoints(text);
    while (!points.isEmpty() && points.back() >= 0x10FFFF)
        points.removeLast();
    if (points.isEmpty()) return {};
    points.back() = nextInOrder(points.back());
    return QString::fromUcs4(points.constData(), points.size());
}

TextSeek rangeSeek(const QString& term, const TextRange& range)
{
    TextSeek seek;
    seek.condition = sqlTextRange(term, range, &seek.values);
    return seek;
}

// The typed text's leading characters that get seeks of their own: a longer text is sought by its first
// kSeekLead characters, and the folded comparison confirms the rest. The seeks then stay a few whatever the
// text's length, and the statement grows only by the text itself.
constexpr qsizetype kSeekLead = 24;

// The code points whose case folding begins with another code point, by that code point: the ones a
// text's first letter may be stored as besides its own case variants in A to Z ("s": "ß", "ſ", "ẞ", "ﬅ",
// "ﬆ"; "k": the Kelvin sign; "é": "É"). Worked out once, over every code point that has a case, a
// canonical decomposition or a special casing.
const QHash<char32_t, QList<char32_t>>& foldedFirsts()
{
    static const QHash<char32_t, QList<char32_t>> table = [] {
        QHash<char32_t, QList<char32_t>> firsts;
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (c == 0xD800) c = 0xE000;
            // Any other code point folds to itself: it has no case mapping, no special casing (those are
            // small letters) and no canonical decomposition; the Hangul syllables compose to themselves.
            const bool maybe = QChar::decompositionTag(c) == QChar::Canonical ||
                               QChar::category(c) == QChar::Letter_Lowercase || QChar::toCaseFolded(c) != c ||
                               QChar::toUpper(c) != c || QChar::toLower(c) != c;
            if (!maybe || (c >= 0xAC00 && c <= 0xD7A3)) continue;
            const QList<char32_t> folded = codePoints(fnCaseFold(codePoint(c)));
            if (!folded.isEmpty() && folded.first() != c) firsts[folded.first()] << c;
        }
        return firsts;
    }();
    return table;
}

// A way a stored text may begin whose folding begins with the typed text's first letter.
struct LetterForm
{
    QString text; // with the letters A to Z small, as the case-blind order compares them
    bool tail;    // what follows it folds as what follows the letter in the typed text's folding
};

// The ways a stored text may begin whose folding begins with letter (the first code point of a typed
// text's folding and the marks after it): its case variants, composed and decomposed, the marks in any
// order with the same meaning ("É", "é", "E" with U+0301), and the letters that fold to several
// ("ß" for "s"). A text of any other beginning folds to something else.
QList<LetterForm> letterForms(const QString& letter)
{
    const QList<char32_t> decomposed = codePoints(letter.normalized(QString::NormalizationForm_D));
    const char32_t base = decomposed.first();
    QList<char32_t> marks = decomposed.mid(1);
    // Every order of the marks (one order beyond a few: no text is stored so).
    QList<QList<char32_t>> orders{marks};
    if (marks.size() <= 4) {
        std::sort(marks.begin(), marks.end());
        orders.clear();
        do
            orders << marks;
        while (std::next_permutation(marks.begin(), marks.end()));
    }
    const bool asciiLetter = letter.size() == 1 && letter.at(0).unicode() < 0x80;
    QList<LetterForm> forms;
    const auto add = [&](const QString& text, bool tail) {
        for (LetterForm& f : forms)
            if (sqlCaseBlindCompare(f.text, text) == 0) {
                f.tail = f.tail && tail;
                return;
            }
        forms << LetterForm{text, tail};
    };
    for (const QList<char32_t>& order : std::as_const(orders)) {
        for (qsizetype i = 0; i <= order.size(); ++i) {
            // The base with the first i marks composed, the others after it.
            QList<char32_t> headPoints{base};
            headPoints += order.mid(0, i);
            const QList<char32_t> head =
                codePoints(QString::fromUcs4(headPoints.constData(), headPoints.size())
                               .normalized(QString::NormalizationForm_C));
            if (head.size() != 1) continue;
            const QList<char32_t> rest = order.mid(i);
            for (const char32_t c : QList<char32_t>{head.first()} + foldedFirsts().value(head.first())) {
                QString text = codePoint(c) + QString::fromUcs4(rest.constData(), rest.size());
                const QString folded = fnCaseFold(text);
                if (!folded.startsWith(letter)) continue;
                for (QChar& ch : text)
                    if (ch.unicode() < 0x80) ch = ch.toLower();
                // A typed letter in A to Z is followed by the typed text's next letters; the letters of
                // other alphabets that fold to it are few, sought whole.
                add(text, folded == letter && (!asciiLetter || c < 0x80));
            }
        }
    }
    return forms;
}

// The ranges, in ascending order and disjoint, that hold every text whose folding begins with folded (a
// typed text's folding): for each way the first letter may be stored, the texts that go on with the
// folding's next letters in A to Z (up to kSeekLead of them) and those that leave A to Z before their end,
// where a letter of another alphabet may fold to them.
QList<TextRange> foldedPrefixRanges(const QString& folded)
{
    const QList<char32_t> points = codePoints(folded);
    qsizetype n = 1;
    while (n < points.size() && QChar::combiningClass(points.at(n)) != 0)
        ++n;
    const QString letter = QString::fromUcs4(points.constData(), n);
    QString tail = folded.mid(letter.size());
    qsizetype ascii = 0;
    while (ascii < tail.size() && ascii + 1 < kSeekLead && tail.at(ascii).unicode() < 0x80)
        ++ascii;
    tail.truncate(ascii);
    QList<TextRange> ranges;
    for (const LetterForm& form : letterForms(letter)) {
        if (!form.tail || tail.isEmpty()) {
            ranges << TextRange{form.text, ascending(form.text)};
            continue;
        }
        ranges << TextRange{form.text + tail, ascending(form.text + tail)};
        for (qsizetype j = 0; j < tail.size(); ++j) {
            const QString before = form.text + tail.left(j);
            ranges << TextRange{before + QChar(0x80), ascending(before)};
        }
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const TextRange& a, const TextRange& b) { return sqlCaseBlindCompare(a.from, b.from) < 0; });
    // Ranges that meet (a form that is the beginning of another) become one.
    QList<TextRange> merged;
    for (const TextRange& r : std::as_const(ranges)) {
        if (!merged.isEmpty() && sqlCaseBlindCompare(r.from, merged.back().to) <= 0) {
            if (sqlCaseBlindCompare(r.to, merged.back().to) > 0) merged.back().to = r.to;
            continue;
        }
        merged << r;
    }
    return merged;
}

QList<TextSeek> rangeSeeks(const QString& term, const QList<TextRange>& ranges)
{
    QList<TextSeek> seeks;
    for (const TextRange& r : ranges)
        seeks << rangeSeek(term, r);
    return seeks;
}

QString anyOf(const QList<TextSeek>& seeks, QVariantList* values)
{
    QStringList any;
    for (const TextSeek& s : seeks) {
        if (s.condition.isEmpty()) return {};
        any << QLatin1Char('(') + s.condition + QLatin1Char(')');
        *values += s.values;
    }
    return any.join(QStringLiteral(" OR "));
}
} // namespace

QList<TextRange> sqlPrefixRanges(const QString& table, const QString& column, const QString& text)
{
    const QString folded = fnCaseFold(text);
    if (columnSortTerm(table, column).isEmpty() || folded.isEmpty()) return {};
    return foldedPrefixRanges(folded);
}

QList<TextSeek> sqlPrefixSeeks(const QString& table, const QString& column, const QString& text)
{
    const QList<TextRange> ranges = sqlPrefixRanges(table, column, text);
    if (ranges.isEmpty()) return {TextSeek{}};
    return rangeSeeks(columnSortTerm(table, column), ranges);
}

QList<TextSeek> sqlEqualsSeeks(const QString& table, const QString& column, const QString& text)
{
    const QString term = columnSortTerm(table, column);
    QList<TextSeek> seeks = sqlPrefixSeeks(table, column, text);
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (term.isEmpty() || text.isEmpty() || !ascii || text.size() > kSeekLead) return seeks;
    // A short text in A to Z: the range of the texts that begin with it becomes the equal ones (ignoring
    // the case of A to Z); a text that leaves A to Z before its end is still sought in its own range.
    const QList<TextRange> ranges = sqlPrefixRanges(table, column, text);
    const TextRange whole{text.toLower(), ascending(text.toLower())};
    for (qsizetype i = 0; i < ranges.size(); ++i)
        if (ranges.at(i).from == whole.from && ranges.at(i).to == whole.to)
            seeks[i] = TextSeek{term + QStringLiteral(" = ?"), {text}};
    return seeks;
}

QString sqlPrefixCondition(const QString& table, const QString& column, const QString& text,
                           QVariantList* values)
{
    const QString any = anyOf(sqlPrefixSeeks(table, column, text), values);
    values->append(text);
    return (any.isEmpty() ? QString() : QLatin1Char('(') + any + QStringLiteral(") AND ")) +
           sqlBeginsWith(column);
}

QString sqlEqualsCondition(const QString& table, const QString& column, const QString& text,
                           QVariantList* values)
{
    const QString any = anyOf(sqlEqualsSeeks(table, column, text), values);
    values->append(text);
    return (any.isEmpty() ? QString() : QLatin1Char('(') + any + QStringLiteral(") AND ")) +
           sqlTextEquals(column);
}

QString sqlSortIndexDDL(const QString& name, const QString& table, const QStringList& fields)
{
    QStringList columns;
    for (const QString& f : fields)
        columns << sqlSortTerm(table, f);
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(name, table, columns.join(QStringLiteral(", ")));
}

bool sqlOrderServedByIndex(const QSqlDatabase& db, const QString& select, const QVariantList& values)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + select)) return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) return false;
    bool indexed = false;
    while (q.next()) {
        // The plan's last column is its text: "SCAN t USING INDEX i", "USE TEMP B-TREE FOR ORDER BY".
        const QString step = q.value(q.record().count() - 1).toString();
        if (step.contains(QLatin1String("TEMP B-TREE"))) return false;
        if (step.contains(QLatin1String("INDEX"))) indexed = true;
    }
    return indexed;
}

QString sqlBytesIfNotUtf8(const QString& column)
{
    return QStringLiteral("nonutf8bytes(%1)").arg(column);
}

QString sqlStoredBytes(const QString& column)
{
    return QStringLiteral("CAST(%1 AS BLOB)").arg(column);
}

QString sqlInKeyList(const QString& column)
{
    return QStringLiteral("%1 IN (SELECT value FROM json_each(?))").arg(column);
}

QVariant sqlKeyList(const QVariantList& keys)
{
    QStringList numbers;
    numbers.reserve(keys.size());
    for (const QVariant& key : keys)
        numbers << QString::number(key.toLongLong());
    return QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

namespace {
QSqlQuery prepared(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) return q;
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    return q;
}

// What a count reads: one index, the way and the constraint its plan names ("SEARCH (<expr>=?)", "SCAN "),
// and nothing of the table's rows. An index that lacks a field of the condition shows in the plan as
// not covering even when its own values answer the condition: the statement's program tells, where it
// never reads a column of the table (its seek of the row waits for a column that is never asked for).
struct IndexRead
{
    QString way;
    QString index;
};
std::optional<IndexRead> indexRead(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    static const QRegularExpression step(
        QStringLiteral("^(SEARCH|SCAN) \\S+ USING (?:COVERING )?INDEX (\\S+)(?: \\((.*)\\))?$"));
    QSqlQuery plan = prepared(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    QStringList steps;
    while (plan.next())
        steps << plan.value(plan.record().count() - 1).toString();
    if (steps.size() != 1) return std::nullopt;
    const QRegularExpressionMatch m = step.match(steps.first());
    if (!m.hasMatch()) return std::nullopt;
    // EXPLAIN: addr, opcode, p1, p2, p3, p4, ...; a table's cursor is opened with its number of columns,
    // an index's with its key description "k(...)".
    QSqlQuery program = prepared(db, QStringLiteral("EXPLAIN ") + sql, values);
    QList<int> tableCursors;
    while (program.next()) {
        const QString opcode = program.value(1).toString();
        const int cursor = program.value(2).toInt();
        if (opcode == QLatin1String("OpenRead") &&
            !program.value(5).toString().startsWith(QLatin1String("k(")))
            tableCursors << cursor;
        else if ((opcode == QLatin1String("Column") || opcode == QLatin1String("Rowid") ||
                  opcode == QLatin1String("SeekRowid") || opcode == QLatin1String("NotExists")) &&
                 tableCursors.contains(cursor))
            return std::nullopt;
    }
    if (!program.isActive()) return std::nullopt;
    return IndexRead{m.captured(1) + QLatin1Char(' ') + m.captured(3), m.captured(2)};
}

// An estimate of the width of an index's entries: a text field's declared width, eight for any other
// field, two for an expression (an initial); and the field it leads with (empty: an expression).
int indexWidth(const QSqlDatabase& db, const QString& table, const QString& index, QString* leading)
{
    const TableDef* def = archiveTable(table);
    int width = 0;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA index_xinfo(%1)").arg(index))) return std::numeric_limits<int>::max();
    const QSqlRecord columns = q.record();
    while (q.next()) {
        if (q.value(columns.indexOf(QStringLiteral("key"))).toInt() == 0) continue;
        const int cid = q.value(columns.indexOf(QStringLiteral("cid"))).toInt();
        const QString name = q.value(columns.indexOf(QStringLiteral("name"))).toString();
        if (q.value(columns.indexOf(QStringLiteral("seqno"))).toInt() == 0) *leading = name;
        const FieldDef* field = def ? def->field(name) : nullptr;
        if (cid == -2)
            width += 2;
        else if (field && (field->type == FieldType::Text || field->type == FieldType::Memo))
            width += field->type == FieldType::Memo ? 255 : field->width;
        else
            width += 8;
    }
    return width;
}
} // namespace

QString sqlCountStatement(const QSqlDatabase& db, const QString& table, const QString& where,
                          const QVariantList& values)
{
    const QString plain = QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where);
    if (db.driverName() != QLatin1String("QSQLITE") || !isSqlIdentifier(table)) return plain;
    // The plan of each statement text, by connection and version of the archive's layout (a dropped or new
    // index changes it).
    static thread_local QHash<QString, QString> planned;
    QSqlQuery version(db);
    if (!version.exec(QStringLiteral("PRAGMA schema_version")) || !version.next()) return plain;
    const QString key =
        db.connectionName() + QLatin1Char('\n') + version.value(0).toString() + QLatin1Char('\n') + plain;
    if (const auto it = planned.constFind(key); it != planned.cend()) return it.value();
    if (planned.size() > 256) planned.clear();

    QString best = plain;
    if (const std::optional<IndexRead> own = indexRead(db, plain, values)) {
        QString leading;
        int narrowest = indexWidth(db, table, own->index, &leading);
        QSqlQuery list(db);
        list.exec(QStringLiteral("PRAGMA index_list(%1)").arg(table));
        QStringList indexes;
        while (list.next())
            indexes << list.value(1).toString();
        for (const QString& index : std::as_const(indexes)) {
            if (index == own->index || !isSqlIdentifier(index)) continue;
            // Only a narrower index that the condition can seek (it names its leading field) is planned.
            const int width = indexWidth(db, table, index, &leading);
            if (width >= narrowest || (own->way.startsWith(QLatin1String("SEARCH")) && !leading.isEmpty() &&
                                       !where.contains(leading, Qt::CaseInsensitive)))
                continue;
            const QString named =
                QStringLiteral("SELECT COUNT(*) FROM %1 INDEXED BY %2%3").arg(table, index, where);
            const std::optional<IndexRead> read = indexRead(db, named, values);
            if (!read || read->way != own->way) continue;
            narrowest = width;
            best = named;
        }
    }
    planned.insert(key, best);
    return best;
}

bool sqlIndexMissing(const QSqlError& error)
{
    return error.databaseText().contains(QLatin1String("no such index"), Qt::CaseInsensitive);
}
