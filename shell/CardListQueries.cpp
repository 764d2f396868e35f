#include "CardListQueries.h"

#include "SqlLike.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>

QString fnFoldText(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return fnCaseFold(out);
}

namespace {

// Every spelling of a letter at the start of a name, case folded: the letter and the accented letters
// of the Latin alphabets that fold to it.
QStringList letterSpellings(const QString& letter)
{
    const QString folded = fnFoldText(letter);
    // The comparison ignores case already: one spelling of each accented letter is enough.
    QStringList out{fnCaseFold(letter)};
    for (char16_t u = 0xC0; u <= 0x24F; ++u) {
        const QString c = fnCaseFold(QString(QChar{u}));
        if (fnFoldText(c) == folded && !out.contains(c)) out << c;
    }
    return out;
}

// The letters that letter names: itself, or every letter of a range "H-K".
QStringList initialsOf(const QString& letter)
{
    QStringList initials{letter};
    if (letter.size() == 3 && letter[1] == QLatin1Char('-') && letter[0] <= letter[2]) {
        initials.clear();
        for (char16_t c = letter[0].unicode(); c <= letter[2].unicode(); ++c)
            initials << QString(QChar(c));
    }
    return initials;
}

QStringList spellingsOf(const QString& letter)
{
    QStringList spellings;
    for (const QString& initial : initialsOf(letter))
        spellings << letterSpellings(initial);
    return spellings;
}

} // namespace

const QList<QPair<char32_t, char32_t>>& fnFoldingBlocks()
{
    // Latin, the letter-like symbols and the Latin ligatures: the only blocks with a character whose
    // folding begins with a Latin letter, a digit or an accented Latin letter (a test checks the rest).
    static const QList<QPair<char32_t, char32_t>> blocks{{0x0000, 0x052F}, {0x1E00, 0x1FFF}, {0x2100, 0x214F},
                                                         {0x2C60, 0x2C7F}, {0xA720, 0xA7FF}, {0xAB30, 0xAB6F},
                                                         {0xFB00, 0xFB06}};
    return blocks;
}

QList<TextRange> fnInitialRanges(const QString& letter)
{
    static QHash<QString, QList<TextRange>> known;
    if (const auto it = known.constFind(letter); it != known.constEnd()) return *it;
    const QStringList spellings = spellingsOf(letter);
    QList<char32_t> points;
    for (const auto& [first, last] : fnFoldingBlocks()) {
        for (char32_t c = first; c <= last; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const QString folded = fnCaseFold(QString::fromUcs4(&c, 1));
            for (const QString& s : spellings) {
                if (!folded.startsWith(s)) continue;
                points << c;
                break;
            }
        }
    }
    const QList<TextRange> ranges = sqlInitialRanges(points);
    known.insert(letter, ranges);
    return ranges;
}

SqlCondition fnInitialCondition(const QString& field, const QString& letter)
{
    const QStringList spellings = spellingsOf(letter);
    SqlCondition cond;
    cond.rangeField = field;
    cond.ranges = fnInitialRanges(letter);
    QStringList parts;
    for (const QString& s : std::as_const(spellings)) {
        parts << sqlLikeCondition(field);
        cond.values << sqlLikePrefix(s);
    }
    cond.sql = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return cond;
}

namespace {

// The municipality rows, with columns, whose name is typed (or begins with it, with prefix), compared
// without case and accents, in the table's order; at most limit of them (0: all). The engine narrows
// the rows to the names whose initial is the typed one in any case and accent; the program compares
// the rest. An empty text names no town.
QList<QSqlRecord> findTowns(const QSqlDatabase& db, const QString& columns, const QString& typed, bool prefix,
                            int limit, DbError* error)
{
    if (error) *error = DbError::None;
    const QString key = fnFoldText(typed);
    if (typed.trimmed().isEmpty() || key.isEmpty()) return {};
    const SqlCondition initial = fnInitialCondition(QStringLiteral("sComune"), key.left(1));
    QSqlQuery q = sqlExec(
        db,
        QStringLiteral("SELECT %1 FROM tblCodiciComuni WHERE %2 ORDER BY IDComune").arg(columns, initial.sql),
        initial.values, error);
    QList<QSqlRecord> found;
    while (q.next()) {
        const QString name = fnFoldText(q.value(0).toString());
        if (prefix ? name.startsWith(key) : name == key) found << q.record();
        if (limit > 0 && found.size() >= limit) break;
    }
    return found;
}

} // namespace

std::optional<TownRow> fnLookupTown(const QSqlDatabase& db, const QString& typed, bool prefix, DbError* error)
{
    const QList<QSqlRecord> rows = findTowns(
        db, QStringLiteral("sComune, sCap, sProvincia, sRegione, sNazione"), typed, prefix, 1, error);
    if (rows.isEmpty()) return std::nullopt;
    const QSqlRecord& r = rows.constFirst();
    return TownRow{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4)};
}

QList<TownMatch> fnFindTowns(const QSqlDatabase& db, const QString& typed, DbError* error)
{
    QList<TownMatch> found;
    for (const QSqlRecord& r : findTowns(
             db, QStringLiteral("sComune, sProvincia, sRegione, sCodiceCatastale"), typed, false, 0, error))
        found << TownMatch{r.value(0), r.value(1), r.value(2), r.value(3)};
    return found;
}
