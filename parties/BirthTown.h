// The birth town of a party: which row of the municipality table a typed name stands for, asked through
// the prompt service when several towns share the name (Livo in two provinces, Palau also a foreign
// state), and remembered for the tax code while the name stays as the look-up left it.
#pragma once

#include "CardListQueries.h"

#include <QString>
#include <optional>

class QWidget;

class BirthTown
{
public:
    enum class Outcome {
        Found,     // town holds the row
        NotFound,  // no row has that name
        Cancelled, // several rows have it and the user chose none
        Failed,    // the archive could not be read
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        TownMatch town;
        bool foreign() const; // a foreign state (region "EE")
    };

    // title: the caption of the pick list (the birth place's label); parent: its owner.
    BirthTown(QWidget* parent, QString title);

    // The birth-place look-up: always resolves the name again; a town found is remembered.
    Result lookup(const QString& typed);
    // The tax code's town: the remembered one while typed is still the name it left, else resolved as
    // the look-up does (without remembering it).
    Result forTaxCode(const QString& typed);
    // Another party shown, or a new one: nothing is remembered.
    void forget() { m_remembered.reset(); }

    // The pick list's text of a town: its name and, in brackets, its province ("Palau (EE)").
    static QString choiceText(const TownMatch& town);

private:
    Result resolve(const QString& typed);

    QWidget* m_parent;
    QString m_title;
    std::optional<TownMatch> m_remembered;
};
