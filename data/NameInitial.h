// The initial of a name, under which every letter filter, tab and picker lists it, and the fold of a
// letter to the 26 Latin capitals that the initial and the tax code share.
//
// A name's initial is its first character once the leading blanks and quotes are passed over, folded:
// "Øster" is under O, "Łukasz" under L, "Þór" under T, "'Ndrina" under N, "3M" under 3. A name whose
// first character folds to no Latin letter or digit (Greek, Cyrillic, a sign) is under "0", with the
// digits' own "0", so that every name is under exactly one letter.
//
// The engine computes the same initial with its own functions only (sqlNameInitial()), so that a
// condition on it, and an index on it, work in the plain sqlite3 shell and on other engines too.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The fold of one character to the 26 Latin capitals: its capital with accents and other marks taken
// off (canonical decomposition), and the Latin letters that no decomposition takes apart written with
// the capitals they stand for (Æ AE, Ø O, Ł L, Þ TH, ß SS, Ħ H, Ŀ L…). Any other character comes back
// as its capital without marks (a digit, a blank, a Greek letter).
QString fnFoldLatin(char32_t c);
// The fold of every character of text, in order.
QString fnFoldLatin(const QString& text);

// The letter, 'A' to 'Z' or '0' to '9', under which a name that begins with c is listed: the first
// Latin capital or digit of c's fold; '0' when it has none.
char fnInitialLetter(char32_t c);
// The characters passed over at the start of a name: blanks and quotes.
const QString& fnInitialSkipped();
// The initial of a name: the letter of its first character after the leading blanks and quotes; '0'
// for a name that has none.
char fnNameInitial(const QString& name);

// The table of initials: the code points whose letter is not '0', in spans of code points that follow
// one another closely; letters[i] is the letter of first + i ('0' for those in between). Every code
// point of no span has the letter '0'.
struct InitialSpan
{
    char32_t first = 0;
    QByteArray letters;
    char32_t last() const { return first + char32_t(letters.size()) - 1; }
};
const QList<InitialSpan>& fnInitialSpans();
// The blocks of code points that the table looks through: no character outside them folds to a Latin
// letter (a test checks every other code point).
const QList<QPair<char32_t, char32_t>>& fnInitialBlocks();

// The expression that gives, as the one-character text fnNameInitial() gives, the initial of the text in
// column, written with the engine's own functions (unicode, ltrim, substr, CASE). A condition on the
// initial compares this very expression, so that an index on it serves the condition.
QString sqlNameInitial(const QString& column);
