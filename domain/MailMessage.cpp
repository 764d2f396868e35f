/*
 * Builds the bytes of one plain-text mail message. data() writes the headers, an empty line and
 * the body with the attachment's text joined to it. Names and the subject pass through
 * headerText(), which picks plain, quoted or encoded form; the joined text passes through
 * quotedPrintable(). The Date header comes from m_date, so a setDate() has to come before data().
 * logLines() reads the same members but encodes nothing.
 */
#include "MailMessage.h"

#include "Clock.h"

#include <QHostInfo>
#include <QLocale>
#include <QUuid>

namespace {

const QByteArray kCrLf = "\r\n";
// A multiple of three, so the base64 of a full word needs no padding; 72 characters stay under the
// 75 that RFC 2047 allows a word.
constexpr int kWordBytes = 45; // UTF-8 bytes per encoded word: 60 base64 characters, 72 in all
constexpr int kQpLine = 76;

// A header line ends only where the header does: line breaks in the text become blanks.
QString oneLine(QString text)
{
    // The pair goes first: replaced one by one, CR and LF would leave two blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool printableAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}

// Fills words up to kWordBytes and folds them onto lines starting with a blank, which readers drop
// between encoded words. Fifty "é" make 100 bytes: a 23rd would bring a word to 46, so the words
// hold 22, 22 and 6 characters.
QByteArray encodedWords(const QString& text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    // A character is never split between two words.
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is converted as one unit, since half a pair has no UTF-8 form of its
        // own.
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        if (chunk.size() + bytes.size() > kWordBytes) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
        i += len;
    }
    if (!chunk.isEmpty() || words.isEmpty()) words << chunk;
    QByteArray out;
    for (const QByteArray& w : words) {
        if (!out.isEmpty()) out += kCrLf + ' ';
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

QByteArray domainOf(const QString& address)
{
    // Without an "@", or with nothing after it, the host's name stands in, so that the Message-ID
    // has a right-hand side.
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? address.mid(at + 1) : QString();
    return (domain.isEmpty() ? QHostInfo::localHostName() : domain).toUtf8();
}

QByteArray addressText(const MailAddress& a)
{
    if (a.name.trimmed().isEmpty()) return '<' + a.address.toUtf8() + '>';
    return MailMessage::headerText(a.name.trimmed(), true) + " <" + a.address.toUtf8() + '>';
}

} // namespace

// The date is that of construction, not of sending: a message kept for later needs setDate() to
// show another time.
MailMessage::MailMessage(MailAddress from, QList<MailAddress> to, QString subject, QString body,
                         QByteArray attachment)
    : m_from(std::move(from)), m_to(std::move(to)), m_subject(std::move(subject)), m_body(std::move(body)),
      m_attachment(std::move(attachment)), m_date(Clock::now())
{
}

QByteArray MailMessage::headerText(const QString& text, bool quoted)
{
    // Breaks are blanks before the tests below, so a subject of two ASCII lines still goes out
    // unencoded. A tab is not replaced and leads to encoded words.
    const QString line = oneLine(text);
    // "=?" would read as the start of an encoded word.
    if (!printableAscii(line) || line.contains(QStringLiteral("=?"))) return encodedWords(line);
    if (!quoted) return line.toLatin1();
    QByteArray out = "\"";
    for (QChar c : line) {
        // Inside quotes these two characters need a backslash: A "B" becomes "A \"B\"". Encoded
        // words above get no quotes, because readers do not decode them within a quoted string.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) out += '\\';
        out += char(c.unicode());
    }
    return out + '"';
}

QByteArray MailMessage::quotedPrintable(const QString& text)
{
    QString normal = text;
    // Line ends of all three kinds become LF before the split; CR LF goes first or it would count
    // as two lines.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out;
    for (const QString& line : normal.split(QLatin1Char('\n'))) {
        const QByteArray bytes = line.toUtf8();
        QByteArray current;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes.at(i));
            const bool last = i == bytes.size() - 1;
            // Blanks at a line's end would be lost on the way; "=" and non-ASCII are always encoded.
            const bool literal = (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last);
            // One character or three: "é" gives =C3=A9, and a tab at the line's end =09, padded to
            // two digits. The token is added whole, so a soft break cannot cut it.
            const QByteArray token = literal
                                         ? QByteArray(1, char(b))
                                         : '=' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
            // One place is kept for the "=" of the soft break: 80 letters become 75 plus "=", then
            // 5.
            if (current.size() + token.size() > kQpLine - 1) {
                out += current + '=' + kCrLf; // a soft line break
                current.clear();
            }
            current += token;
        }
        out += current + kCrLf;
    }
    return out;
}

QByteArray MailMessage::dateText(const QDateTime& date)
{
    const int offset = date.offsetFromUtc() / 60;
    // The sign is written apart so that neither part turns negative: -210 minutes gives -0330. The
    // C locale keeps day and month names English.
    const int abs = offset < 0 ? -offset : offset;
    return QLocale::c().toString(date, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")).toLatin1() +
           (offset < 0 ? '-' : '+') + QByteArray::number(abs / 60).rightJustified(2, '0') +
           QByteArray::number(abs % 60).rightJustified(2, '0');
}

bool MailMessage::isPlainAddress(const QString& address)
{
    if (address.isEmpty()) return false;
    for (QChar c : address)
        if (c.unicode() <= 32 || c.unicode() > 126 || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    return true;
}

QByteArray MailMessage::data() const
{
    QByteArray to;
    for (const MailAddress& a : m_to) {
        if (!to.isEmpty()) to += ',' + kCrLf + ' ';
        to += addressText(a);
    }
    QByteArray out;
    out += "Date: " + dateText(m_date) + kCrLf;
    out += "From: " + addressText(m_from) + kCrLf;
    out += "To: " + to + kCrLf;
    out += "Subject: " + headerText(m_subject, false) + kCrLf;
    // The identifier is new at each call, so two calls to data() give two different messages to a
    // mail system.
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
           domainOf(m_from.address) + '>' + kCrLf;
    out += "MIME-Version: 1.0" + kCrLf;
    out += "Content-Type: text/plain; charset=UTF-8" + kCrLf;
    out += "Content-Transfer-Encoding: quoted-printable" + kCrLf;
    out += kCrLf;
    // The attachment follows the body after an empty line, inside the same text.
    QString text = m_body;
    if (!m_attachment.isEmpty()) {
        QString block = QString::fromUtf8(m_attachment);
        // quotedPrintable() ends the last line itself; a line feed left here would add an empty
        // line.
        if (block.endsWith(QLatin1Char('\n'))) block.chop(1);
        text += QStringLiteral("\n\n") + block;
    }
    return out + quotedPrintable(text);
}

QStringList MailMessage::logLines() const
{
    QStringList lines{QStringLiteral("Subject: ") + oneLine(m_subject)};
    QString body = m_body;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines += body.split(QLatin1Char('\n'));
    if (!m_attachment.isEmpty()) lines << QString::fromUtf8(m_attachment.left(m_attachment.indexOf('\n')));
    return lines;
}
