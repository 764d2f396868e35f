// The e-mail window on a new archive: the store with no message, messages whose parties were deleted,
// New with the recipients shown before, a save that stores message and recipients together or neither,
// deletes, the checks, the attachment dialog, the picker opened by name, and the send: the settings
// check, an attachment gone since the save, the archive in use refused as an attachment, a silent server,
// closing while sending, and the good run against aiosmtpd.
#include "EMailShop.h"
#include "SmtpPeers.h"
#include "WindowManager.h"
#include "frmEMailer.h"
#include "frmSELSoggetti.h"
#include "mdlUUEncode.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <unistd.h>

using B = RecordButton;

namespace {

// kFailed is only the opening of a log line: the attachment's path or the reason for the failure
// follows the colon with no space between. kSuccess is a whole line, the last one a completed send
// leaves in the log.
const QString kSuccess = QStringLiteral("Operazione effettuata con successo.");
const QString kFailed = QStringLiteral("L'operazione richiesta non è stata effettuata!:");

// Walks the button numbers from 0 upwards, so the result comes in enum order. The lists it is
// compared with must be written in that order too, or a right set of buttons would still fail the
// comparison.
QList<B> enabledButtons(frmEMailer& w)
{
    QList<B> out;
    for (int i = 0; i < kToolButtonCount; ++i)
        if (w.action(B(i))->isEnabled()) out << B(i);
    return out;
}

QStringList logLines(const frmEMailer& w)
{
    QStringList out;
    for (int i = 0; i < w.lstLog->count(); ++i)
        out << w.lstLog->item(i)->text();
    return out;
}

// The state of the buttons while a message with recipients is shown and nothing is being edited or
// sent. Salva and Annulla are missing because they belong to an edit. The send tests return to
// this list to show that a failed send leaves the window usable.
const QList<B> kBrowsing{B::Nuovo,      B::Modifica,   B::Elimina, B::Stampa, B::Primo,
                         B::Precedente, B::Successivo, B::Ultimo,  B::Aiuto,  B::Chiudi};

// Two parties and one message to both.
void twoRecipients(EMailShop& shop)
{
    // The keys run against the alphabet on purpose of the checks: Rossi is 1 and Bianchi is 2, so
    // a list sorted by name reads {2, 1} while the stored rows read {1, 2}. Swapping them would
    // make the sorting checks pass without any sorting.
    shop.addParty(1, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("mario@rossi.it"));
    shop.addParty(2, QStringLiteral("Bianchi"), QStringLiteral("Anna"), QStringLiteral("anna@bianchi.it"));
    shop.addMessage(1, QStringLiteral("2026-12-01"), QStringLiteral("Offerta"), QStringLiteral("Buongiorno"),
                    {1, 2});
}

// A server that accepts the connection and never says a word.
struct SilentServer
{
    QTcpServer server;
    // Bare pointers: the sockets are children of the server and are deleted with it. The list lets
    // a test count the connections and watch their state from the server's side.
    QList<QTcpSocket*> accepted;
    SilentServer()
    {
        // No port is given, so the system picks a free one and tests can run side by side. The
        // real number is known only after this call, which is why address() asks the server for
        // it.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server,
                         [this] { accepted << server.nextPendingConnection(); });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
};

} // namespace

// The window tests build the shop first and the window second. fnInit reads the archive, so the
// rows must be there before it. Locals are destroyed in reverse order, so the window goes before
// the shop, and before a server declared ahead of it. Prompt answers, files and dialogs are queued
// before the click that asks for them, because the whole exchange takes place inside that click.
class TestEMailer : public QObject
{
    Q_OBJECT

private slots:
    void emptyStore()
    {
        EMailShop shop;
        frmEMailer w;
        w.fnInit();
        QCOMPARE(w.windowTitle(), QStringLiteral("E-Mailer"));
        QCOMPARE(w.cmbScheda->itemText(0), QStringLiteral("Messaggio"));
        QCOMPARE(w.cmbScheda->itemText(1), QStringLiteral("Lista"));
        QCOMPARE(w.imgInvia->toolTip(), QStringLiteral("Invia"));
        QCOMPARE(enabledButtons(w), (QList<B>{B::Nuovo, B::Aiuto, B::Chiudi}));
        QVERIFY(w.txtDestinatari->toPlainText().isEmpty());
        QVERIFY(w.txtDestinatari->isReadOnly() && w.txtData->isReadOnly() && w.txtAllegati->isReadOnly());
        QVERIFY(!w.imgEXEDestinatari->isEnabled() && !w.imgEXEFile->isEnabled());
    }

    void pages()
    {
        EMailShop shop;
        twoRecipients(shop);
        frmEMailer w;
        w.fnInit();
        // The stack is reached through its page: a QStackedWidget becomes the parent of the
        // widgets added to it. The cast gives null if the page ever gets another container in
        // between, hence the check before it is used.
        auto* stack = qobject_cast<QStackedWidget*>(w.picMain->parentWidget());
        QVERIFY(stack);
        QCOMPARE(stack->currentWidget(), w.picMain);
        w.show();
        QApplication::setActiveWindow(&w);
        w.cmbScheda->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. The signal is therefore sent by hand to stand for that choice.
        emit w.cmbScheda->activated(1);
        QVERIFY(w.grdMain->isVisibleTo(stack) && stack->currentWidget() != w.picMain);
        QCOMPARE(w.focusWidget(), w.grdMain); // the page chosen takes the focus
        QCOMPARE(w.grdMain->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data"));
        QCOMPARE(w.grdMain->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Oggetto"));
        // New brings the message page forward.
        w.action(B::Nuovo)->trigger();
        QCOMPARE(stack->currentWidget(), w.picMain);
    }

    void recipientsShownSorted()
    {
        EMailShop shop;
        twoRecipients(shop);
        frmEMailer w;
        w.fnInit();
        QCOMPARE(w.txtDestinatari->toPlainText(),
                 QStringLiteral("Bianchi Anna <anna@bianchi.it>; Rossi Mario <mario@rossi.it>"));
        // The keys come in the order of the text, by name and not by number: Bianchi is 2, Rossi
        // is 1.
        QCOMPARE(w.soggetti(), (QList<qint64>{2, 1}));
        QCOMPARE(w.txtOggetto->text(), QStringLiteral("Offerta"));
        QCOMPARE(w.txtData->text(), QStringLiteral("01/12/2026"));
        QCOMPARE(enabledButtons(w), kBrowsing);
    }

    void newKeepsTheRecipientsAndSavesThemUnderTheNewKey()
    {
        EMailShop shop;
        twoRecipients(shop);
        frmEMailer w;
        w.fnInit();
        w.action(B::Nuovo)->trigger();
        // The numbers of Operation() as these tests see them: 1 after New, 2 after Modifica, 0
        // once the edit is saved or cancelled.
        QCOMPARE(w.Operation(), 1);
        QCOMPARE(w.txtDestinatari->toPlainText(),
                 QStringLiteral("Bianchi Anna <anna@bianchi.it>; Rossi Mario <mario@rossi.it>"));
        // A fixed date is expected, so the test relies on the program's clock standing at 17
        // December 2026 and not on the day of the run.
        QCOMPARE(w.txtData->text(), QStringLiteral("17/12/2026"));
        QVERIFY(w.txtAllegati->text().isEmpty() && w.txtOggetto->text().isEmpty());
        QVERIFY(w.imgEXEDestinatari->isEnabled() && w.imgEXEFile->isEnabled());
        QVERIFY(!w.action(B::Stampa)->isEnabled());
        w.txtCorpo->setPlainText(QStringLiteral("Nuovo listino")); // an empty subject is allowed
        shop.prompt.answers = {vbYes};
        w.action(B::Salva)->trigger();
        QCOMPARE(w.Operation(), 0);
        // messageRow joins date, subject, body and attachment with bars. The two bars together are
        // the empty subject, and the bar at the end is followed by an empty attachment.
        QCOMPARE(shop.messageRow(2), QStringLiteral("2026-12-17||Nuovo listino|"));
        QCOMPARE(shop.recipients(2), (QList<qint64>{1, 2}));
        QCOMPARE(shop.recipients(1), (QList<qint64>{1, 2}));
        // Two messages with two recipients each make 4 rows. A save that moved the rows of message
        // 1 to the new key would leave 2.
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblDestinatari").toInt(), 4);
    }

    void aFailedRecipientWriteLeavesMessageAndRecipients()
    {
        EMailShop shop;
        twoRecipients(shop);
        shop.addParty(3, QStringLiteral("Verdi"), QString(), QStringLiteral("verdi@x.it"));
        frmEMailer w;
        w.fnInit();
        w.action(B::Modifica)->trigger();
        QCOMPARE(w.Operation(), 2);
        w.txtOggetto->setText(QStringLiteral("Offerta cambiata"));
        QCOMPARE(w.setSoggetti({3}), 0);
        // A party without a first name is shown with a single space before the address, not with a
        // gap for the missing part.
        QCOMPARE(w.txtDestinatari->toPlainText(), QStringLiteral("Verdi <verdi@x.it>"));
        // The archive refuses the recipient rows: the message row must not be stored without them.
        shop.exec("CREATE TRIGGER noRecipients BEFORE INSERT ON tblDestinatari BEGIN SELECT RAISE(ABORT, "
                  "'rifiutato'); END");
        shop.prompt.answers = {vbYes};
        w.action(B::Salva)->trigger();
        // The fixed sentence up to its exclamation mark is 46 characters long. What comes after it
        // is left out of the comparison because it depends on the error.
        QCOMPARE(shop.prompt.shown.last().text.left(46),
                 QStringLiteral("L'operazione richiesta non è stata effettuata!"));
        // The trigger blocks only the recipient rows, so the new subject could have been written
        // by itself. Finding the old subject here shows that the message is rolled back together
        // with its recipients.
        QCOMPARE(shop.messageRow(1), QStringLiteral("2026-12-01|Offerta|Buongiorno|"));
        QCOMPARE(shop.recipients(1), (QList<qint64>{1, 2}));
        QCOMPARE(w.Operation(), 2); // still editing, the user may try again
    }

    void deleteRefusedKeepsTheRecipients()
    {
        EMailShop shop;
        twoRecipients(shop);
        frmEMailer w;
        w.fnInit();
        // This is the program's session with the user's rights, a different thing from
        // w.session(), which is the window's connection to the mail server. Without the right to
        // write, the delete is refused after the user has confirmed it.
        session().bScrittura = false;
        shop.prompt.answers = {vbYes};
        w.action(B::Elimina)->trigger();
        QCOMPARE(shop.prompt.shown.size(), 2); // the question, then the refusal
        QCOMPARE(shop.recipients(1), (QList<qint64>{1, 2}));
        QCOMPARE(w.soggetti(), (QList<qint64>{2, 1}));
        QVERIFY(!w.txtDestinatari->toPlainText().isEmpty());

        session().bScrittura = true;
        shop.prompt.answers = {vbYes};
        w.action(B::Elimina)->trigger();
        QCOMPARE(shop.messageRow(1), QStringLiteral("<none>"));
        // The recipient rows must go with the message. Left behind, they would belong to a key
        // that no longer exists.
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblDestinatari").toInt(), 0);
        QVERIFY(w.txtDestinatari->toPlainText().isEmpty());
        QCOMPARE(enabledButtons(w), (QList<B>{B::Nuovo, B::Aiuto, B::Chiudi}));
    }

    void aMessageWhosePartiesAreGone()
    {
        EMailShop shop;
        twoRecipients(shop);
        shop.addMessage(2, QStringLiteral("2026-12-02"), QStringLiteral("Seconda"), QStringLiteral("Testo"),
                        {1});
        shop.exec("DELETE FROM tblAnagrafiche");
        frmEMailer w;
        w.fnInit();
        QVERIFY(w.txtDestinatari->toPlainText().isEmpty());
        // The message is shown: it can be edited, deleted and left, but not sent.
        QCOMPARE(enabledButtons(w), (QList<B>{B::Nuovo, B::Modifica, B::Elimina, B::Primo, B::Precedente,
                                              B::Successivo, B::Ultimo, B::Aiuto, B::Chiudi}));
        w.action(B::Successivo)->trigger();
        QCOMPARE(w.txtOggetto->text(), QStringLiteral("Seconda"));
        w.action(B::Modifica)->trigger();
        QCOMPARE(w.Operation(), 2);
        shop.prompt.answers = {vbYes};
        w.action(B::Salva)->trigger(); // a recipient is needed
        // The parties are deleted, so the edit starts with an empty list, and saving is refused
        // just as for a new message without recipients. The edit stays open, which is why it has
        // to be cancelled before the delete below.
        QCOMPARE(shop.prompt.shown.last().title, QStringLiteral("Errore! [Destinatari]"));
        shop.prompt.answers = {vbYes};
        w.action(B::Annulla)->trigger();
        QCOMPARE(w.Operation(), 0);
        shop.prompt.answers = {vbYes};
        w.action(B::Elimina)->trigger();
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblEMail").toInt(), 1);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("noRecipients");
        QTest::addColumn<QString>("title");
        QTest::newRow("no recipients") << "Testo" << true << "Errore! [Destinatari]";
        // Three blanks count as an empty body, so a test for zero length alone would not be
        // enough.
        QTest::newRow("empty body") << "   " << false << "Errore! [Corpo del messaggio]";
    }
    void checks()
    {
        QFETCH(QString, body);
        QFETCH(bool, noRecipients);
        QFETCH(QString, title);
        EMailShop shop;
        twoRecipients(shop);
        frmEMailer w;
        w.fnInit();
        w.action(B::Nuovo)->trigger();
        // New takes over the recipients of the message shown, so an empty list has to be set
        // explicitly to reach this check. The return value 0 means the list was accepted.
        if (noRecipients) QCOMPARE(w.setSoggetti({}), 0);
        w.txtCorpo->setPlainText(body);
        w.action(B::Salva)->trigger();
        // One box only: the check comes before any request to confirm the save, so no answer is
        // queued here.
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown.first().title, title);
        QCOMPARE(shop.prompt.shown.first().text,
                 QStringLiteral("Uno o più campi obbligatori sono stati omessi!"));
        QCOMPARE(w.Operation(), 1);
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblEMail").toInt(), 1);
    }

    void attachmentDialog()
    {
        EMailShop shop;
        twoRecipients(shop);
        const QString file = shop.folder.file(QStringLiteral("listino.pdf"));
        shop.folder.writeFile(QStringLiteral("listino.pdf"), "%PDF");
        frmEMailer w;
        w.fnInit();
        w.action(B::Modifica)->trigger();
        shop.prompt.files = {file, QString()};
        w.imgEXEFile->click();
        QCOMPARE(w.txtAllegati->text(), file);
        QCOMPARE(shop.prompt.fileRequests.first().directory, shop.folder.path());
        // The empty name queued second stands for a cancelled dialog. Cancelling clears the field
        // even though a file was there, unlike a refused file, which leaves the earlier attachment
        // in place.
        w.imgEXEFile->click(); // cancelled: no attachment
        QVERIFY(w.txtAllegati->text().isEmpty());
    }

    // The archive in use is never read beside the program's connection (closing a descriptor of its own
    // would end the connection's locks): under any of its names, with its log, shared memory or journal,
    // it is refused with the reason in the dialog (the attachment there was stays) and at the send of a
    // message saved with it before; a file beside it is attached.
    void theArchiveInUseIsNotAttached_data()
    {
        QTest::addColumn<QString>("name"); // {db}: the archive
        QTest::addColumn<bool>("refused");
        QTest::newRow("the archive") << "{db}" << true;
        // The test does not create the log or the shared memory itself: they have to exist already
        // beside the open archive, and the existence check further down fails the row if they do
        // not.
        QTest::newRow("its log") << "{db}-wal" << true;
        QTest::newRow("its shared memory") << "{db}-shm" << true;
        QTest::newRow("a journal beside it") << "{db}-journal" << true;
        QTest::newRow("a link to it") << "collegamento.db" << true;
        QTest::newRow("a second name of it") << "secondo.db" << true;
        QTest::newRow("a file beside it") << "{db}.txt" << false;
    }
    void theArchiveInUseIsNotAttached()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        EMailShop shop;
        twoRecipients(shop);
        const QString archive = config().sDatabase;
        // mid(4) drops the four characters of the mark and keeps the ending, so "{db}-wal" becomes
        // the archive's path followed by "-wal". Names without the mark are taken as files in the
        // shop's folder.
        const QString path =
            name.startsWith(QLatin1String("{db}")) ? archive + name.mid(4) : shop.folder.file(name);
        // A symbolic link, which can be followed back to the archive's path.
        if (name == "collegamento.db") QVERIFY(QFile::link(archive, path));
        // A hard link is a second directory entry for the same file. There is no path to follow
        // back, so comparing names, even resolved ones, would miss it; the file's own identity has
        // to be compared.
        if (name == "secondo.db")
            QCOMPARE(::link(QFile::encodeName(archive).constData(), QFile::encodeName(path).constData()), 0);
        // writeFile takes a name inside the folder, so the folder's path and the slash after it
        // are cut off. This holds only while the archive lies in that folder.
        if (name.endsWith("-journal") || name.endsWith(".txt"))
            shop.folder.writeFile(path.mid(shop.folder.path().size() + 1), "testo");
        // Without this a refused row could pass for the wrong reason, because a missing file
        // cannot be attached either.
        QVERIFY(QFileInfo::exists(path));
        const QString why =
            QStringLiteral("Il file %1 è l'archivio in uso dal programma, o un file che lo "
                           "accompagna, e non può essere allegato mentre il programma è aperto: "
                           "per spedire i dati allegare una copia di backup dell'archivio.")
                .arg(path);
        QCOMPARE(uuEncodeFile(path).has_value(), !refused);

        if (refused) { // at the send of a message saved with it
            // The path is put straight into the archive, past the dialog that would refuse it, so
            // that the check made at the send is tested by itself.
            shop.addMessage(2, QStringLiteral("2026-12-02"), QStringLiteral("Dati"), QStringLiteral("Testo"),
                            {1}, path);
            SilentServer server;
            config().sEmlServer = server.address();
            frmEMailer w;
            w.fnInit();
            w.action(B::Successivo)->trigger();
            QCOMPARE(w.txtAllegati->text(), path);
            QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); // send
            // Runs the event loop for a moment, so that a connection started by mistake has time
            // to arrive. Without the wait, the count of 0 below would prove little.
            QTest::qWait(100);
            QCOMPARE(server.accepted.size(), 0);
            // The log names only the file; the full reason goes to the message box.
            QCOMPARE(logLines(w), QStringList{kFailed + path});
            QCOMPARE(shop.prompt.shown.size(), 1);
            QCOMPARE(shop.prompt.shown[0].text, why);
            QCOMPARE(shop.prompt.shown[0].icon, MsgIcon::Exclamation);
            // Emptied so that the dialog part below counts its own boxes from zero.
            shop.prompt.shown.clear();
        }

        // In the dialog.
        const QString before = shop.folder.file(QStringLiteral("listino.pdf"));
        frmEMailer w;
        w.fnInit();
        w.action(B::Modifica)->trigger();
        shop.prompt.files = {before, path};
        w.imgEXEFile->click();
        w.imgEXEFile->click();
        // Two picks are made, first listino.pdf and then the file under test. A refused second
        // pick leaves the first in the field, an accepted one replaces it.
        QCOMPARE(w.txtAllegati->text(), refused ? before : path);
        QCOMPARE(shop.prompt.shown.size(), refused ? 1 : 0);
        if (refused) QCOMPARE(shop.prompt.shown[0].text, why);
    }

    void recipientsPickedInTheDialog()
    {
        EMailShop shop;
        twoRecipients(shop);
        shop.addParty(3, QStringLiteral("Verdi"), QStringLiteral("Luca"), QStringLiteral("luca@verdi.it"));
        frmEMailer w;
        w.fnInit();
        w.action(B::Modifica)->trigger();
        QStringList seeded;
        shop.prompt.dialogs.push_back([&](QDialog* d) {
            auto* picker = qobject_cast<frmSELSoggetti*>(d);
            // The cast to int is needed: a lambda with no declared return type must return the
            // same type everywhere, and result() is an int while Rejected is an enum value.
            if (!picker) return int(QDialog::Rejected);
            // Read before anything is touched, so it shows that the picker opens with the
            // message's two recipients already ticked.
            seeded << QString::number(picker->checkedKeys().size());
            const int v = picker->cmbSelezione->findText(QStringLiteral("V"));
            picker->cmbSelezione->setCurrentIndex(v);
            emit picker->cmbSelezione->activated(v);
            // Under V the first row is Verdi, the only party with that initial. The ticks of
            // Bianchi and Rossi, made under other letters, must survive the change of letter: all
            // three are expected in the window afterwards.
            picker->lvwSoggetti->topLevelItem(0)->setCheckState(0, Qt::Checked);
            picker->cmdInserisci->click();
            return picker->result();
        });
        w.imgEXEDestinatari->click();
        QCOMPARE(seeded, QStringList{"2"});
        QCOMPARE(w.txtDestinatari->toPlainText(),
                 QStringLiteral("Bianchi Anna <anna@bianchi.it>; "
                                "Rossi Mario <mario@rossi.it>; Verdi Luca <luca@verdi.it>"));
        shop.prompt.answers = {vbYes};
        w.action(B::Salva)->trigger();
        QCOMPARE(shop.recipients(1), (QList<qint64>{1, 2, 3}));
    }

    // A recipient that another user deleted while the message is edited does not stop the picker: it
    // is dropped with a message, and the others stay.
    void aRecipientDeletedMeanwhileIsDropped()
    {
        EMailShop shop;
        twoRecipients(shop);
        frmEMailer w;
        w.fnInit();
        w.action(B::Modifica)->trigger();
        // Deleted after the edit has begun, so the window still holds key 2 when it opens the
        // picker.
        shop.exec(QStringLiteral("DELETE FROM tblAnagrafiche WHERE IDAnagrafica = 2"));
        shop.prompt.dialogs.push_back([](QDialog* d) {
            auto* picker = qobject_cast<frmSELSoggetti*>(d);
            if (!picker) return int(QDialog::Rejected);
            const int r = picker->cmbSelezione->findText(QStringLiteral("R"));
            picker->cmbSelezione->setCurrentIndex(r);
            emit picker->cmbSelezione->activated(r);
            picker->cmdInserisci->click();
            return picker->result();
        });
        w.imgEXEDestinatari->click();
        QCOMPARE(shop.prompt.shown.size(), 1);
        // The message ends with the number of recipients dropped, here one.
        QVERIFY(shop.prompt.shown.first().text.endsWith(QStringLiteral(": 1")));
        QCOMPARE(w.txtDestinatari->toPlainText(), QStringLiteral("Rossi Mario <mario@rossi.it>"));
        shop.prompt.answers = {vbYes};
        w.action(B::Salva)->trigger();
        QCOMPARE(shop.recipients(1), QList<qint64>{1});
    }

    void aPartyThatCannotBeAddedKeepsTheList()
    {
        EMailShop shop;
        twoRecipients(shop);
        frmEMailer w;
        w.fnInit();
        const QString before = w.txtDestinatari->toPlainText();
        // Party 1 exists and 99 does not. The call changes all or nothing: it returns the error
        // code and keeps both recipients, instead of leaving Rossi alone in the list.
        QCOMPARE(w.setSoggetti({1, 99}), int(errSoggettoNonTrovato));
        QCOMPARE(w.txtDestinatari->toPlainText(), before);
        QCOMPARE(w.soggetti(), (QList<qint64>{2, 1}));
    }

    void settingsCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("withServer");
        QTest::addColumn<bool>("refused");
        // The name is filled in here, yet it is refused: the program's own title does not count as
        // a sender's name. The following rows each leave out one setting, and the last sets them
        // all.
        QTest::newRow("program title") << "Progetto Vendaro 4"
                                       << "negozio@rossi.it" << true << true;
        QTest::newRow("no name") << ""
                                 << "negozio@rossi.it" << true << true;
        QTest::newRow("no address") << "Negozio Rossi"
                                    << "" << true << true;
        QTest::newRow("no server") << "Negozio Rossi"
                                   << "negozio@rossi.it" << false << true;
        QTest::newRow("all set") << "Negozio Rossi"
                                 << "negozio@rossi.it" << true << false;
    }
    void settingsCheck()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(bool, withServer);
        QFETCH(bool, refused);
        EMailShop shop;
        twoRecipients(shop);
        SilentServer server;
        config().sEmlIntestazione = name;
        config().sEmlIndirizzo = address;
        config().sEmlServer = withServer ? server.address() : QString();
        frmEMailer w;
        w.fnInit();
        w.action(B::Stampa)->trigger();
        if (!refused) {
            // The connection is made by the event loop, so the test waits for it. As the server
            // never answers, the send is still under way at the checks that follow, and the window
            // is destroyed in that state before the server is.
            QTRY_COMPARE(server.accepted.size(), 1);
            QVERIFY(shop.prompt.shown.isEmpty());
            QVERIFY(w.isSending());
            return;
        }
        // A refusal comes before any connection is tried.
        QVERIFY(!w.isSending());
        QCOMPARE(server.accepted.size(), 0);
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown.first().text,
                 QStringLiteral("Uno o più campi obbligatori sono stati omessi!"));
        QCOMPARE(shop.prompt.shown.first().title, QStringLiteral("Errore! [Posta Elettronica]"));
        QCOMPARE(enabledButtons(w), kBrowsing);
    }

    void anAttachmentGoneSinceTheSaveStopsTheSend()
    {
        EMailShop shop;
        twoRecipients(shop);
        // Only the path is made up; no file is written under it, which gives the same state as a
        // file deleted after the save.
        const QString gone = shop.folder.file(QStringLiteral("sparito.pdf"));
        shop.addMessage(2, QStringLiteral("2026-12-02"), QStringLiteral("Con allegato"),
                        QStringLiteral("Testo"), {1}, gone);
        SilentServer server;
        config().sEmlServer = server.address();
        frmEMailer w;
        w.fnInit();
        w.action(B::Successivo)->trigger();
        QCOMPARE(w.txtAllegati->text(), gone);
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); // send
        QTest::qWait(100);
        QCOMPARE(server.accepted.size(), 0);
        QCOMPARE(logLines(w), QStringList{kFailed + gone});
        QVERIFY(!w.isSending());
        QCOMPARE(enabledButtons(w), kBrowsing);
    }

    void aSilentServerTimesOut()
    {
        EMailShop shop;
        twoRecipients(shop);
        SilentServer server;
        config().sEmlServer = server.address();
        const QString before = shop.messageRow(1);
        frmEMailer w;
        w.fnInit();
        // In milliseconds, and set before the send so that the test need not wait for the normal
        // limit. The log gives whole seconds rounded up, so 400 ms is reported as 1.
        w.session().setTimeout(400);
        w.action(B::Stampa)->trigger();
        QVERIFY(w.isSending());
        // During a send only Help and Close are left, and the grid is disabled as well, so the
        // user cannot move to another message or change this one until it ends.
        QCOMPARE(enabledButtons(w), (QList<B>{B::Aiuto, B::Chiudi}));
        QVERIFY(!w.grdMain->isEnabled());
        QTRY_VERIFY(!w.isSending());
        QCOMPARE(logLines(w).last(), kFailed + QStringLiteral("nessuna risposta dal server entro 1 secondi"));
        QCOMPARE(enabledButtons(w), kBrowsing);
        QCOMPARE(server.accepted.size(), 1);
        // The server's side learns of the closing only when its events are handled, so this is
        // waited for and not checked at once.
        QTRY_COMPARE(server.accepted.first()->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(shop.messageRow(1), before);
    }

    void closingTheWindowEndsTheSend()
    {
        EMailShop shop;
        twoRecipients(shop);
        SilentServer server;
        config().sEmlServer = server.address();
        frmEMailer w;
        w.fnInit();
        w.action(B::Stampa)->trigger();
        // Waits until the connection really stands, otherwise closing the window would have
        // nothing to end.
        QTRY_COMPARE(server.accepted.size(), 1);
        w.action(B::Chiudi)->trigger();
        QVERIFY(!w.isSending());
        // Checked without waiting: the window's own socket must already be closed when the close
        // action returns. Only the other side may take a little longer.
        QCOMPARE(w.session().socketState(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(server.accepted.first()->state(), QAbstractSocket::UnconnectedState);
    }

    void sendsTheMessageShown()
    {
        EMailShop shop;
        twoRecipients(shop);
        const QString file = shop.folder.file(QStringLiteral("listino.txt"));
        shop.folder.writeFile(QStringLiteral("listino.txt"), "prezzi\n");
        // The body holds the hard cases: letters outside ASCII, and a line with a single dot. In
        // SMTP such a line ends the message, so the sender must double the dot and the server
        // takes the extra one away. Everything after it would be lost otherwise.
        shop.exec("UPDATE tblEMail SET sAllegati = ?, sCorpo = ? WHERE IDEMail = 1",
                  {file, QStringLiteral("Caffè a 2 €\n.\nCiao")});
        AioSmtpd server;
        config().sEmlServer = server.server();
        const QString before = shop.messageRow(1);
        frmEMailer w;
        w.fnInit();
        w.action(B::Stampa)->trigger();
        // A longer limit than the usual five seconds of the QTRY macros, since this run goes
        // through a whole exchange with a real server.
        QTRY_VERIFY_WITH_TIMEOUT(!w.isSending(), 20000);
        const QStringList log = logLines(w);
        QCOMPARE(log.last(), kSuccess);
        QVERIFY(log.contains(QStringLiteral("HELO negozio")));
        QVERIFY(log.contains(QStringLiteral("RCPT TO:<anna@bianchi.it>")));
        QCOMPARE(enabledButtons(w), kBrowsing);
        QCOMPARE(shop.messageRow(1), before);
        const QList<QJsonObject> got = server.messages();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first()["subject"].toString(), QStringLiteral("Offerta"));
        // The header separates the parties with commas, as mail headers require, while the window
        // shows them with semicolons.
        QCOMPARE(got.first()["to"].toString(),
                 QStringLiteral("Bianchi Anna <anna@bianchi.it>, Rossi Mario <mario@rossi.it>"));
        // The attachment travels as uuencoded text inside the body, after a blank line, and its
        // first line carries the file's name without the folder. Only the start is compared
        // because the encoded data follows. On failure the body and the raw message are printed.
        QVERIFY2(got.first()["body"].toString().startsWith(
                     QStringLiteral("Caffè a 2 €\n.\nCiao\n\nbegin 664 listino.txt\n")),
                 qPrintable(got.first()["body"].toString() + got.first()["raw"].toString()));
    }

    void openedByName()
    {
        EMailShop shop;
        // Nothing in this test registers a name or opens a window; it asks only whether both names
        // are known, as opening a window by name depends on that.
        QVERIFY(isWindowRegistered(QStringLiteral("frmEMailer")));
        QVERIFY(isWindowRegistered(QStringLiteral("frmSELSoggetti")));
    }
};

// Provides main() with an application object and runs the private slots in the order they are
// declared; a slot ending in _data fills the rows for the test of the same name. The moc file is
// included because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestEMailer)
#include "test_emailer.moc"
