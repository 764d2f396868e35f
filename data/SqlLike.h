// Text look-ups in SQL: THE way the program compares a text field with what a user typed or a value it
// holds, for equality ("already present", a user name, a code) and for prefix matching (find by code,
// the letter filter, a town). Both ignore case for every letter of every alphabet ("È" = "è",
// "STRASSE" = "Straße"), and the user's % and _ are plain characters. Every look-up of a text field
// goes through sqlTextEquals() or sqlLikeCondition(); never a bare "=" or "LIKE" on text.
//
// Text sort orders ignore case too, through sqlOrderBy() below; it is the one place that names a
// collation.
//
// The dialect lives here only. On SQLite the data layer registers casefold(text) on every connection
// (registerTextFunctions(), called by Archive when it opens one), built on fnCaseFold() below. On
// PostgreSQL 18 casefold() is a built-in function with the same meaning, so the same statements run
// unchanged; on an older PostgreSQL these helpers would emit lower(...) in its place (or the equality
// would use a nondeterministic ICU collation, "und-u-ks-level2"), and the escape clause stays as is.
#pragma once

#include <QString>

class QSqlDatabase;

// The program's case folding: full Unicode case folding ("Straße" and "STRASSE" give "strasse", "È"
// gives "è"), in composed form. Two texts are equal ignoring case when their foldings are equal.
QString fnCaseFold(const QString& text);

// Registers casefold() on an open SQLite connection; false when the connection is not SQLite's.
bool registerTextFunctions(const QSqlDatabase& db);

// "column equals ?, ignoring case", to bind with the text as it is.
QString sqlTextEquals(const QString& column);

// "column matches the LIKE pattern ?, ignoring case", to bind with one of the patterns below.
QString sqlLikeCondition(const QString& column);
// The typed text with the wildcards and the escape character escaped.
QString sqlLikeEscaped(const QString& text);
// A pattern matching every value that begins with text.
QString sqlLikePrefix(const QString& text);

// An ORDER BY list of field names as the windows write it ("sCognomeRS", "tblArticoli.sDescrizione,
// IDArticolo DESC"), with every text field of the archive layout sorted without regard to case; table
// is the table of the fields written without one. Anything that is not a plain field name stays as it
// is. The comparison is SQLite's built-in NOCASE: an index declared with it serves the order, and the
// archive stays readable and writable by the plain sqlite3 shell, which a collation registered by the
// program would prevent. It folds the letters A to Z only, so a name that begins with an accented
// capital still sorts after "Z". On PostgreSQL the same text runs unchanged once the database holds a
// collation named nocase (CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2',
// deterministic = false)), which also sorts an accented letter beside its plain one; an index on the
// field with that collation serves the order there too.
QString sqlOrderBy(const QString& table, const QString& order);
