#include "SqlLike.h"

#include "Schema.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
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
    return text.left(text.size() - 1) + codePoint(nextInOrder(text.back().unicode()));
}

TextSeek rangeSeek(const QString& term, const TextRange& range)
{
    TextSeek seek;
    seek.condition = sqlTextRange(term, range, &seek.values);
    return seek;
}

// The typed text's leading characters that get seeks of their own (see nonAsciiRanges): a longer text is
// sought by its first kSeekLead characters, and the folded comparison confirms the rest. The seeks then
// stay a few whatever the text's length, and the statement grows only by the text itself.
constexpr qsizetype kSeekLead = 24;

// A folded text begins with the small letters of the typed text's ASCII beginning, but for its last one
// when a mark follows it (a composed letter folds whole). A stored text whose folding begins so either
// begins so itself, ignoring the case of A to Z, or leaves ASCII at some place j before: it then begins
// with the first j of those letters and a code point from U+0080 on. Those are the ranges after the
// first, in ascending order.
QList<TextRange> nonAsciiRanges(const QString& lead)
{
    QList<TextRange> ranges;
    for (qsizetype j = lead.size() - 1; j >= 0; --j) {
        const QString before = lead.left(j);
        ranges << TextRange{before + QChar(0x80), before.isEmpty() ? QString() : ascending(before)};
    }
    return ranges;
}

QString asciiLead(const QString& text, bool* whole)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n).unicode() < 0x80)
        ++n;
    *whole = n == text.size();
    return text.left(*whole || n == 0 ? n : n - 1).toLower();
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
    bool whole = false;
    const QString lead = asciiLead(text, &whole).left(kSeekLead);
    if (columnSortTerm(table, column).isEmpty() || lead.isEmpty()) return {};
    return QList<TextRange>{{lead, ascending(lead)}} + nonAsciiRanges(lead);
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
    bool whole = false;
    const QString lead = asciiLead(text, &whole);
    if (term.isEmpty() || lead.isEmpty()) return {TextSeek{}};
    // A long text, or one that leaves ASCII: the texts that begin as it does.
    if (!whole || lead.size() > kSeekLead) return sqlPrefixSeeks(table, column, text);
    // An ASCII text: an equal one, ignoring the case of A to Z, or one that leaves ASCII before its end.
    return QList<TextSeek>{TextSeek{term + QStringLiteral(" = ?"), {text}}} +
           rangeSeeks(term, nonAsciiRanges(lead));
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
