// Draws the e-mail window inside the main window, its message page with the log of a send to a small
// mail server inside this program, and the recipient picker, into two PNG files.
// Usage: t4emailershot <emailer.png> <picker.png>; run off screen with TAVENDO4_HOME on a scratch folder.
#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "OrganizerWindows.h"
#include "PartiesWindows.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "ShellWindows.h"
#include "ShotSupport.h"
#include "frmEMailer.h"
#include "frmSELSoggetti.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>
#include <cstdio>

namespace {

// A server that accepts whatever it is sent, as a mail server on the shop's network would.
void answerEveryCommand(QTcpServer& server)
{
    // The server is captured by reference and is also the context of the connection, so the
    // handler goes away with it. Each client gets its own socket and its own state.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket* s = server.nextPendingConnection();
        // In SMTP the server speaks first: the client waits for this greeting before it sends a
        // command.
        s->write("220 posta.negozio.it ESMTP pronto\r\n");
        // Tells whether the client is sending the message body. It is shared because it must
        // outlive this handler and keep its value from one readyRead to the next.
        auto inData = std::make_shared<bool>(false);
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, inData] {
            // One signal may bring several lines or only part of one. Complete lines are all
            // handled here, and a partial one stays in the buffer until its end arrives.
            while (s->canReadLine()) {
                const QByteArray line = s->readLine().trimmed();
                if (*inData) {
                    // Body lines get no answer; only a line holding a single dot ends the message
                    // and is acknowledged.
                    if (line == ".") {
                        *inData = false;
                        s->write("250 2.0.0 Ok: messaggio accodato\r\n");
                    }
                } else if (line.startsWith("DATA")) {
                    *inData = true;
                    // 354 invites the body, so from here lines are read as text and not as
                    // commands.
                    s->write("354 Termina con <CR><LF>.<CR><LF>\r\n");
                } else if (line.startsWith("QUIT")) {
                    s->write("221 2.0.0 Arrivederci\r\n");
                } else {
                    // The greeting, sender and recipient commands all end up here. The one-line
                    // reply lists no extensions, so the client is offered neither encryption nor a
                    // login.
                    s->write("250 Ok\r\n");
                }
            }
        });
    });
}

} // namespace

// Sends a stored message to a server living in the same process, then grabs the main window and
// the picker. The message, its attachment and the server settings must be ready before the form
// opens and the send starts.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: t4emailershot <emailer.png> <picker.png>\n");
        return 2;
    }
    fnLoadPreferences();
    fnLoadLanguage();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "t4emailershot: %s\n", qPrintable(error));
        return 1;
    }
    // Each row holds surname or company name, first name, address and category. The fifth party
    // has an empty address.
    const char* const parties[][4] = {
        {"Rossi", "Mario", "mario.rossi@example.it", "1"},
        {"Bianchi", "Anna", "anna@bianchi.example", "1"},
        {"Alberti", "Carla", "carla@alberti.example", "1"},
        {"Arredi Sud S.r.l.", "", "ordini@arredisud.example", "2"},
        {"Amato", "Paolo", "", "1"},
        {"Ascari", "Elena", "elena@ascari.example", "1"},
    };
    // Raised before each insert, so the parties get the keys 1 to 6 in table order.
    qint64 key = 0;
    for (const auto& p : parties)
        sqlExec(Archive::archive(),
                QStringLiteral(
                    "INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sNome, sEMail, IDCategoria) "
                    "VALUES (?, ?, ?, ?, ?)"),
                {++key, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                 QString::fromUtf8(p[3]).toInt()});
    const QString attachment = QDir(programFolder()).filePath(QStringLiteral("listino-dicembre.csv"));
    QFile file(attachment);
    if (file.open(QIODevice::WriteOnly))
        file.write("codice;descrizione;prezzo\n1001;Caffè in grani 1 kg;18,50\n");
    // Closing writes out the buffered text, so the file is complete before the message that names
    // it is sent.
    file.close();
    sqlExec(
        Archive::archive(),
        QStringLiteral("INSERT INTO tblEMail (IDEMail, dtData, sOggetto, sCorpo, sAllegati) VALUES (1, "
                       "'2026-12-17', 'Listino di dicembre', ?, ?)"),
        {QStringLiteral("Buongiorno,\nin allegato il listino aggiornato di dicembre.\nI prezzi valgono fino "
                        "al 31/12.\n\nCordiali saluti\nNegozio Rossi"),
         attachment});
    // The same number serves as recipient key and party key, so the message goes to the first two
    // parties.
    for (qint64 p : {1, 2})
        sqlExec(Archive::archive(),
                QStringLiteral(
                    "INSERT INTO tblDestinatari (IDDestinatario, IDEMail, IDAnagrafica) VALUES (?, 1, ?)"),
                {p, p});

    QTcpServer server;
    // No port is given, so the system picks a free one.
    server.listen(QHostAddress::LocalHost);
    answerEveryCommand(server);
    config().sEmlIntestazione = QStringLiteral("Negozio Rossi");
    config().sEmlIndirizzo = QStringLiteral("negozio@example.it");
    // The port is known only once the server listens, so this line must follow listen().
    config().sEmlServer = QStringLiteral("localhost:%1").arg(server.serverPort());

    registerShellWindows();
    registerPartiesWindows();
    registerOrganizerWindows();
    const auto window = showMainWindowForAdministrator(QSize(1100, 760));
    fnOpenForm(QStringLiteral("frmEMailer"));
    QApplication::processEvents();
    auto* form = qobject_cast<frmEMailer*>(fnFindForm(QStringLiteral("frmEMailer")));
    if (!form) return 1;
    form->action(RecordButton::Stampa)->trigger(); // send
    QElapsedTimer wait;
    wait.start();
    // Client and server share this thread, so events have to be handled here for either to move
    // on; a blocking wait would stop both. The wait is given up after ten seconds, and the picture
    // is then taken as the window stands.
    while (form->isSending() && wait.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    bool ok = window->grab().save(QString::fromLocal8Bit(argv[1]));

    // The form is put in edit mode before the picker that works on it is opened.
    form->action(RecordButton::Modifica)->trigger();
    // A local with the form as parent: it is destroyed before the main window, so the parent never
    // deletes it a second time.
    frmSELSoggetti picker(form);
    picker.setSourceForm(form);
    picker.fnInit();
    // The first row is ticked to show a choice. It exists only after fnInit has filled the list,
    // and the list must not be empty.
    picker.lvwSoggetti->topLevelItem(0)->setCheckState(0, Qt::Checked);
    picker.show();
    QApplication::processEvents();
    // The picker is a window of its own, so it is grabbed directly and not through the main
    // window.
    ok = picker.grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    if (!ok) std::fprintf(stderr, "t4emailershot: cannot write the pictures\n");
    return ok ? 0 : 1;
}
