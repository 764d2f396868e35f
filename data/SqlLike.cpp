#include "SqlLike.h"

#include "Schema.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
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
    const auto* utf16 = static_cast<const QChar*>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    if (!utf16) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const QString folded = fnCaseFold(QString::fromRawData(utf16, bytes / 2));
    sqlite3_result_text16(context, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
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
                                      sqlCaseFold, nullptr, nullptr, nullptr) == SQLITE_OK;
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
        QString sorted =
            m.captured(1).isEmpty() ? m.captured(2) : m.captured(1) + QLatin1Char('.') + m.captured(2);
        sorted += QStringLiteral(" COLLATE NOCASE");
        if (!m.captured(3).isEmpty()) sorted += QLatin1Char(' ') + m.captured(3).toUpper();
        t = sorted;
    }
    return terms.join(QStringLiteral(", "));
}
