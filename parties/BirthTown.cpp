/*
 * Turns a typed town name into a row of the municipality table: no match, one match and several
 * each end in their own outcome, and several are settled by the user's pick. The look-up and the
 * tax code share that step and differ in what they do with the remembered row.
 */
#include "BirthTown.h"

#include "Archive.h"
#include "PromptService.h"

#include <QStringList>

bool BirthTown::Result::foreign() const
{
    return town.sRegione.toString() == QLatin1String("EE");
}

BirthTown::BirthTown(QWidget* parent, QString title) : m_parent(parent), m_title(std::move(title)) {}

QString BirthTown::choiceText(const TownMatch& town)
{
    return town.sComune.toString() + QStringLiteral(" (") + town.sProvincia.toString() + QLatin1Char(')');
}

BirthTown::Result BirthTown::resolve(const QString& typed)
{
    DbError error = DbError::None;
    const QList<TownMatch> towns = fnFindTowns(Archive::archive(), typed, &error);
    if (error != DbError::None) return {Outcome::Failed, {}};
    if (towns.isEmpty()) return {Outcome::NotFound, {}};
    if (towns.size() == 1) return {Outcome::Found, towns.constFirst()};
    QStringList choices;
    for (const TownMatch& t : towns)
        choices << choiceText(t);
    // The pick is a position in choices, so these must keep the order of towns: 1 takes the second
    // row.
    const std::optional<int> chosen = prompt().pick(m_parent, m_title, QString(), choices);
    if (!chosen) return {Outcome::Cancelled, {}};
    return {Outcome::Found, towns.at(*chosen)};
}

BirthTown::Result BirthTown::lookup(const QString& typed)
{
    const Result r = resolve(typed);
    if (r.outcome == Outcome::Found)
        m_remembered = r.town;
    else if (r.outcome == Outcome::NotFound)
        m_remembered.reset();
    return r;
}

BirthTown::Result BirthTown::forTaxCode(const QString& typed)
{
    // The match is exact, case included.
    if (m_remembered && m_remembered->sComune.toString() == typed) return {Outcome::Found, *m_remembered};
    return resolve(typed);
}
