// LIKE patterns built from what a user typed: the user's % and _ are taken literally.
#pragma once

#include <QString>

// The condition "column LIKE ? ESCAPE '\'" to bind with one of the patterns below.
QString sqlLikeCondition(const QString& column);
// The typed text with the wildcards and the escape character escaped.
QString sqlLikeEscaped(const QString& text);
// A pattern matching every value that begins with text.
QString sqlLikePrefix(const QString& text);
