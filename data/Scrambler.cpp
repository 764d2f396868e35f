/*
 * Converts texts to one 8-bit code per character and back, with toCp1252 and fromCp1252 as the
 * bridge that the shifting, the hexadecimal procedures and the reading of stored bytes share.
 * Encrypting and decrypting run the same shift with opposite signs, so the same key undoes it,
 * though a shifted character outside the code page comes back as '?'. No state is kept between
 * calls.
 */
#include "Scrambler.h"

namespace {
// Indexed by code minus 0x80, so 0x80 gives U+20AC; 0 marks an undefined code.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString shift(const QString& sText, const QString& sKey, int sign)
{
    // Also keeps keyLen from being zero in the remainder below.
    if (sKey.isEmpty()) return sText;
    const int keyLen = sKey.size();
    QString out;
    out.reserve(sText.size());
    for (int i = 1; i <= sText.size(); ++i) {
        // Text position i pairs with key position (i mod keyLen) + 1, both counted from 1.
        const int t = toCp1252(sText.at(i - 1));
        const int k = toCp1252(sKey.at(i % keyLen));
        // A C++ remainder keeps the sign, so 256 is added before the second one: 65 - 97 = -32
        // becomes 224.
        out.append(fromCp1252(static_cast<unsigned char>(((t + sign * k) % 256 + 256) % 256)));
    }
    return out;
}
} // namespace

unsigned char toCp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u && u != 0) return static_cast<unsigned char>(0x80 + i);
    // The five undefined codes round-trip as their C1 control characters.
    if (u >= 0x80 && u < 0xA0 && kCp1252High[u - 0x80] == 0) return static_cast<unsigned char>(u);
    return '?';
}

QChar fromCp1252(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) return QChar(kCp1252High[b - 0x80]);
    return QChar(b);
}

QString fnStoredText(const QByteArray& bytes)
{
    // Tested first because Windows-1252 would accept these bytes too: C3 A9 is one "é" here, while
    // a lone E9 fails and becomes "é" below.
    if (bytes.isValidUtf8()) return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text.append(fromCp1252(static_cast<unsigned char>(b)));
    return text;
}

QString fnEnCrypt(const QString& sText, const QString& sKey)
{
    return shift(sText, sKey, +1);
}

QString fnDeCrypt(const QString& sText, const QString& sKey)
{
    return shift(sText, sKey, -1);
}

int fnHexVal(const QString& sPair)
{
    // Digits only: the number parser would also take a sign or a "0x" prefix, so "-1" became FF.
    const QString digits = sPair.trimmed();
    for (QChar c : digits)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c)) return 0;
    bool ok = false;
    const int v = digits.toInt(&ok, 16);
    // Empty digits and values too large for an int end here as 0.
    return ok ? v : 0;
}

QString fnHexDecode(const QString& sHex)
{
    QString out;
    // A pair that is not hexadecimal still yields a character, code 0, so later pairs keep their
    // places.
    for (int i = 0; i + 1 < sHex.size(); i += 2)
        out.append(fromCp1252(static_cast<unsigned char>(fnHexVal(sHex.mid(i, 2)) & 0xff)));
    return out;
}

QString fnHexEncode(const QString& sText)
{
    QString out;
    // The zero fill keeps two digits per character (code 10 gives "0A"), which fnHexDecode relies
    // on.
    for (QChar c : sText)
        out += QStringLiteral("%1").arg(toCp1252(c), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}
