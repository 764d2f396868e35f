// The Italian fiscal code of a person, from surname, name, birth date, sex and the cadastral code
// of the birth town.
#pragma once

#include <QDate>
#include <QString>

// Letters with diacritics count as their plain letter (NICOLÒ as NICOLO, Ç as C), as the offices
// read them, and the letters of other alphabets of Latin letters as fnFoldLatin() writes them (Ø as O,
// Þ as TH, Ħ as H). sSesso "F" (any case) adds 40 to the day. Empty for an invalid birth date.
QString fnCalcCodFisc(const QString& sCognome, const QString& sNome, const QDate& dtNascita,
                      const QString& sSesso, const QString& sCodiceCatastale);
