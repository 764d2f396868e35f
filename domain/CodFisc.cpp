/*
 * Builds the code from left to right: three letters of the surname, three of the name, year, month
 * letter, day and town code, then a check letter worked out from what precedes it. Both name parts
 * are sorted into consonants and vowels by collect() before their three letters are chosen.
 */
#include "CodFisc.h"

#include "NameInitial.h"

namespace {
const QString kVowels = QStringLiteral("AEIOU");
const QString kConsonants = QStringLiteral("BCDFGHJKLMNPQRSTVWXYZ");
const QString kMonths = QStringLiteral("ABCDEHLMPRST");
// In both tables a character's value is its index halved, two characters to a value; a letter
// without a digit beside it is doubled to keep the pairs in step. Here A is at index 2 and counts
// 1.
const QString kOddValues = QStringLiteral("B1A0KKPPLLC2QQD3RRE4VVOOSSF5TTG6UUH7MMI8NNJ9WWZZYYXX");
const QString kEvenValues = QStringLiteral("A0B1C2D3E4F5G6H7I8J9KKLLMMNNOOPPQQRRSSTTUUVVWWXXYYZZ");

struct Letters
{
    QString consonants;
    QString vowels;
};

// Vowels and consonants in order, every other character skipped; stops after maxConsonants.
Letters collect(const QString& s, qsizetype maxConsonants)
{
    Letters l;
    for (QChar c : fnFoldLatin(s)) {
        if (kVowels.contains(c)) {
            l.vowels += c;
        } else if (kConsonants.contains(c)) {
            l.consonants += c;
            // Later vowels are not needed once three consonants fill the part. A maximum of −1
            // equals no size, so the whole text is read.
            if (l.consonants.size() == maxConsonants) break;
        }
    }
    return l;
}

QString fillToThree(const Letters& l)
{
    // Consonants first, then vowels, then X as filler: FO gives FOX.
    return (l.consonants + l.vowels + QStringLiteral("XXX")).left(3);
}

QString surnamePart(const QString& sCognome)
{
    return fillToThree(collect(sCognome, 3));
}

QString namePart(const QString& sNome)
{
    const Letters l = collect(sNome, -1);
    // With four or more consonants the second is skipped: GIANFRANCO has G, N, F, R, N, C and
    // gives GFR.
    if (l.consonants.size() > 3) return QString(l.consonants[0]) + l.consonants[2] + l.consonants[3];
    return fillToThree(l);
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A character found in neither table, and a position past the end of the code, count 0.
QChar checkLetter(const QString& code)
{
    int sum = 0;
    for (qsizetype i = 0; i < 15 && i < code.size(); ++i) {
        const QString& table = i % 2 == 0 ? kOddValues : kEvenValues; // position i + 1
        const qsizetype index = table.indexOf(code[i]);
        if (index >= 0) sum += static_cast<int>(index / 2);
    }
    return QChar(u'A' + sum % 26);
}
} // namespace

QString fnCalcCodFisc(const QString& sCognome, const QString& sNome, const QDate& dtNascita,
                      const QString& sSesso, const QString& sCodiceCatastale)
{
    // A year below 1 is refused too, since its remainder by 100 could bring a minus sign into the
    // code.
    if (!dtNascita.isValid() || dtNascita.year() < 1) return {};
    const int day = dtNascita.day() + (sSesso.toUpper() == QLatin1String("F") ? 40 : 0);
    const QString code = surnamePart(sCognome) + namePart(sNome) + twoDigits(dtNascita.year() % 100) +
                         kMonths[dtNascita.month() - 1] + twoDigits(day) +
                         sCodiceCatastale.trimmed().toUpper();
    return code + checkLetter(code);
}
