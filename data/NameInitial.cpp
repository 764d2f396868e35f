#include "NameInitial.h"

#include <QPair>

namespace {

// The Latin letters that no decomposition takes apart, as they are written with the 26 capitals. The
// small letters come here as their capitals; those without a capital are named as they are.
QString foldedLetter(QChar c)
{
    switch (c.unicode()) {
    case u'Æ':
        return QStringLiteral("AE");
    case u'Œ':
        return QStringLiteral("OE");
    case u'Ø':
        return QStringLiteral("O");
    case u'Ł':
    case u'Ŀ': // Catalan, the L with a middle dot
        return QStringLiteral("L");
    case u'Đ': // Croatian and Serbian
    case u'Ð': // Icelandic, the same letter to the eye
    case u'ẟ': // the small delta of older Welsh and Latin
        return QStringLiteral("D");
    case u'ß':
    case u'ẞ':
        return QStringLiteral("SS");
    case u'ẜ': // the long s with a stroke, of older Latin
    case u'ẝ':
        return QStringLiteral("S");
    case u'Þ':
        return QStringLiteral("TH");
    case u'Ħ': // Maltese
        return QStringLiteral("H");
    case u'Ỻ': // the Middle Welsh double l, v and y
        return QStringLiteral("LL");
    case u'Ỽ':
        return QStringLiteral("V");
    case u'Ỿ':
        return QStringLiteral("Y");
    default:
        return QString(c);
    }
}

bool isLatinCapitalOrDigit(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The letters of a span follow one another while the gap between two mapped code points is at most this:
// fewer spans make a shorter expression, longer ones longer texts.
constexpr char32_t kSpanGap = 64;

// The skipped characters as the text of an SQL string.
QString skippedLiteral()
{
    QString s = fnInitialSkipped();
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace

QString fnFoldLatin(char32_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF) return {};
    QString out;
    for (const QChar ch : QString::fromUcs4(&c, 1).toUpper().normalized(QString::NormalizationForm_D))
        if (ch.category() != QChar::Mark_NonSpacing) out += foldedLetter(ch);
    return out;
}

QString fnFoldLatin(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4())
        out += fnFoldLatin(c);
    return out;
}

char fnInitialLetter(char32_t c)
{
    for (const QChar ch : fnFoldLatin(c))
        if (isLatinCapitalOrDigit(ch)) return char(ch.unicode());
    return '0';
}

const QString& fnInitialSkipped()
{
    // Blank, tab, no-break space; the straight, typewriter and typographic quotes and apostrophes, the
    // guillemets, and the letter apostrophe that some keyboards type in "ʼNdrina".
    static const QString skipped = QString::fromUtf8(" \t\u00A0'\"`\u00B4\u2018\u2019\u201A\u201B\u201C\u201D"
                                                     "\u201E\u201F\u00AB\u00BB\u2039\u203A\u02BC");
    return skipped;
}

char fnNameInitial(const QString& name)
{
    const QString& skipped = fnInitialSkipped();
    qsizetype i = 0;
    while (i < name.size() && skipped.contains(name.at(i)))
        ++i;
    if (i == name.size()) return '0';
    char32_t c = name.at(i).unicode();
    if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
        c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
    for (const InitialSpan& span : fnInitialSpans())
        if (c >= span.first && c <= span.last()) return span.letters.at(qsizetype(c - span.first));
    return '0';
}

const QList<QPair<char32_t, char32_t>>& fnInitialBlocks()
{
    // Basic Latin to Latin Extended-B, the Latin Extended Additional letters (with their Greek
    // neighbours), the letter-like symbols (the Kelvin and Ångström signs decompose to K and Å) and the
    // Latin ligatures (ﬀ is FF in capitals).
    static const QList<QPair<char32_t, char32_t>> blocks{{0x0000, 0x052F}, {0x1E00, 0x1FFF}, {0x2100, 0x214F},
                                                         {0x2C60, 0x2C7F}, {0xA720, 0xA7FF}, {0xAB30, 0xAB6F},
                                                         {0xFB00, 0xFB4F}};
    return blocks;
}

const QList<InitialSpan>& fnInitialSpans()
{
    static const QList<InitialSpan> spans = [] {
        QList<InitialSpan> out;
        for (const auto& [from, to] : fnInitialBlocks()) {
            for (char32_t c = from; c <= to; ++c) {
                const char letter = fnInitialLetter(c);
                if (letter == '0') continue;
                if (out.isEmpty() || c - out.last().last() > kSpanGap) {
                    out << InitialSpan{c, {}};
                } else {
                    out.last().letters.append(QByteArray(qsizetype(c - out.last().last() - 1), '0'));
                }
                out.last().letters.append(letter);
            }
        }
        return out;
    }();
    return spans;
}

QString sqlNameInitial(const QString& column)
{
    const QString first = QStringLiteral("unicode(ltrim(") + column + QStringLiteral(", ") +
                          skippedLiteral() + QStringLiteral("))");
    QString sql = QStringLiteral("CASE");
    for (const InitialSpan& span : fnInitialSpans()) {
        sql += QStringLiteral(" WHEN ") + first + QStringLiteral(" BETWEEN ") + QString::number(span.first) +
               QStringLiteral(" AND ") + QString::number(span.last()) + QStringLiteral(" THEN substr('") +
               QString::fromLatin1(span.letters) + QStringLiteral("', ") + first + QStringLiteral(" - ") +
               QString::number(span.first - 1) + QStringLiteral(", 1)");
    }
    return sql + QStringLiteral(" ELSE '0' END");
}
