// The mail transfer conversation against a real aiosmtpd on loopback and a scripted peer: the good run
// read back by Python's email package, a refused recipient, a silent server and one that never answers
// the message, one that closes the connection, a refused connection, replies split over packets and a
// multi-line greeting, the limits on a reply's lines and a server that never stops sending; and the
// message's headers, quoted-printable body and the server text.
#include "LanguageTable.h"
#include "MailMessage.h"
#include "SmtpPeers.h"
#include "SmtpSession.h"
#include "TestSupport.h"
#include "mdlUUEncode.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <cerrno>

namespace {

// The last log line of every successful run, also when QUIT went wrong afterwards.
const QString kSuccess = QStringLiteral("Operazione effettuata con successo.");
// The reason follows straight after the colon, without a space, so the tests build the expected
// line by plain concatenation.
const QString kFailed = QStringLiteral("L'operazione richiesta non è stata effettuata!:");

// What one session left behind. finished tells a session that ended in failure from one that was
// still running when the wait was over; success alone is false in both cases.
struct Run
{
    QStringList log;
    bool success = false;
    bool finished = false;
};

// Starts the session and runs the event loop until it ends or waitMs has passed. Both signals are
// connected before start, because a session can end inside start itself, as with a server text
// that cannot be used.
Run runSession(SmtpSession& session, const QString& server, const SmtpSession::Envelope& envelope,
               int waitMs = 20000)
{
    Run run;
    QObject::connect(&session, &SmtpSession::logLine, &session, [&run](const QString& l) { run.log << l; });
    QSignalSpy done(&session, &SmtpSession::finished);
    session.start(server, envelope);
    // When the signal has already come, wait would look for a second one and use up the whole
    // waitMs.
    if (done.isEmpty()) done.wait(waitMs);
    run.finished = !done.isEmpty();
    // The first argument of finished is the outcome. It is read only if the signal came, since the
    // spy has no first entry otherwise.
    run.success = run.finished && done.first().first().toBool();
    return run;
}

// The fields are filled by position: the name given with HELO, the sender, the recipients, the
// message as bytes and the lines to show for it in the log. The recipients are passed apart from
// the message, so a test can send to addresses that its To header does not name.
SmtpSession::Envelope envelope(const QStringList& to, const MailMessage& message)
{
    return {QStringLiteral("negozio"), QStringLiteral("negozio@rossi.it"), to, message.data(),
            message.logLines()};
}

// A value of /proc/self/status in kB; 0 when it cannot be read.
qint64 memoryKb(const char* field)
{
    // The field is given with its colon, "VmRSS:". For a line such as "VmRSS:   1234 kB" the name
    // is cut off, the blanks are trimmed and the first word, 1234, is returned.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return 0;
}

// count lines that continue a reply with code: "220-riga 1" and so on.
QByteArray continuationLines(const QByteArray& code, int count)
{
    // The hyphen after the code announces a further line, so these lines alone are an unfinished
    // reply. A caller that wants a whole reply of n lines asks for n - 1 and adds a last one with
    // a space after the code.
    QByteArray lines;
    for (int i = 1; i <= count; ++i)
        lines += code + "-riga " + QByteArray::number(i) + "\r\n";
    return lines;
}

// The smallest message the tests need, for the cases that are about the conversation and not about
// the content.
MailMessage plainMessage()
{
    return MailMessage({QStringLiteral("Negozio Rossi"), QStringLiteral("negozio@rossi.it")},
                       {{QStringLiteral("Bianchi Anna"), QStringLiteral("anna@bianchi.it")}},
                       QStringLiteral("Prova"), QStringLiteral("Buongiorno"));
}

} // namespace

// Most tests build a peer that behaves in one particular way, run a session against it with
// runSession, and compare the log, the outcome and the state of the socket. The last ones call the
// static helpers of SmtpSession and MailMessage without any connection.
class TestSmtpSession : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, so each starts from the
    // same language state; the expected texts are the Italian ones.
    void init()
    {
        fnResetLanguage();
        failOnMissingLanguageEntries();
    }

    // The whole path once: a file is encoded into a message, sent to a real server, read back as
    // Python parsed it, and decoded again with an independent program.
    void goodRun()
    {
        AioSmtpd server;
        QTemporaryDir dir;
        QByteArray file;
        // 7 and 256 have no common factor, so the first 256 steps give every byte value once, with
        // NUL, CR and LF among them. An attachment treated as text anywhere on the way would come
        // back different.
        for (int i = 0; i < 300; ++i)
            file += char(i * 7);
        const QString path = dir.filePath(QStringLiteral("listino.bin"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        // The file has to be closed before uuEncodeFile reads it, or bytes still in the buffer
        // could be missing.
        f.close();

        // A line with a lone dot would end the message early if it went out as it is, and the line
        // that starts with a dot would lose it. The accented letter and the euro sign need the
        // quoted-printable body.
        const QString body = QStringLiteral("Caffè a 2 €\n.\n.riga con punto\nFine");
        // The quotes in the sender's name have to be escaped and the umlauts in the second
        // recipient's name encoded; the checks below read both back.
        MailMessage message({QStringLiteral("Negozio \"Rossi\""), QStringLiteral("negozio@rossi.it")},
                            {{QStringLiteral("Bianchi Anna"), QStringLiteral("anna@bianchi.it")},
                             {QStringLiteral("Müller Jörg"), QStringLiteral("jorg@muller.de")}},
                            QStringLiteral("Listino è pronto"), body, *uuEncodeFile(path));
        SmtpSession session;
        const Run run =
            runSession(session, server.server(), envelope({"anna@bianchi.it", "jorg@muller.de"}, message));
        QVERIFY2(run.success, qPrintable(run.log.join('\n')));
        QCOMPARE(run.log.last(), kSuccess);
        QVERIFY(run.log.contains(QStringLiteral("HELO negozio")));
        QVERIFY(run.log.contains(QStringLiteral("MAIL FROM:<negozio@rossi.it>")));
        QVERIFY(run.log.contains(QStringLiteral("RCPT TO:<jorg@muller.de>")));
        // The log shows the subject as the user wrote it, not in its encoded form.
        QVERIFY(run.log.contains(QStringLiteral("Subject: Listino è pronto")));
        QVERIFY(run.log.contains(QStringLiteral("begin 664 listino.bin")));

        const QList<QJsonObject> got = server.messages();
        QCOMPARE(got.size(), 1);
        const QJsonObject m = got.first();
        QCOMPARE(m["helo"].toString(), QStringLiteral("negozio"));
        QCOMPARE(m["mail_from"].toString(), QStringLiteral("negozio@rossi.it"));
        // These are the recipients of the RCPT commands, in the order given, not the names of the
        // To header, which is checked further down.
        QCOMPARE(m["rcpt_tos"].toArray().toVariantList(),
                 (QVariantList{QStringLiteral("anna@bianchi.it"), QStringLiteral("jorg@muller.de")}));
        QCOMPARE(m["subject"].toString(), QStringLiteral("Listino è pronto"));
        QCOMPARE(m["from"].toString(), QStringLiteral("\"Negozio \\\"Rossi\\\"\" <negozio@rossi.it>"));
        QCOMPARE(m["to"].toString(),
                 QStringLiteral("Bianchi Anna <anna@bianchi.it>, Müller Jörg <jorg@muller.de>"));
        QCOMPARE(m["content_type"].toString(), QStringLiteral("text/plain"));
        QCOMPARE(m["charset"].toString(), QStringLiteral("utf-8"));
        QCOMPARE(m["encoding"].toString(), QStringLiteral("quoted-printable"));
        QCOMPARE(m["mime_version"].toString(), QStringLiteral("1.0"));
        // The part after the @ is the domain of the sender's address.
        QVERIFY(m["message_id"].toString().endsWith(QStringLiteral("@rossi.it>")));
        QVERIFY(!m["date"].toString().isEmpty());
        // The server takes off the dot added for the transfer. Two dots at the start of a line
        // here would mean that a dot was added twice or not taken off.
        QVERIFY(!m["raw"].toString().contains(QStringLiteral("\r\n..")));

        // The body comes back as written, then the attachment, which uudecode turns into the file.
        const QString received = m["body"].toString();
        QVERIFY2(received.startsWith(body + QStringLiteral("\n\nbegin 664 listino.bin\n")),
                 qPrintable(received));
        // The system's uudecode has to be installed. Decoding with a foreign program shows that
        // the attachment follows the common format, which the project's own decoder could not
        // prove.
        QProcess uudecode;
        const QString decoded = dir.filePath(QStringLiteral("decoded.bin"));
        uudecode.start(QStringLiteral("uudecode"), {QStringLiteral("-o"), decoded});
        QVERIFY(uudecode.waitForStarted());
        // Skipping the body and the two line breaks after it makes the input start exactly at
        // "begin 664".
        uudecode.write(received.mid(body.size() + 2).toUtf8());
        // The end of the input tells uudecode that nothing more follows; without it the program
        // could go on waiting.
        uudecode.closeWriteChannel();
        QVERIFY(uudecode.waitForFinished());
        QVERIFY2(uudecode.exitCode() == 0, uudecode.readAllStandardError().constData());
        QFile out(decoded);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), file);
    }

    // The first recipient is accepted and the second refused. That one refusal ends the whole
    // session before DATA, so the accepted recipient gets nothing either.
    void refusedRecipient()
    {
        AioSmtpd server({QStringLiteral("--refuse"), QStringLiteral("jorg@muller.de")});
        SmtpSession session;
        const Run run = runSession(session, server.server(),
                                   envelope({"anna@bianchi.it", "jorg@muller.de"}, plainMessage()));
        QVERIFY(run.finished);
        QVERIFY(!run.success);
        QCOMPARE(run.log.last(), kFailed + QStringLiteral("550 5.1.1 Destinatario sconosciuto"));
        // The server's reply is logged twice: first as it arrived, then behind the failure text as
        // the reason.
        QCOMPARE(run.log.at(run.log.size() - 2), QStringLiteral("550 5.1.1 Destinatario sconosciuto"));
        QVERIFY(!run.log.contains(QStringLiteral("DATA")));
        // The step is not reset when the session fails, so it still tells at which command it
        // stopped.
        QCOMPARE(session.iEmlStep(), short(SmtpSession::stRcptTo));
        QVERIFY(!session.isRunning());
        QCOMPARE(session.socketState(), QAbstractSocket::UnconnectedState);
        QVERIFY(server.messages().isEmpty());
    }

    // The peer accepts the connection but sends no greeting. The client has to wait for it, so no
    // HELO appears in the log and the failure is its single line.
    void silentServer()
    {
        ScriptedSmtpPeer peer;
        peer.silent = true;
        SmtpSession session;
        // The message gives whole seconds, rounded up: 300 ms is shown as 1, and the 1500 ms of
        // the next test as 2.
        session.setTimeout(300);
        const Run run = runSession(session, peer.server(), envelope({"anna@bianchi.it"}, plainMessage()));
        QVERIFY(run.finished && !run.success);
        QCOMPARE(run.log,
                 QStringList{kFailed + QStringLiteral("nessuna risposta dal server entro 1 secondi")});
        QCOMPARE(session.socketState(), QAbstractSocket::UnconnectedState);
        // The peer learns of the closed connection through the event loop, perhaps a little later,
        // hence the repeated check.
        QTRY_VERIFY(peer.clientClosed);
    }

    // Here the silence comes after the message was sent. Without the server's acceptance the
    // session counts as failed, the opposite of a fault that comes at QUIT.
    void neverAnswersTheMessage()
    {
        AioSmtpd server({QStringLiteral("--hang-data")});
        SmtpSession session;
        session.setTimeout(1500);
        const Run run = runSession(session, server.server(), envelope({"anna@bianchi.it"}, plainMessage()));
        QVERIFY(run.finished && !run.success);
        QCOMPARE(run.log.last(), kFailed + QStringLiteral("nessuna risposta dal server entro 2 secondi"));
        // The lone dot that ends the message is the last thing the client logged, so the whole
        // message had gone out before the wait began.
        QCOMPARE(run.log.at(run.log.size() - 2), QStringLiteral("."));
        QCOMPARE(session.iEmlStep(), short(SmtpSession::stMessage));
        QCOMPARE(session.socketState(), QAbstractSocket::UnconnectedState);
        QVERIFY(server.messages().isEmpty());
    }

    void refusedConnection()
    {
        // Listening without a port number lets the system choose a free one. Closing the probe
        // then leaves a port on which a connection is refused at once.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close(); // nobody listens there now
        SmtpSession session;
        const Run run = runSession(session, QStringLiteral("127.0.0.1:%1").arg(port),
                                   envelope({"anna@bianchi.it"}, plainMessage()));
        QVERIFY(run.finished && !run.success);
        QCOMPARE(run.log.size(), 1);
        // The system's number, not Qt's.
        QVERIFY2(run.log.first().startsWith(QStringLiteral("[! %1 ]-> ").arg(ECONNREFUSED)),
                 qPrintable(run.log.first()));
        // The number is not enough: some text has to follow the arrow. The 111 only serves for its
        // length, as a three-digit number.
        QVERIFY(run.log.first().size() > QStringLiteral("[! 111 ]-> ").size());
    }

    void serverClosesTheConnection()
    {
        ScriptedSmtpPeer peer;
        // The peer hangs up on the MAIL command instead of answering it, so that command is logged
        // but no reply to it.
        peer.closeAfter = "MAIL";
        SmtpSession session;
        QElapsedTimer clock;
        clock.start();
        const Run run = runSession(session, peer.server(), envelope({"anna@bianchi.it"}, plainMessage()));
        QVERIFY(run.finished && !run.success);
        QVERIFY(clock.elapsed() < 10000); // not the minute of the time-out
        QCOMPARE(run.log,
                 (QStringList{QStringLiteral("220 pronto"), QStringLiteral("HELO negozio"),
                              QStringLiteral("250 ok"), QStringLiteral("MAIL FROM:<negozio@rossi.it>"),
                              kFailed + QStringLiteral("il server ha chiuso la connessione")}));
    }

    // A reply line holds at most 512 octets with its CR LF, a reply at most 100 lines; every log entry,
    // a refusal that repeats a long reply too, is cut to 200 characters.
    void replyLimits_data()
    {
        QTest::addColumn<QByteArrayList>("greeting");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("lastLine");
        const auto lines = [](int count) {
            return QByteArrayList{continuationLines("220", count - 1), "220 fine\r\n"};
        };
        // With 404 characters the line is within the 512 octets, so the session fails because of
        // the code 554 and not because of the length.
        const QString refusal = QStringLiteral("554 ") + QString(400, QLatin1Char('y'));
        // 4 for "220 ", 506 letters and 2 for CR LF make exactly 512, the longest line accepted.
        QTest::newRow("line of 512 octets")
            << QByteArrayList{"220 " + QByteArray(506, 'x') + "\r\n"} << true << kSuccess;
        // One letter more makes 513. This row and the one above hold the limit from both sides.
        QTest::newRow("line of 513 octets")
            << QByteArrayList{"220 " + QByteArray(507, 'x') + "\r\n"} << false
            << kFailed + QStringLiteral("il server ha inviato una riga di risposta più lunga di 512 byte");
        // 604 octets in two packets without a line end. The session must count what it has
        // gathered so far; if it checked finished lines alone, this row would end with the
        // time-out message instead.
        QTest::newRow("open line past 512 octets")
            << QByteArrayList{"220 " + QByteArray(300, 'x'), QByteArray(300, 'x')} << false
            << kFailed + QStringLiteral("il server ha inviato una riga di risposta più lunga di 512 byte");
        QTest::newRow("100 lines") << lines(100) << true << kSuccess;
        // 100 continuation lines and the final one. Each is short, so it is the number of lines
        // that ends the session.
        QTest::newRow("101 lines") << lines(101) << false
                                   << kFailed + QStringLiteral(
                                                    "il server ha inviato una risposta di più di 100 righe");
        // 199 characters of the text and the ellipsis make 200, so the cut line holds the limit
        // with its ellipsis included.
        QTest::newRow("long refusal") << QByteArrayList{refusal.toUtf8() + "\r\n"} << false
                                      << (kFailed + refusal).left(199) + QChar(0x2026);
    }
    void replyLimits()
    {
        QFETCH(QByteArrayList, greeting);
        QFETCH(bool, success);
        QFETCH(QString, lastLine);
        ScriptedSmtpPeer peer;
        peer.greeting = greeting;
        SmtpSession session;
        const Run run = runSession(session, peer.server(), envelope({"anna@bianchi.it"}, plainMessage()));
        QVERIFY(run.finished);
        QCOMPARE(run.success, success);
        QCOMPARE(run.log.last(), lastLine);
        // Every entry is checked, not just the last, because the 512-octet greeting is logged in a
        // successful run too.
        for (const QString& line : run.log)
            QVERIFY2(line.size() <= SmtpSession::kLogWidth, qPrintable(line));
        // The tag is compared through a QByteArray, since two char pointers would compare
        // addresses. The reply's own log entry is cut as well: 4 + 195 + 1 = 200.
        if (QTest::currentDataTag() == QByteArray("long refusal"))
            QCOMPARE(run.log.first(),
                     QStringLiteral("554 ") + QString(195, QLatin1Char('y')) + QChar(0x2026));
    }

    // A server (or a wrong port) that sends without end: the session ends at the limit, well within its
    // time-out, with one short log line and without taking the memory of the shop's PC.
    void endlessReply_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one endless line")
            << "line"
            << "il server ha inviato una riga di risposta più lunga di 512 byte";
        QTest::newRow("endless lines") << "lines"
                                       << "il server ha inviato una risposta di più di 100 righe";
    }
    // The session is expected to stop by itself at a limit. Neither the time-out nor the end of
    // the flood may be what ends it, so time and memory are measured along with the log.
    void endlessReply()
    {
        QFETCH(QString, mode);
        QFETCH(QString, reason);
        PythonPeer flood(QStringLiteral("flood_server.py"), {mode});
        SmtpSession session;
        // 20 s for the session against the 30 s that runSession waits: a session that missed the
        // limit would still end by its time-out, and the elapsed time below would show it.
        session.setTimeout(20000);
        // The peak resident size starts again from the current one.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        // Writing 5 to this file resets the peak that VmHWM reports. Otherwise memory used by
        // earlier tests would hide or inflate the growth. It works on Linux only and needs /proc.
        QVERIFY(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1);
        clear.close();
        const qint64 before = memoryKb("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        const Run run =
            runSession(session, flood.server(), envelope({"anna@bianchi.it"}, plainMessage()), 30000);
        QVERIFY(run.finished && !run.success);
        QVERIFY(clock.elapsed() < session.timeout());
        QCOMPARE(run.log, QStringList{kFailed + reason});
        QVERIFY(run.log.first().size() <= SmtpSession::kLogWidth);
        // The highest use during the run less the use before it, so memory taken and given back in
        // between counts too.
        const qint64 grown = memoryKb("VmHWM:") - before;
        // memoryKb returns 0 when it cannot read the value, and before > 0 turns that into a
        // failure. The allowance is 50 x 1024 kB, that is 50 MB.
        QVERIFY2(before > 0 && grown < 50 * 1024, qPrintable(QStringLiteral("%1 kB more").arg(grown)));
        QCOMPARE(session.socketState(), QAbstractSocket::UnconnectedState);
    }

    // Once the server has accepted the message, whatever goes wrong at QUIT leaves it sent: the fault
    // is one line of the log before the success, so that nobody sends the message a second time.
    void faultAfterTheMessageIsAccepted_data()
    {
        QTest::addColumn<QByteArray>("closeAfter");
        QTest::addColumn<QByteArray>("quitReply");
        QTest::addColumn<QString>("reason");
        const auto lines = [](int count) { return continuationLines("221", count - 1) + "221 fine\r\n"; };
        const QString tooLong =
            QStringLiteral("il server ha inviato una riga di risposta più lunga di 512 byte");
        const QString tooMany = QStringLiteral("il server ha inviato una risposta di più di 100 righe");
        // 4 + 507 + 2 = 513 octets, the same limit as for the greeting, but now in the answer to
        // QUIT.
        QTest::newRow("line of 513 octets") << QByteArray() << "221 " + QByteArray(507, 'x') + "\r\n"
                                            << tooLong;
        // No line end follows, so the limit has to act on the open line, before the time-out does.
        QTest::newRow("open line past 512 octets")
            << QByteArray() << "221 " + QByteArray(2000, 'x') << tooLong;
        QTest::newRow("101 lines") << QByteArray() << lines(101) << tooMany;
        // Far more lines than the limit, so more of the reply can still be arriving when the
        // session gives up. The log must show one fault all the same.
        QTest::newRow("flood of lines") << QByteArray() << lines(5000) << tooMany;
        QTest::newRow("connection closed")
            << QByteArray("QUIT") << QByteArray() << QStringLiteral("il server ha chiuso la connessione");
        // The peer neither closes nor replies, so the session ends by its time-out; 800 ms is
        // shown as 1 second.
        QTest::newRow("no answer") << QByteArray() << QByteArray()
                                   << QStringLiteral("nessuna risposta dal server entro 1 secondi");
    }
    void faultAfterTheMessageIsAccepted()
    {
        QFETCH(QByteArray, closeAfter);
        QFETCH(QByteArray, quitReply);
        QFETCH(QString, reason);
        ScriptedSmtpPeer peer;
        peer.closeAfter = closeAfter;
        peer.quitReply = quitReply;
        SmtpSession session;
        session.setTimeout(800);
        const Run run = runSession(session, peer.server(), envelope({"anna@bianchi.it"}, plainMessage()));
        QVERIFY(run.finished);
        QVERIFY2(run.success, qPrintable(run.log.join('\n')));
        // The peer's own record shows that the message was received and QUIT sent before the
        // fault.
        QCOMPARE(peer.commands.mid(peer.commands.size() - 2), (QByteArrayList{"<data>", "QUIT"}));
        // The reason stands without the failure text in front of it, because the session as a
        // whole succeeded.
        QCOMPARE(run.log.mid(run.log.size() - 4),
                 (QStringList{QStringLiteral("250 accettato"), QStringLiteral("QUIT"), reason, kSuccess}));
        QCOMPARE(session.socketState(), QAbstractSocket::UnconnectedState);
    }

    void splitAndMultiLineReplies_data()
    {
        QTest::addColumn<QByteArrayList>("greeting");
        QTest::addColumn<QString>("loggedGreeting");
        // The code is cut in two and the CR comes apart from the LF, so the client has to gather
        // the bytes until the line is complete.
        QTest::newRow("split") << QByteArrayList{"22", "0 pronto\r", "\n"} << QStringLiteral("220 pronto");
        // The three lines are one reply: one log entry, with the lines joined by a line feed, and
        // one HELO in answer.
        QTest::newRow("multi-line") << QByteArrayList{"220-primo\r\n220-secondo\r\n", "220 terzo\r\n"}
                                    << QStringLiteral("220-primo\n220-secondo\n220 terzo");
    }
    void splitAndMultiLineReplies()
    {
        QFETCH(QByteArrayList, greeting);
        QFETCH(QString, loggedGreeting);
        ScriptedSmtpPeer peer;
        peer.greeting = greeting;
        SmtpSession session;
        const Run run = runSession(session, peer.server(),
                                   envelope({"anna@bianchi.it", "luca@verdi.it"}, plainMessage()));
        QVERIFY2(run.success, qPrintable(run.log.join('\n')));
        QCOMPARE(run.log.first(), loggedGreeting);
        QVERIFY(run.log.contains(QStringLiteral("250 ok"))); // the MAIL reply, whole from two packets
        // One command per reply, each recipient waiting for its own.
        QCOMPARE(peer.commands,
                 (QByteArrayList{"HELO negozio", "MAIL FROM:<negozio@rossi.it>", "RCPT TO:<anna@bianchi.it>",
                                 "RCPT TO:<luca@verdi.it>", "DATA", "<data>", "QUIT"}));
        QCOMPARE(run.log.last(), kSuccess);
    }

    // Valid rows without a port expect 25. For the invalid rows the host and port are fillers that
    // the test does not compare.
    void serverText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host") << "smtp.rossi.it" << true << "smtp.rossi.it" << 25;
        QTest::newRow("host:port") << " localhost:8025 " << true << "localhost" << 8025;
        QTest::newRow("v6 with port") << "[::1]:2525" << true << "::1" << 2525;
        QTest::newRow("v6 alone") << "[::1]" << true << "::1" << 25;
        // Several colons without brackets make the whole text an address, so "1" is not taken for
        // a port.
        QTest::newRow("bare v6") << "fe80::1" << true << "fe80::1" << 25;
        QTest::newRow("empty") << "" << false << "" << 0;
        QTest::newRow("port 0") << "host:0" << false << "" << 0;
        // 70000 is above 65535. Squeezed into 16 bits it would become 4464, a valid port that
        // nobody asked for.
        QTest::newRow("port too big") << "host:70000" << false << "" << 0;
        QTest::newRow("no port") << "host:" << false << "" << 0;
        QTest::newRow("unclosed") << "[::1:25" << false << "" << 0;
    }
    void serverText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, host);
        QFETCH(int, port);
        const auto s = SmtpSession::parseServer(text);
        QCOMPARE(bool(s), valid);
        // Without a result there is no host or port to look at, so the invalid rows end here.
        if (!s) return;
        QCOMPARE(s->host, host);
        QCOMPARE(int(s->port), port);
    }

    // 99999 is no valid port, so the session fails without a connection and gives the text itself
    // as the reason. runSession relies on its early check here, since the signal may come before
    // start returns.
    void unusableServerTextFailsAtOnce()
    {
        SmtpSession session;
        const Run run =
            runSession(session, QStringLiteral("host:99999"), envelope({"a@b.it"}, plainMessage()));
        QVERIFY(run.finished && !run.success);
        QCOMPARE(run.log, QStringList{kFailed + QStringLiteral("host:99999")});
    }

    void dotStuffing()
    {
        // A dot is doubled at the start of the data and after each CR LF, so ".." becomes "...",
        // while the dot after "c" is left alone. The data already ends in CR LF, so just the
        // closing ".\r\n" is added.
        QCOMPARE(SmtpSession::dataToSend(".\r\nA\r\n..b\r\nc.\r\n"),
                 QByteArray("..\r\nA\r\n...b\r\nc.\r\n.\r\n"));
        // Without a line end of its own the data gets one first, as the closing dot has to stand
        // on a separate line.
        QCOMPARE(SmtpSession::dataToSend("x"), QByteArray("x\r\n.\r\n"));
    }

    void headersCannotBeSplit()
    {
        // A line break in a subject or a name never starts a header line of its own.
        MailMessage message({QStringLiteral("Rossi\r\nBcc: x@y.it"), QStringLiteral("a@b.it")},
                            {{QStringLiteral("Anna\nBcc: z@y.it"), QStringLiteral("c@d.it")}},
                            QStringLiteral("Ciao\r\nBcc: w@y.it"), QStringLiteral("corpo"));
        const QByteArray data = message.data();
        // The first empty line ends the headers, so the body is left out of the search.
        const QByteArray head = data.left(data.indexOf("\r\n\r\n"));
        for (const QByteArray& line : head.split('\n'))
            QVERIFY2(!line.startsWith("Bcc"), head.constData());
        // The line break became a single space: the text is kept, but inside the subject.
        QVERIFY(head.contains("Subject: Ciao Bcc: w@y.it\r\n"));
        // Non-ASCII words are encoded, in words of whole characters.
        const QByteArray long_ = MailMessage::headerText(QString(40, QChar(0x20AC)), false);
        for (const QByteArray& word : long_.split('\n')) {
            // Trimming takes off the CR at the end and the blank that marks a continued header
            // line.
            const QByteArray w = word.trimmed();
            // RFC 2047 allows 75 characters for an encoded word, its markers included.
            QVERIFY(w.startsWith("=?UTF-8?B?") && w.endsWith("?=") && w.size() <= 75);
            // 10 characters of opening and 2 of closing marker are cut off. A euro sign takes 3
            // bytes, so a length that 3 does not divide would mean a character cut between two
            // words.
            QVERIFY(QByteArray::fromBase64(w.mid(10, w.size() - 12)).size() % 3 == 0);
        }
    }

    void quotedPrintableLines()
    {
        // Each "=" becomes "=3D", so the first line grows from 100 to 300 characters and needs
        // soft breaks. The second ends in a blank and has no line end.
        const QByteArray qp =
            MailMessage::quotedPrintable(QString(100, QLatin1Char('=')) + QStringLiteral(" \nè "));
        for (const QByteArray& line : qp.split('\n'))
            QVERIFY(line.size() <= 77); // 76 and the CR
        // The final blank is written as =20, since a blank at the end of a line can be lost on the
        // way, and the missing CR LF is added.
        QVERIFY(qp.endsWith("=C3=A8=20\r\n"));
        QVERIFY(!qp.contains("=\r\n=3D=\r\n")); // an escape is never cut
    }
};

// This main creates a QCoreApplication, whose event loop the sockets, timers and waits of these
// tests need, without asking for a display.
QTEST_GUILESS_MAIN(TestSmtpSession)
#include "test_smtpsession.moc"
