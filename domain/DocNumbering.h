// The numbers of the fiscal documents: the proposal of the next number of a type's series in the
// current year, and the check that keeps a number unique in its series and year.
#pragma once

#include "Archive.h"

#include <QDate>
#include <QString>
#include <optional>

class DocNumbering
{
public:
    // The most digits a document number has: the width of every box a number is typed or shown in.
    static constexpr int kNumberDigits = 6;

    // Why a proposal failed: the error and the engine's description of it.
    struct Failure
    {
        DbError error = DbError::None;
        QString description;
    };

    // The highest number of the series of iTipo dated in the current year (Clock::today()) plus one;
    // 1 when the series has none. After a failure the result is 0 and *failure says why (the window
    // shows it as a critical message titled with the error number).
    static qint32 fnNextDocNumber(int iTipo, Failure* failure = nullptr);

    // Whether a document of the series of iTipo dated in the year of dtData has the number lNumero or
    // a greater one, the document with key lExcludeID left out (0 leaves none out). Callers run it in
    // their checks and again inside their saving transaction. nullopt when the query failed (*error
    // says why).
    static std::optional<bool> numberTaken(int iTipo, qint32 lNumero, const QDate& dtData,
                                           qint64 lExcludeID = 0, DbError* error = nullptr);
};
