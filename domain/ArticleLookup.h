// The article search of the row dialog, without the dialog: which articles its list holds for a key,
// internal code, description or bar code the user typed. A key is matched whole; a text by its
// beginning, ignoring case but not accents, its % and _ plain characters; a bar code whole first and
// only then as the beginning of the lowest code, so that a short code never finds an article whose code
// merely begins with it. What matches is listed and its first article shown; when nothing matches,
// every article is listed again and none is chosen.
#pragma once

#include "Archive.h"
#include "SqlLike.h"

#include <QVariantList>

class ArticleLookup
{
public:
    enum class Outcome {
        All,   // nothing to search (an empty text, a field no search names): every article listed
        None,  // nothing matched: every article listed, no article chosen
        Found, // the articles that matched listed, the first of them chosen
    };

    struct Result
    {
        Outcome outcome = Outcome::All;
        QString condition;   // the list's filter; empty for every article
        QVariantList values; // its values, in order
        // Ranges of rangeField that hold every article the filter keeps (DataSource::setNarrowing): a code's
        // prefix, which the list, sorted by code, reads one range after another on the index of codes.
        // Empty: the filter finds its articles itself.
        QString rangeField;
        QList<TextRange> ranges;
    };

    // The search of field (IDArticolo, sCodInterno, sDescrizione or sBarCode) for value: whole an equal
    // value, otherwise as described above. The typed value reaches the statements as a value only.
    static Result find(const QSqlDatabase& db, const QString& field, const QVariant& value, bool whole);

    // The statement of the article list under a filter (empty for every article), and its order.
    static QString listStatement(const QString& condition = {});
    static QString listOrder();
};
