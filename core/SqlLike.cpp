/*
 * Builds LIKE conditions and patterns that share the backslash as escape character, so they belong
 * together: the prefix pattern for 50% is 50\%%.
 */
#include "SqlLike.h"

QString sqlLikeCondition(const QString& column)
{
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

QString sqlLikeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is escaped too, or a typed one would escape the character after it.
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
