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

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;
class QSqlError;

// The program's case folding: full Unicode case folding ("Straße" and "STRASSE" give "strasse", "È"
// gives "è"), in composed form. Two texts are equal ignoring case when their foldings are equal.
QString fnCaseFold(const QString& text);

// Registers casefold() on an open SQLite connection; false when the connection is not SQLite's.
bool registerTextFunctions(const QSqlDatabase& db);

// "column equals ?, ignoring case", to bind with the text as it is.
QString sqlTextEquals(const QString& column);

// "column begins with ?, ignoring case", to bind with the text as it is: the rows of sqlLikeCondition with
// sqlLikePrefix(text), for a text of any length (the engine refuses a long LIKE pattern). On PostgreSQL
// starts_with(casefold(column), casefold(?)) says the same.
QString sqlBeginsWith(const QString& column);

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

// One field of a sort order as the ORDER BY and the conditions on it name it: a text field of the archive
// layout with the case-blind comparison of sqlOrderBy(), any other field as it is. An index column
// written so (sqlSortIndexDDL) serves an ORDER BY and the range conditions written so.
QString sqlSortTerm(const QString& table, const QString& field);

// A half-open range of texts in the case-blind sort order: the texts that sort at or after from and
// before to; a null from or to leaves that end open.
struct TextRange
{
    QString from;
    QString to;
};
// The ranges, in ascending order, that hold the texts whose first code point is one of initials (the
// capitals A to Z sort as their small letters there); with complement, those that hold every other text,
// the empty one included.
QList<TextRange> sqlInitialRanges(QList<char32_t> initials, bool complement = false);
// How the case-blind sort order compares two texts (<0, 0, >0), as the engine compares them.
int sqlCaseBlindCompare(const QString& a, const QString& b);
// "column lies in range", with the values to bind; column is a sort term (sqlSortTerm).
QString sqlTextRange(const QString& sortTerm, const TextRange& range, QVariantList* values);

// A case-blind look-up (sqlTextEquals, a prefix of sqlLikeCondition) in a form that an index on the field's
// sort term serves: the rows it matches lie in a few seeks of that index, in the case-blind order, and the
// folded comparison itself only confirms the rows the seeks find. The seeks hold every row the look-up
// matches, letters that fold to other letters ("ß", "ſ", "K") included, and only the texts whose first
// letter folds as the typed one's: "Écrou" seeks "Écrou", "écrou" and "E" with U+0301 then "crou", "sa"
// seeks "sa" and the few letters that fold to an s ("ß", "ſ"...), never every text that begins outside A to
// Z. A text is sought by its first few characters, so that the seeks and the statement grow no faster than
// the text.
struct TextSeek
{
    QString condition;   // on the sort term; empty: the whole field
    QVariantList values; // its values, in order
};
// The seeks of "column begins with text" and of "column equals text", ignoring case, in ascending order
// of the sort term and disjoint; column is a field as the statement names it (qualified or not) and
// table tells its type. A field that is not text gets one seek with no condition.
QList<TextSeek> sqlPrefixSeeks(const QString& table, const QString& column, const QString& text);
// The ranges of the sort term that the seeks of "column begins with text" read, in the same order, each
// closed at both ends; empty when they read the whole field (a field that is not text, an empty text).
QList<TextRange> sqlPrefixRanges(const QString& table, const QString& column, const QString& text);
QList<TextSeek> sqlEqualsSeeks(const QString& table, const QString& column, const QString& text);
// One condition for a filter: "column begins with text" (or equals it), ignoring case, with its values;
// the same rows as sqlBeginsWith with text (sqlTextEquals with text).
QString sqlPrefixCondition(const QString& table, const QString& column, const QString& text,
                           QVariantList* values);
QString sqlEqualsCondition(const QString& table, const QString& column, const QString& text,
                           QVariantList* values);

// The statement that makes the index name on table's fields (sort terms of sqlSortTerm, then the key)
// when the archive lacks it; run again, it changes nothing.
QString sqlSortIndexDDL(const QString& name, const QString& table, const QStringList& fields);

// "column is one of the keys of a list", the list bound as one value (sqlKeyList()): a statement that names
// hundreds of keys binds one value, not a value for each (each costs more than the statement's own work).
// On SQLite the list is read by json_each(); on PostgreSQL "column = ANY(?)" says the same.
QString sqlInKeyList(const QString& column);
QVariant sqlKeyList(const QVariantList& keys);

// The statement that counts the rows of table that meet where (" WHERE ..." or empty), along the
// narrowest index that serves the condition as the engine's own choice does: a count reads every entry of
// the index it walks, and the engine, for which indexes that serve a condition alike cost alike, may walk
// a wide one (for a letter, an index of the initial and the description, where one of the initial and the
// key holds a fifth of its pages). On SQLite it names that index with INDEXED BY; it is the plain count
// when no index is narrower than the engine's choice, when the archive lacks the index (the start-up may
// go on without an index it could not make) and on other engines. Planned once for each statement text and
// archive layout of a connection.
QString sqlCountStatement(const QSqlDatabase& db, const QString& table, const QString& where,
                          const QVariantList& values = {});
// Whether a statement failed because an index it names is gone (dropped once its count was planned): the
// plain count (sqlCountStatement() plans again) answers instead.
bool sqlIndexMissing(const QSqlError& error);

// Whether the engine reads the rows of a SELECT (with its values) in the order of its ORDER BY from an
// index, without sorting them first.
bool sqlOrderServedByIndex(const QSqlDatabase& db, const QString& select, const QVariantList& values = {});

// Text that another program stored in a legacy encoding: bytes that are not valid UTF-8. A select list
// carries sqlBytesIfNotUtf8(column) beside a text column to tell such a text from its reading: the stored
// bytes of a text that is not valid UTF-8, NULL for any other value (a valid text, a number, a blob, NULL),
// so that a page whose texts are all valid reads nothing more. On SQLite the function is registered by
// registerTextFunctions(); on PostgreSQL every text is valid in the database's encoding and this is NULL.
QString sqlBytesIfNotUtf8(const QString& column);
// The stored bytes of column, to compare a text with the bytes it is stored as ("CAST(column AS BLOB)";
// on PostgreSQL convert_to(column, 'UTF8')).
QString sqlStoredBytes(const QString& column);
