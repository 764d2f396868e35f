#include "CardListQueries.h"

#include "NameInitial.h"
#include "SqlLike.h"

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

SqlCondition fnInitialCondition(const QString& field, const QString& letter)
{
    const QString initial = sqlNameInitial(field);
    const QString l = letter.toUpper();
    if (l.size() == 3 && l.at(1) == QLatin1Char('-'))
        return {initial + QStringLiteral(" BETWEEN ? AND ?"), {QString(l.at(0)), QString(l.at(2))}};
    return {initial + QStringLiteral(" = ?"), {l}};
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
    // The towns under the typed text's initial, and those under "0": a letter that only a compatibility
    // decomposition makes Latin ("Ĳ" for "ij") has no initial of its own, but the comparison below
    // folds it as the typed text.
    const QString initial = sqlNameInitial(QStringLiteral("sComune")) + QStringLiteral(" IN (?, '0')");
    QSqlQuery q = sqlExec(
        db, QStringLiteral("SELECT %1 FROM tblCodiciComuni WHERE %2 ORDER BY IDComune").arg(columns, initial),
        {QString(QLatin1Char(fnNameInitial(key)))}, error);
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
