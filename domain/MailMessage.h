// A plain-text message as the mail transfer protocol carries it: the headers (non-ASCII words encoded,
// so that no line break in a name or subject can start a header line) and the body, UTF-8 in
// quoted-printable, with an optional uuencoded block after it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct MailAddress
{
    QString name;    // shown beside the address; may be empty
    QString address; // the bare address, as the envelope carries it
};

class MailMessage
{
public:
    MailMessage(MailAddress from, QList<MailAddress> to, QString subject, QString body,
                QByteArray attachment = {});

    // The date of the Date header (now by default).
    void setDate(const QDateTime& date) { m_date = date; }

    // Headers, empty line and body, each line ended by CR LF; no dot-stuffing yet.
    QByteArray data() const;
    // What the log shows of the message: the subject, the body's lines and the attachment's first line.
    QStringList logLines() const;

    // The word as a header shows it: printable ASCII as it is, anything else as RFC 2047 encoded words
    // folded onto continuation lines. quoted: a display name, between quotes when plain.
    static QByteArray headerText(const QString& text, bool quoted);
    // The text's UTF-8 in quoted-printable, lines ended by CR LF and at most 76 characters long.
    static QByteArray quotedPrintable(const QString& text);
    // The date as RFC 5322 writes it ("Thu, 17 Dec 2026 15:29:32 +0100").
    static QByteArray dateText(const QDateTime& date);
    // An address the envelope can carry: not empty, no blanks, controls, angle brackets or non-ASCII.
    static bool isPlainAddress(const QString& address);

private:
    MailAddress m_from;
    QList<MailAddress> m_to;
    QString m_subject;
    QString m_body;
    QByteArray m_attachment;
    QDateTime m_date;
};
