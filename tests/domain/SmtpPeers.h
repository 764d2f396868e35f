// The servers the e-mail tests talk to: a real aiosmtpd on loopback (its messages read back by Python's
// email package), a peer that never stops sending (flood_server.py) and a scripted peer on a QTcpServer
// that splits its replies as a test asks.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// A Python peer of the tests' folder in a child process: it prints "PORT n" once it listens and serves
// until its standard input closes.
class PythonPeer
{
public:
    PythonPeer(const QString& script, const QStringList& arguments)
    {
        // The system's Python carries the packaged aiosmtpd, whatever python3 comes first on the path.
        QString python =
            QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        if (python.isEmpty()) python = QStringLiteral("python3");
        const QString path =
            qEnvironmentVariable("T4_SOURCE_DIR") + QStringLiteral("/tests/domain/") + script;
        m_process.start(python, QStringList{path} + arguments);
        if (!m_process.waitForStarted(10000)) qFatal("cannot start %s", qPrintable(python));
        while (m_port == 0 && m_process.waitForReadyRead(15000)) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT ")) m_port = line.mid(5).toUShort();
        }
        if (m_port == 0)
            qFatal("%s did not start: %s", qPrintable(script), m_process.readAllStandardError().constData());
    }
    ~PythonPeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// aiosmtpd in a child process, serving until the peer goes away.
class AioSmtpd
{
public:
    explicit AioSmtpd(const QStringList& options = {})
        : m_peer(QStringLiteral("smtp_server.py"), QStringList{m_out.path()} + options)
    {
    }
    QString server() const { return m_peer.server(); }
    // The messages accepted so far, in order.
    QList<QJsonObject> messages() const
    {
        QList<QJsonObject> out;
        const QStringList files =
            QDir(m_out.path()).entryList({QStringLiteral("message-*.json")}, QDir::Files, QDir::Name);
        for (const QString& f : files) {
            QFile file(m_out.filePath(f));
            if (file.open(QIODevice::ReadOnly)) out << QJsonDocument::fromJson(file.readAll()).object();
        }
        return out;
    }

private:
    QTemporaryDir m_out; // before the peer, which writes into it
    PythonPeer m_peer;
};

// A peer that greets with the packets given (each after a short pause) and answers every command with
// one reply (per the command's first word), or stays silent when greeting is empty and silent is set.
class ScriptedSmtpPeer : public QObject
{
public:
    QByteArrayList greeting{"220 pronto\r\n"};
    bool silent = false;
    QByteArray closeAfter; // the command (its first word) whose reply is to close the connection
    QByteArray quitReply{"221 ciao\r\n"}; // nothing: QUIT goes unanswered
    QByteArrayList commands;              // every command line received, the message's lines as one "<data>"
    bool clientClosed = false;

    ScriptedSmtpPeer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void accept()
    {
        m_socket = m_server.nextPendingConnection();
        QObject::connect(m_socket, &QTcpSocket::disconnected, this, [this] { clientClosed = true; });
        QObject::connect(m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        if (silent) return;
        int delay = 0;
        for (const QByteArray& packet : std::as_const(greeting)) {
            QTimer::singleShot(delay, this, [this, packet] {
                m_socket->write(packet);
                m_socket->flush();
            });
            delay += 60;
        }
    }
    void read()
    {
        m_buffer += m_socket->readAll();
        for (qsizetype eol = m_buffer.indexOf("\r\n"); eol >= 0; eol = m_buffer.indexOf("\r\n")) {
            const QByteArray line = m_buffer.left(eol);
            m_buffer.remove(0, eol + 2);
            if (m_inData) {
                if (line == ".") {
                    m_inData = false;
                    commands << "<data>";
                    reply("250 accettato\r\n");
                }
                continue;
            }
            commands << line;
            const QByteArray verb = line.left(4).toUpper();
            if (!closeAfter.isEmpty() && verb == closeAfter) {
                m_socket->disconnectFromHost();
            } else if (verb == "DATA") {
                m_inData = true;
                reply("354 avanti\r\n");
            } else if (verb == "QUIT") {
                if (!quitReply.isEmpty()) reply(quitReply);
            } else if (verb == "MAIL") {
                // The reply to MAIL FROM comes in two packets.
                m_socket->write("25");
                m_socket->flush();
                QTimer::singleShot(60, this, [this] { reply("0 ok\r\n"); });
            } else {
                reply("250 ok\r\n");
            }
        }
    }
    void reply(const QByteArray& text)
    {
        m_socket->write(text);
        m_socket->flush();
    }

    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_buffer;
    bool m_inData = false;
};
