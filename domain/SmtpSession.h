// One send over the mail transfer protocol (RFC 5321): connect, greeting, HELO, MAIL FROM, one RCPT TO
// per recipient, DATA, the message, QUIT. Each command waits for its whole reply (a multi-line reply is
// one reply, however the packets split it); every reply and every command goes to the log, each entry
// cut to a readable length. The send succeeds when the server accepts the message; a refusal, a socket
// error, a silent server, one that closes the connection or one that passes the standard's limits on a
// reply (512 octets a line, here 100 lines a reply) ends it as failed; after the acceptance such a fault
// goes to the log and the send stays a success.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

class SmtpSession : public QObject
{
    Q_OBJECT

public:
    // The steps of the conversation: what the session waits for.
    enum Step : short {
        stGreeting = 0, // the server's greeting (220)
        stHelo = 1,     // the reply to HELO
        stMailFrom = 2, // the reply to MAIL FROM
        stRcptTo = 3,   // the reply to each RCPT TO
        stData = 4,     // the reply to DATA (354)
        stMessage = 5,  // the reply to the message's end
        stQuit = 6,     // the reply to QUIT
    };

    struct Envelope
    {
        QString helo;        // the HELO argument
        QString from;        // the sender's bare address
        QStringList to;      // the recipients' bare addresses
        QByteArray data;     // the message, lines ended by CR LF
        QStringList dataLog; // what the log shows of the message
    };

    struct Server
    {
        QString host;
        quint16 port = 25;
    };
    // "host", "host:port" or "[v6 address]:port"; nothing for an empty host or a port that is no port.
    static std::optional<Server> parseServer(const QString& text);
    // The message as the DATA command sends it: each line beginning with "." gets a second one, and
    // the end ".".
    static QByteArray dataToSend(const QByteArray& data);

    explicit SmtpSession(QObject* parent = nullptr);
    ~SmtpSession() override;

    // The longest line of a reply, its CR LF included, and the most lines of one reply.
    static constexpr qsizetype kMaxReplyLine = 512;
    static constexpr int kMaxReplyLines = 100;
    // The longest entry of the log, in characters.
    static constexpr qsizetype kLogWidth = 200;
    // A log entry cut to kLogWidth characters, its end marked.
    static QString forLog(const QString& text);

    // The longest wait for one reply (60 s by default).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }

    // Connects to server and runs the conversation; finished() tells the end. A server text that names
    // no server ends the send at once as failed.
    void start(const QString& server, const Envelope& envelope);
    // Ends a running send at once, without an outcome (the window closes).
    void abort();
    bool isRunning() const { return m_running; }
    short iEmlStep() const { return m_step; }
    QAbstractSocket::SocketState socketState() const { return m_socket.state(); }

signals:
    void logLine(const QString& line);
    void finished(bool success);

private:
    void readReplies();
    void handleReply(const QStringList& lines);
    void log(const QString& text);
    void send(const QByteArray& command, const QString& logText);
    void sendNextRecipient();
    void socketError(QAbstractSocket::SocketError error, int systemError);
    void noAnswer();
    // The conversation broke off for reason: a failure, or a success when the message was accepted.
    void breakOff(const QString& reason);
    void fail(const QString& reason);
    void finish(bool success);

    QTcpSocket m_socket;
    QTimer m_timer;
    Envelope m_envelope;
    QByteArray m_buffer;
    QStringList m_reply;
    short m_step = stGreeting;
    int m_recipient = 0;
    int m_timeoutMs = 60000;
    bool m_running = false;
    bool m_accepted = false; // the server took the message
};
