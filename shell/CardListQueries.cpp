#include "CardListQueries.h"

#include "SqlLike.h"

#include <QSet>
#include <functional>

QString fnFoldText(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toCaseFolded();
}

namespace {

// Every spelling of a letter at the start of a name: both cases, and the accented letters of the
// Latin alphabets that fold to it.
QStringList letterSpellings(const QString& letter)
{
    const QString folded = fnFoldText(letter);
    QStringList out{letter.toUpper(), letter.toLower()};
    for (char16_t u = 0xC0; u <= 0x24F; ++u) {
        const QString c(QChar{u});
        if (fnFoldText(c) == folded && !out.contains(c)) out << c;
    }
    out.removeDuplicates();
    return out;
}

} // namespace

SqlCondition fnInitialCondition(const QString& field, const QString& letter)
{
    QStringList initials{letter};
    if (letter.size() == 3 && letter[1] == QLatin1Char('-') && letter[0] <= letter[2]) {
        initials.clear();
        for (char16_t c = letter[0].unicode(); c <= letter[2].unicode(); ++c)
            initials << QString(QChar(c));
    }
    QStringList spellings;
    for (const QString& initial : std::as_const(initials))
        spellings << letterSpellings(initial);
    SqlCondition cond;
    QStringList parts;
    for (const QString& s : std::as_const(spellings)) {
        parts << sqlLikeCondition(field);
        cond.values << sqlLikePrefix(s);
    }
    cond.sql = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return cond;
}

namespace {

// The rows of the municipality table whose town is the typed one (prefix: begins with it), ignoring
// case in full Unicode, with the given columns after sComune; visit gets each and answers whether to
// go on.
void forEachTown(const QSqlDatabase& db, const QString& typed, bool prefix, const QString& columns,
                 DbError* error, const std::function<bool(const QSqlQuery&)>& visit)
{
    // The engine compares only ASCII letters in any case: every other character of the pattern is a
    // one-character wildcard here, and the program compares the candidates in full.
    QString pattern;
    for (const QChar c : typed) {
        if (c.unicode() < 128)
            pattern += sqlLikeEscaped(QString(c));
        else
            pattern += QLatin1Char('_');
    }
    if (prefix) pattern += QLatin1Char('%');
    QSqlQuery q = sqlExec(
        db,
        QStringLiteral("SELECT sComune, ") + columns + QStringLiteral(" FROM tblCodiciComuni WHERE ") +
            sqlLikeCondition(QStringLiteral("sComune")) + QStringLiteral(" ORDER BY IDComune"),
        {pattern}, error);
    const QString want = typed.toCaseFolded();
    while (q.next()) {
        const QString town = q.value(0).toString().toCaseFolded();
        if ((prefix ? town.startsWith(want) : town == want) && !visit(q)) return;
    }
}

} // namespace

std::optional<TownRow> fnLookupTown(const QSqlDatabase& db, const QString& typed, bool prefix, DbError* error)
{
    std::optional<TownRow> found;
    forEachTown(db, typed, prefix, QStringLiteral("sCap, sProvincia, sRegione, sNazione"), error,
                [&](const QSqlQuery& q) {
                    found = TownRow{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
                    return false;
                });
    return found;
}

QList<TownMatch> fnFindTowns(const QSqlDatabase& db, const QString& typed, DbError* error)
{
    QList<TownMatch> found;
    forEachTown(db, typed, false, QStringLiteral("sProvincia, sRegione, sCodiceCatastale"), error,
                [&](const QSqlQuery& q) {
                    found << TownMatch{q.value(0), q.value(1), q.value(2), q.value(3)};
                    return true;
                });
    return found;
}
