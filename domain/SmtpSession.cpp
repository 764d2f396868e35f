#include "SmtpSession.h"

#include "LanguageTable.h"

#include <array>
#include <cerrno>
#include <netdb.h>

namespace {

// How much of the server's data the socket holds before the session has read it.
constexpr qint64 kReadBufferSize = 64 * 1024;

// The three digits that open a reply line; -1 when the line has none.
int replyCode(const QString& line)
{
    if (line.size() < 3) return -1;
    for (int i = 0; i < 3; ++i)
        if (!line.at(i).isDigit() || line.at(i).unicode() > '9') return -1;
    if (line.size() > 3 && line.at(3) != QLatin1Char(' ') && line.at(3) != QLatin1Char('-')) return -1;
    return line.left(3).toInt();
}

// The system's numbers behind one of Qt's socket errors; the first is the usual one.
struct SystemErrors
{
    QAbstractSocket::SocketError error;
    std::array<int, 6> numbers; // 0 ends the list
};
const SystemErrors kSystemErrors[] = {
    {QAbstractSocket::ConnectionRefusedError, {ECONNREFUSED}},
    {QAbstractSocket::RemoteHostClosedError, {ECONNRESET, EPIPE}},
    {QAbstractSocket::HostNotFoundError, {EAI_NONAME}}, // the resolver's number
    {QAbstractSocket::SocketAccessError, {EACCES, EPERM}},
    {QAbstractSocket::SocketResourceError, {EMFILE, ENFILE, ENOBUFS, ENOMEM}},
    {QAbstractSocket::SocketTimeoutError, {ETIMEDOUT}},
    {QAbstractSocket::NetworkError,
     {ENETUNREACH, EHOSTUNREACH, ENETDOWN, EHOSTDOWN, ETIMEDOUT, ECONNABORTED}},
    {QAbstractSocket::AddressInUseError, {EADDRINUSE}},
    {QAbstractSocket::SocketAddressNotAvailableError, {EADDRNOTAVAIL}},
    {QAbstractSocket::UnsupportedSocketOperationError, {EAFNOSUPPORT, EPROTONOSUPPORT, EOPNOTSUPP}},
};

// The system's number of a socket failure. Qt keeps only its own error, so errno as it stood when the
// error came is taken when it is one that Qt reports so, else the usual number of that error; 0 for an
// error that no system call gave.
int systemErrorNumber(QAbstractSocket::SocketError error, int captured)
{
    for (const SystemErrors& e : kSystemErrors) {
        if (e.error != error) continue;
        for (int n : e.numbers)
            if (n != 0 && n == captured) return n;
        return e.numbers.front();
    }
    return 0;
}

} // namespace

QString SmtpSession::forLog(const QString& text)
{
    if (text.size() <= kLogWidth) return text;
    qsizetype keep = kLogWidth - 1;
    if (text.at(keep - 1).isHighSurrogate()) --keep; // never half a character
    return text.left(keep) + QChar(0x2026);
}

std::optional<SmtpSession::Server> SmtpSession::parseServer(const QString& text)
{
    const QString t = text.trimmed();
    Server s;
    QString port;
    bool hasPort = false;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0) return std::nullopt;
        s.host = t.mid(1, close - 1);
        const QString rest = t.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) return std::nullopt;
            port = rest.mid(1);
            hasPort = true;
        }
    } else if (t.count(QLatin1Char(':')) == 1) {
        s.host = t.section(QLatin1Char(':'), 0, 0);
        port = t.section(QLatin1Char(':'), 1);
        hasPort = true;
    } else {
        s.host = t; // a name, an IPv4 address or a bare IPv6 address
    }
    if (s.host.isEmpty()) return std::nullopt;
    if (hasPort) {
        bool ok = false;
        const uint n = port.toUInt(&ok);
        if (!ok || n == 0 || n > 65535) return std::nullopt;
        s.port = quint16(n);
    }
    return s;
}

QByteArray SmtpSession::dataToSend(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + data.size() / 60 + 8);
    bool lineStart = true;
    for (char c : data) {
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = c == '\n';
    }
    if (!out.isEmpty() && !out.endsWith("\r\n")) out += "\r\n";
    return out + ".\r\n";
}

SmtpSession::SmtpSession(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // A server that sends without end fills this much and waits; the session reads it line by line.
    m_socket.setReadBufferSize(kReadBufferSize);
    connect(&m_timer, &QTimer::timeout, this, &SmtpSession::noAnswer);
    connect(&m_socket, &QTcpSocket::readyRead, this, &SmtpSession::readReplies);
    connect(&m_socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { socketError(error, errno); });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        if (m_running) socketError(QAbstractSocket::RemoteHostClosedError, 0);
    });
}

SmtpSession::~SmtpSession()
{
    abort();
}

void SmtpSession::start(const QString& server, const Envelope& envelope)
{
    abort();
    m_envelope = envelope;
    m_buffer.clear();
    m_reply.clear();
    m_step = stGreeting;
    m_recipient = 0;
    m_accepted = false;
    m_running = true;
    const std::optional<Server> s = parseServer(server);
    if (!s) {
        fail(server);
        return;
    }
    m_timer.start(m_timeoutMs);
    m_socket.connectToHost(s->host, s->port);
}

void SmtpSession::abort()
{
    m_running = false;
    m_timer.stop();
    m_socket.abort();
}

void SmtpSession::readReplies()
{
    const QString tooLong = lng(Lng::InvioEMail::RigaLunga).arg(kMaxReplyLine);
    // Read a line's worth at a time, so that a server that never stops costs no more than one line.
    while (m_running && m_socket.bytesAvailable() > 0) {
        m_buffer += m_socket.read(kMaxReplyLine);
        // Only whole lines count: a reply split over several packets waits for its end.
        for (qsizetype eol = m_buffer.indexOf('\n'); m_running && eol >= 0; eol = m_buffer.indexOf('\n')) {
            QByteArray line = m_buffer.left(eol);
            m_buffer.remove(0, eol + 1);
            if (line.endsWith('\r')) line.chop(1);
            if (line.size() > kMaxReplyLine - 2) {
                breakOff(tooLong);
                return;
            }
            const QString text = QString::fromUtf8(line);
            m_reply << text;
            if (m_reply.size() > kMaxReplyLines) {
                breakOff(lng(Lng::InvioEMail::TroppeRighe).arg(kMaxReplyLines));
                return;
            }
            // "250-..." lines go on; "250 ..." (or a line that is no reply line) ends the reply.
            if (replyCode(text) >= 0 && text.size() > 3 && text.at(3) == QLatin1Char('-')) continue;
            const QStringList reply = m_reply;
            m_reply.clear();
            handleReply(reply);
        }
        // The line still open may yet end with CR LF.
        if (m_running && m_buffer.size() > kMaxReplyLine - 1) {
            breakOff(tooLong);
            return;
        }
    }
}

void SmtpSession::handleReply(const QStringList& lines)
{
    m_timer.stop();
    const QString text = lines.join(QLatin1Char('\n'));
    log(text);
    const int code = replyCode(lines.last());
    if (m_step == stQuit) {
        finish(true); // the message was accepted already; QUIT's reply changes nothing
        return;
    }
    const int expected = m_step == stGreeting ? 220 : m_step == stData ? 354 : 0;
    const bool good = expected ? code == expected : code >= 200 && code < 300;
    if (!good) {
        fail(text);
        return;
    }
    switch (m_step) {
    case stGreeting: {
        m_step = stHelo;
        const QString helo = QStringLiteral("HELO ") + m_envelope.helo;
        send(helo.toUtf8() + "\r\n", helo);
        break;
    }
    case stHelo: {
        m_step = stMailFrom;
        const QString mail = QStringLiteral("MAIL FROM:<%1>").arg(m_envelope.from);
        send(mail.toUtf8() + "\r\n", mail);
        break;
    }
    case stMailFrom:
        m_step = stRcptTo;
        m_recipient = 0;
        sendNextRecipient();
        break;
    case stRcptTo:
        if (++m_recipient < m_envelope.to.size()) {
            sendNextRecipient();
        } else {
            m_step = stData;
            send("DATA\r\n", QStringLiteral("DATA"));
        }
        break;
    case stData:
        m_step = stMessage;
        for (const QString& line : std::as_const(m_envelope.dataLog))
            log(line);
        send(dataToSend(m_envelope.data), QStringLiteral("."));
        break;
    case stMessage:
        m_accepted = true;
        m_step = stQuit;
        send("QUIT\r\n", QStringLiteral("QUIT"));
        break;
    default:
        break;
    }
}

void SmtpSession::sendNextRecipient()
{
    const QString rcpt = QStringLiteral("RCPT TO:<%1>").arg(m_envelope.to.value(m_recipient));
    send(rcpt.toUtf8() + "\r\n", rcpt);
}

void SmtpSession::log(const QString& text)
{
    emit logLine(forLog(text));
}

void SmtpSession::send(const QByteArray& command, const QString& logText)
{
    log(logText);
    m_socket.write(command);
    m_timer.start(m_timeoutMs);
}

void SmtpSession::socketError(QAbstractSocket::SocketError error, int systemError)
{
    if (!m_running) return;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        breakOff(lng(Lng::InvioEMail::ConnessioneChiusa));
        return;
    }
    log(QStringLiteral("[! %1 ]-> %2")
            .arg(systemErrorNumber(error, systemError))
            .arg(m_socket.errorString()));
    finish(m_accepted);
}

void SmtpSession::noAnswer()
{
    if (!m_running) return;
    const int seconds = (m_timeoutMs + 999) / 1000;
    breakOff(lng(Lng::InvioEMail::NessunaRisposta).arg(seconds));
}

void SmtpSession::breakOff(const QString& reason)
{
    // Once the server has taken the message it is sent: a fault while closing only goes to the log.
    if (m_accepted) {
        log(reason);
        finish(true);
        return;
    }
    fail(reason);
}

void SmtpSession::fail(const QString& reason)
{
    log(lng(Lng::MessaggiDiErrore::NonRiuscita) + QLatin1Char(':') + reason);
    finish(false);
}

void SmtpSession::finish(bool success)
{
    if (!m_running) return;
    m_running = false;
    m_timer.stop();
    if (success) log(lng(Lng::MessaggiInformativi::Riuscita));
    m_socket.abort();
    emit finished(success);
}
