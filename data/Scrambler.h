// The small scrambler of the automatic-login password, the hexadecimal text procedures and the reading of
// texts that older tools stored.
// Texts are handled as the 8-bit codes of Windows-1252, the code page the settings file was written in.
#pragma once

#include <QByteArray>
#include <QString>

QString fnEnCrypt(const QString& sText, const QString& sKey);
QString fnDeCrypt(const QString& sText, const QString& sKey);

// The value of a hexadecimal text in any case; 0 when it is not hexadecimal.
int fnHexVal(const QString& sPair);
// Every two hexadecimal digits become one character (an odd last digit is dropped).
QString fnHexDecode(const QString& sHex);
// Every character becomes two capital hexadecimal digits.
QString fnHexEncode(const QString& sText);

// Windows-1252 conversions of single characters (characters outside the code page map to '?').
unsigned char toCp1252(QChar c);
QChar fromCp1252(unsigned char b);
// A text from the bytes it is stored as (in the archive or a settings file): UTF-8 when they are valid
// UTF-8, else Windows-1252, the encoding of the older tools that wrote the shop's texts (the five codes
// Windows-1252 leaves undefined read as Latin-1).
QString fnStoredText(const QByteArray& bytes);
