#include "CardListQueries.h"

#include "SqlLike.h"

#include <QSet>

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

std::optional<TownRow> fnLookupTown(const QSqlDatabase& db, const QString& typed, bool prefix, DbError* error)
{
    const QString town = QStringLiteral("sComune");
    QSqlQuery q =
        sqlExec(db,
                QStringLiteral("SELECT sComune, sCap, sProvincia, sRegione, sNazione FROM tblCodiciComuni "
                               "WHERE ") +
                    (prefix ? sqlLikeCondition(town) : sqlTextEquals(town)) +
                    QStringLiteral(" ORDER BY IDComune LIMIT 1"),
                {prefix ? sqlLikePrefix(typed) : typed}, error);
    if (!q.next()) return std::nullopt;
    return TownRow{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
}

QList<TownMatch> fnFindTowns(const QSqlDatabase& db, const QString& typed, DbError* error)
{
    QSqlQuery q = sqlExec(db,
                          QStringLiteral("SELECT sComune, sProvincia, sRegione, sCodiceCatastale FROM "
                                         "tblCodiciComuni WHERE ") +
                              sqlTextEquals(QStringLiteral("sComune")) + QStringLiteral(" ORDER BY IDComune"),
                          {typed}, error);
    QList<TownMatch> found;
    while (q.next())
        found << TownMatch{q.value(0), q.value(1), q.value(2), q.value(3)};
    return found;
}
