// The users window on a new archive with its administrator: the checks in their order, names that
// clash in any case, passwords stored as hashes the login accepts and never shown, the administrator's
// rights, the rules that keep somebody able to manage the users (also against a second connection),
// rights that change only at the next login, a user still named by the diary, and the printed card.
#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "Login.h"
#include "OtherUser.h"
#include "PdfText.h"
#include "PrintDatabase.h"
#include "ReportEngine.h"
#include "ReportPainter.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"
#include "UserAccountRules.h"
#include "frmGestioneUtenti.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <utility>

using B = RecordButton;

namespace {

// The expected texts are written out here, not taken from the program, so a reworded message makes
// these tests fail. They are compared whole; kNotDone also serves as the first part of the longer
// text for a record that is still in use.
const QString kOmitted = QStringLiteral("Uno o più campi obbligatori sono stati omessi!");
const QString kFormat = QStringLiteral("Il campo contiene un formato dati errato!");
const QString kLength = QStringLiteral("La lunghezza dei dati presenti nel campo è errata!");
const QString kMismatch = QStringLiteral("Uno dei due campi contiene un valore non valido!");
const QString kDuplicate = QStringLiteral("Record già presente nell'archivio specificato!");
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");

// A prompt that runs some work of another user when the save or delete question is asked, between
// the window's checks and its write.
class RacingPrompt : public ScriptedPrompt
{
public:
    // Work for one question only. It stays unset in tests without a second user, and the prompt
    // then acts like a plain ScriptedPrompt.
    std::function<void()> meanwhile;
    int message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                QWidget* parent = nullptr) override
    {
        // The exchange empties meanwhile before the work runs, so a later Yes/No question, such as
        // the one for a cancel or a delete in the same test, does not run it again. The work
        // finishes before the question gets its answer, which puts it after the window's checks
        // and before its write. Messages with other buttons leave it waiting.
        if (buttons == MsgButtons::YesNo && meanwhile) std::exchange(meanwhile, {})();
        return ScriptedPrompt::message(icon, buttons, title, text, parent);
    }
};

// A new archive whose administrator is ADMIN/segreta, logged in, and the users window opened on it.
struct Users
{
    // The order of the members counts: they are destroyed from the last to the first, so host
    // goes, and the window with it, while the prompt and the program folder still exist.
    TestProgramFolder folder;
    RacingPrompt prompt;
    QWidget host;
    // Null until open(). From then on host owns the window, because adding it to the layout makes
    // it a child of host, so nothing here deletes it. show(), type(), save() and ticked() need it;
    // scalar(), exec(), addUser() and rightsOf() use only the archive and also work before open().
    frmGestioneUtenti* w = nullptr;

    Users()
    {
        fnResetLanguage();
        folder.installResources();
        QString error;
        // A fixture that cannot be built ends the whole run through qFatal, since a failed QVERIFY
        // in a constructor would only return from it and leave the test running on a half-made
        // archive.
        if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("segreta"), &error))
            qFatal("archive: %s", qPrintable(error));
        // The session is one object for the whole process, so it is emptied before the
        // administrator's login fills it, and again in the destructor for the next test.
        session().clearUser();
        if (fnLookupUser(QStringLiteral("ADMIN"), QStringLiteral("segreta"), session()) != LoginLookup::Found)
            qFatal("no administrator");
    }
    ~Users() { session().clearUser(); }

    void open()
    {
        // Opening is a step of its own so that a test can first store users, titles or diary items
        // that the window should find. Call it once per Users: a second call would make another
        // window and another layout for the same host.
        w = new frmGestioneUtenti;
        (new QVBoxLayout(&host))->addWidget(w);
        w->fnInit();
        host.resize(1100, 800);
        // The host has to be shown because isVisible() is false for every child of a hidden
        // window. Without this, the check that the administrator's tick box is hidden would pass
        // whatever the window did.
        host.show();
        if (!QTest::qWaitForWindowExposed(&host)) qWarning("the users window was never shown");
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const
    {
        return sqlScalar(Archive::archive(), sql, values);
    }
    void exec(const QString& sql, const QVariantList& values = {}) const
    {
        DbError err = DbError::None;
        sqlExec(Archive::archive(), sql, values, &err);
        // A failed comparison is recorded and returns from exec() only; the test that called it
        // goes on with its next line.
        QCOMPARE(err, DbError::None);
    }
    // A user stored directly: key, name, password hash of "pw", rights as "LSTDPG" letters.
    void addUser(qint64 id, const QString& name, const QString& rights) const
    {
        // One name serves as both surname and user name. Each letter sets one flag: L Lettura, S
        // Scrittura, T Stampa, D Documenti, P Preferenze, G Gestione Utenti. "LSG" is therefore
        // stored as 1, 1, 0, 0, 0, 1, which rightsOf() reads back as "110001". The administrator
        // flag is stored as 0; a test that needs it sets it afterwards.
        exec(QStringLiteral("INSERT INTO tblUtenti (IDUtente, sCognomeRS, sUserName, sPassword, bLettura, "
                            "bScrittura, bStampa, bDocumenti, bPreferenze, bGestioneUtenti, bAmministratore) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
             {id, name, name, fnHashPassword(QStringLiteral("pw")), rights.contains('L'),
              rights.contains('S'), rights.contains('T'), rights.contains('D'), rights.contains('P'),
              rights.contains('G')});
    }
    void show(qint64 id) { w->fnCallFindRecord(id); }
    // Fills the card of a new or edited user.
    void type(const QString& surname, const QString& user, const QString& password, const QString& confirm)
    {
        w->txtCognomeRS->setText(surname);
        w->txtUserName->setText(user);
        w->txtPassword->setText(password);
        w->txtConferma->setText(confirm);
    }
    // Saves with a Yes to the question; the result is read from the window's state.
    void save()
    {
        // The answer is queued first because the question is asked inside trigger(). Tests that
        // expect a check to stop the save trigger the button themselves, so that no unused Yes
        // stays in the queue.
        prompt.answers.push_back(vbYes);
        w->action(B::Salva)->trigger();
    }
    QString rightsOf(qint64 id) const
    {
        // Joins the six flags in the order of the letters in addUser(), so the result can be
        // compared with ticked(). A NULL in one of the columns would make the whole text NULL,
        // which comes back as an empty string.
        return scalar(
                   QStringLiteral("SELECT bLettura || bScrittura || bStampa || bDocumenti || bPreferenze || "
                                  "bGestioneUtenti FROM tblUtenti WHERE IDUtente = ?"),
                   {id})
            .toString();
    }
    QString ticked() const
    {
        // The same six rights in the same order as rightsOf(), but read from the boxes on the
        // card, saved or not. The administrator box is not among them.
        QString s;
        for (const QCheckBox* c : {w->chkLettura, w->chkScrittura, w->chkStampa, w->chkDocumenti,
                                   w->chkPreferenze, w->chkGestioneUtenti})
            s += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

} // namespace

// Every test, and every data row of checks() and rules(), builds its own Users, so each one starts
// from a new archive holding only the administrator with key 1. The first user added through the
// window therefore gets key 2, which the queries rely on.
class TestUsers : public QObject
{
    Q_OBJECT

private slots:
    void checks_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("nation");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("title");
        // The rows follow the order of the window's checks. The early ones are also wrong in later
        // fields, so the message shows which check came first: here the nation, the postcode and
        // the user name are bad as well, yet only the surname is reported.
        QTest::newRow("no surname, before everything") << ""
                                                       << "IT"
                                                       << "1"
                                                       << ""
                                                       << ""
                                                       << "" << kOmitted << "Errore! [Cognome]";
        QTest::newRow("nation in letters, before the postcode") << "Rossi"
                                                                << "IT"
                                                                << "1"
                                                                << ""
                                                                << ""
                                                                << "" << kFormat << "Errore! [Nazione]";
        // Five characters, so the length is right and only the letter can be refused. The next row
        // is the reverse, digits only but four of them, and gets the length message.
        QTest::newRow("letters in the postcode") << "Rossi"
                                                 << "380"
                                                 << "12a45"
                                                 << ""
                                                 << ""
                                                 << "" << kFormat << "Errore! [C.a.p.]";
        QTest::newRow("four-digit postcode, before the user name") << "Rossi"
                                                                   << "380"
                                                                   << "1234"
                                                                   << ""
                                                                   << ""
                                                                   << "" << kLength << "Errore! [C.a.p.]";
        // Nation and postcode are empty from here on and the checks still reach the user name, so
        // both fields are optional and are tested only when filled.
        QTest::newRow("no user name") << "Rossi"
                                      << ""
                                      << ""
                                      << ""
                                      << "pw"
                                      << "pw" << kOmitted << "Errore! [Username]";
        QTest::newRow("no password") << "Rossi"
                                     << ""
                                     << ""
                                     << "ROSSI"
                                     << ""
                                     << "pw" << kOmitted << "Errore! [Password]";
        QTest::newRow("no confirmation") << "Rossi"
                                         << ""
                                         << ""
                                         << "ROSSI"
                                         << "pw"
                                         << "" << kOmitted << "Errore! [Conferma]";
        QTest::newRow("confirmation differs") << "Rossi"
                                              << ""
                                              << ""
                                              << "ROSSI"
                                              << "PW"
                                              << "PX" << kMismatch << "Errore! [Password - Conferma]";
        QTest::newRow("the administrator's name in another case")
            << "Rossi"
            << ""
            << ""
            << "admin"
            << "PW"
            << "PW" << kDuplicate << "Errore! [Username]";
        // The password " PW " matches the confirmation "PW" only if both are trimmed before they
        // are compared. The postcode "00118" passes as five digits, so its leading zeros have to
        // count.
        QTest::newRow("blanks around are trimmed") << " Rossi "
                                                   << "380"
                                                   << "00118"
                                                   << " ROSSI "
                                                   << " PW "
                                                   << "PW"
                                                   << ""
                                                   << "";
    }
    void checks()
    {
        QFETCH(QString, surname);
        QFETCH(QString, nation);
        QFETCH(QString, cap);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, title);
        Users u;
        u.open();
        // Nuovo comes before the typing because the card belongs to the new record only from then
        // on.
        u.w->action(B::Nuovo)->trigger();
        u.type(surname, user, password, confirm);
        u.w->txtNazione->setText(nation);
        u.w->txtCap->setText(cap);
        if (message.isEmpty()) {
            u.save();
            // Operation() is 0 while browsing, 1 while adding and 2 while editing. A return to 0
            // therefore means the save went through, and a refused save leaves 1 or 2.
            QCOMPARE(u.w->Operation(), 0);
            QCOMPARE(u.scalar("SELECT sCognomeRS || '|' || sUserName FROM tblUtenti WHERE IDUtente = 2")
                         .toString(),
                     QStringLiteral("Rossi|ROSSI"));
            Session s;
            // The user was typed as "ROSSI" with the password "PW" and logs in as "rossi" with
            // "pw": the login ignores the case of both. The separate Session keeps the
            // administrator logged in.
            QCOMPARE(fnLookupUser(QStringLiteral("rossi"), QStringLiteral("pw"), s), LoginLookup::Found);
            return;
        }
        u.w->action(B::Salva)->trigger();
        // Exactly one message means that the first failed check ended the save: no second check
        // spoke and the save question was never asked.
        QCOMPARE(u.prompt.shown.size(), 1);
        QCOMPARE(u.prompt.shown[0].text, message);
        QCOMPARE(u.prompt.shown[0].title, title);
        QCOMPARE(u.w->Operation(), 1);
        QCOMPARE(u.scalar("SELECT COUNT(*) FROM tblUtenti").toInt(), 1);
    }

    // A stored password is a salted hash the login accepts; it is never shown, the confirmation is
    // stored empty, and an edit with both boxes empty keeps it.
    void passwordsAreHashes()
    {
        Users u;
        u.open();
        u.w->action(B::Nuovo)->trigger();
        u.type(QStringLiteral("Rossi"), QStringLiteral("ROSSI"), QStringLiteral("SEGRETO"),
               QStringLiteral("SEGRETO"));
        // click() acts like the user: it sends the clicked signal and does nothing on a disabled
        // box, so it also shows that the card is open for editing.
        u.w->chkLettura->click();
        u.save();
        QCOMPARE(u.w->Operation(), 0);
        const QString hash = u.scalar("SELECT sPassword FROM tblUtenti WHERE IDUtente = 2").toString();
        QVERIFY2(hash.startsWith(QLatin1String("pbkdf2-sha256$")), qPrintable(hash));
        QVERIFY(!hash.contains(QLatin1String("SEGRETO")));
        // IFNULL lets a NULL and an empty text both count as an empty confirmation.
        QCOMPARE(u.scalar("SELECT IFNULL(sConferma, '') FROM tblUtenti WHERE IDUtente = 2").toString(),
                 QString());
        Session s;
        QCOMPARE(fnLookupUser(QStringLiteral("Rossi"), QStringLiteral("segreto"), s), LoginLookup::Found);
        QCOMPARE(s.lIDUtente, 2);

        u.show(2);
        QCOMPARE(u.w->txtUserName->text(), QStringLiteral("ROSSI"));
        QVERIFY(u.w->txtPassword->text().isEmpty() && u.w->txtConferma->text().isEmpty());
        QCOMPARE(u.w->txtPassword->echoMode(), QLineEdit::Password);

        // Its own name passes; empty boxes keep the password.
        u.w->action(B::Modifica)->trigger();
        QVERIFY(u.w->txtPassword->text().isEmpty());
        u.w->txtNome->setText(QStringLiteral("Mario"));
        u.save();
        QCOMPARE(u.w->Operation(), 0);
        for (const ScriptedPrompt::Shown& m : std::as_const(u.prompt.shown))
            QCOMPARE(m.buttons, MsgButtons::YesNo); // the questions only, no message
        // Hashing the same password again with a new salt would give another text, so an equal
        // text shows that the edit left the stored value alone.
        QCOMPARE(u.scalar("SELECT sPassword FROM tblUtenti WHERE IDUtente = 2").toString(), hash);

        // One box alone is checked as for a new password.
        u.show(2);
        u.w->action(B::Modifica)->trigger();
        u.w->txtPassword->setText(QStringLiteral("NUOVA"));
        u.w->action(B::Salva)->trigger();
        QCOMPARE(u.prompt.shown.last().title, QStringLiteral("Errore! [Conferma]"));
        // The refused save left the window editing with the first box still filled, so adding the
        // confirmation is enough to save.
        u.w->txtConferma->setText(QStringLiteral("NUOVA"));
        u.save();
        QCOMPARE(u.w->Operation(), 0);
        QCOMPARE(fnLookupUser(QStringLiteral("ROSSI"), QStringLiteral("SEGRETO"), s), LoginLookup::NotFound);
        QCOMPARE(fnLookupUser(QStringLiteral("ROSSI"), QStringLiteral("nuova"), s), LoginLookup::Found);
    }

    // Two users saving one name: the name checked by the window is taken by another connection before
    // the write, and the save's own check refuses it.
    void twoSavesOfOneName()
    {
        Users u;
        u.open();
        OtherUser other;
        u.w->action(B::Nuovo)->trigger();
        u.type(QStringLiteral("Bianchi"), QStringLiteral("BIANCHI"), QStringLiteral("PW"),
               QStringLiteral("PW"));
        // The other connection stores the name in small letters, so only a check that ignores case
        // can see the clash with "BIANCHI". The window's own check has already passed by then,
        // because this runs at the save question.
        u.prompt.meanwhile = [&] {
            QVERIFY(
                other.exec(QStringLiteral("INSERT INTO tblUtenti (IDUtente, sCognomeRS, sUserName, bLettura, "
                                          "bAmministratore) VALUES (7, 'Bianchi', 'bianchi', 1, 0)")));
        };
        u.save();
        QCOMPARE(u.prompt.shown.last().text, kNotDone);
        QCOMPARE(u.prompt.shown.last().title, QStringLiteral("Gestione Utenti"));
        QCOMPARE(u.w->Operation(), 1); // still adding, with what was typed
        QCOMPARE(u.w->txtUserName->text(), QStringLiteral("BIANCHI"));
        // Both spellings are counted, so the single row is the one from the other connection and
        // the window added none.
        QCOMPARE(u.scalar("SELECT COUNT(*) FROM tblUtenti WHERE sUserName IN ('BIANCHI', 'bianchi')").toInt(),
                 1);
    }

    // The administrator keeps every right and cannot be deleted; other fields change.
    void administrator()
    {
        Users u;
        u.open();
        u.show(1);
        QVERIFY(u.w->chkAdmin->isChecked() && !u.w->chkAdmin->isVisible());
        QVERIFY(!u.w->action(B::Elimina)->isEnabled());
        QVERIFY(u.w->action(B::Nuovo)->isEnabled());
        u.w->action(B::Modifica)->trigger();
        // Lettura is among the three because for other users unticking it clears all six rights;
        // here a click on it must change nothing either.
        for (QCheckBox* right : {u.w->chkScrittura, u.w->chkGestioneUtenti, u.w->chkLettura}) {
            right->click();
            QCOMPARE(u.ticked(), QStringLiteral("111111"));
        }
        u.w->txtNome->setText(QStringLiteral("Capo"));
        u.save();
        QCOMPARE(u.w->Operation(), 0);
        QCOMPARE(u.scalar("SELECT sNome FROM tblUtenti WHERE IDUtente = 1").toString(),
                 QStringLiteral("Capo"));
        QCOMPARE(u.rightsOf(1), QStringLiteral("111111"));
    }

    // A user who is no administrator: unticking Lettura unticks the six, another may be ticked again;
    // nothing happens while browsing; Delete is on.
    void readRightFirst()
    {
        Users u;
        u.addUser(2, QStringLiteral("ROSSI"), QStringLiteral("LSTDPG"));
        u.open();
        u.show(2);
        QVERIFY(u.w->action(B::Elimina)->isEnabled());
        QVERIFY(!u.w->chkLettura->isEnabled()); // locked while browsing
        u.w->action(B::Modifica)->trigger();
        // Scrittura is the second digit, so "111111" becomes "101111" and the other rights stay.
        // Only Lettura takes the rest with it.
        u.w->chkScrittura->click();
        QCOMPARE(u.ticked(), QStringLiteral("101111"));
        u.w->chkLettura->click();
        QCOMPARE(u.ticked(), QStringLiteral("000000"));
        u.w->chkStampa->click();
        QCOMPARE(u.ticked(), QStringLiteral("001000"));
        // A user with Stampa and without Lettura can be saved. The rule that somebody must manage
        // the users does not stop it, since the administrator still does.
        u.save();
        QCOMPARE(u.rightsOf(2), QStringLiteral("001000"));
    }

    // The rules that keep somebody able to manage the users, on the archive, case by case.
    void rules_data()
    {
        QTest::addColumn<QString>("rights"); // of the administrator (1) and of user 2, as "LSTDPG" letters
        QTest::addColumn<bool>("adminFlag"); // user 1 marked administrator
        QTest::addColumn<qint64>("id");      // the row saved or deleted
        QTest::addColumn<QString>("newRights");
        QTest::addColumn<bool>("saveAllowed");
        QTest::addColumn<bool>("deleteAllowed");
        // The new rights lack G, so the save is refused even though the other five stay. The
        // delete is refused in this row and the next whatever the new rights are, because the row
        // belongs to the administrator.
        QTest::newRow("a right taken from the administrator")
            << "LSTDPG|L" << true << qint64(1) << "LSTDP" << false << false;
        QTest::newRow("the administrator keeping its rights")
            << "LSTDPG|L" << true << qint64(1) << "LSTDPG" << true << false;
        QTest::newRow("a plain user while the administrator manages")
            << "LSTDPG|LG" << true << qint64(2) << "" << true << true;
        // User 1 has neither the administrator flag nor G, so user 2 is the only one who can
        // manage. Both dropping G and deleting the row would leave nobody.
        QTest::newRow("the last manager losing the right")
            << "LS|LG" << false << qint64(2) << "LS" << false << false;
        // G is kept here but L is dropped, and the save is still refused: a user counts as a
        // manager only with both rights.
        QTest::newRow("the last manager losing the read right")
            << "LS|LG" << false << qint64(2) << "G" << false << false;
        QTest::newRow("another manager left") << "LG|LG" << false << qint64(2) << "L" << true << true;
    }
    void rules()
    {
        QFETCH(QString, rights);
        QFETCH(bool, adminFlag);
        QFETCH(qint64, id);
        QFETCH(QString, newRights);
        QFETCH(bool, saveAllowed);
        QFETCH(bool, deleteAllowed);
        Users u;
        const QStringList both = rights.split(QLatin1Char('|'));
        // The archive's own administrator goes first because key 1 is used again below, with the
        // rights of the data row.
        u.exec("DELETE FROM tblUtenti");
        u.addUser(1, QStringLiteral("ADMIN"), both[0]);
        u.addUser(2, QStringLiteral("ROSSI"), both[1]);
        u.exec("UPDATE tblUtenti SET bAmministratore = ? WHERE IDUtente = 1", {adminFlag});
        UserAccountRules::Account a;
        a.id = id;
        // The account carries the name already stored for its key, so the first two answers depend
        // on the rights and the flag alone.
        a.userName = id == 1 ? QStringLiteral("ADMIN") : QStringLiteral("ROSSI");
        a.lettura = newRights.contains('L');
        a.scrittura = newRights.contains('S');
        a.stampa = newRights.contains('T');
        a.documenti = newRights.contains('D');
        a.preferenze = newRights.contains('P');
        a.gestioneUtenti = newRights.contains('G');
        a.amministratore = id == 1 && adminFlag;
        QCOMPARE(UserAccountRules::saveAllowed(Archive::archive(), a), saveAllowed);
        QCOMPARE(UserAccountRules::deleteAllowed(Archive::archive(), id), deleteAllowed);
        // Nobody becomes an administrator, and a name is nobody else's in any case.
        a.amministratore = !a.amministratore;
        QVERIFY(!UserAccountRules::saveAllowed(Archive::archive(), a));
        a.amministratore = !a.amministratore;
        a.userName = id == 1 ? QStringLiteral("rossi") : QStringLiteral("Admin");
        QVERIFY(!UserAccountRules::saveAllowed(Archive::archive(), a));
    }

    // A second connection takes the management right from the other manager while the window edits:
    // the window's save, and then its delete, would leave nobody managing the users and are refused.
    void lockOutFromASecondConnection()
    {
        Users u;
        // Without the mark, user 1 is an ordinary manager whose right can be taken away. A marked
        // administrator would always remain as manager, and the refusals below could not happen.
        u.exec("UPDATE tblUtenti SET bAmministratore = 0");
        u.addUser(2, QStringLiteral("ROSSI"), QStringLiteral("LSG"));
        u.open();
        OtherUser other;
        u.show(2);
        u.w->action(B::Modifica)->trigger();
        u.w->chkGestioneUtenti->click();
        // When the window makes its checks user 1 still manages, so user 2 may give up the right.
        // This takes it from user 1 before the write, which leaves user 2 as the last manager.
        u.prompt.meanwhile = [&] {
            QVERIFY(
                other.exec(QStringLiteral("UPDATE tblUtenti SET bGestioneUtenti = 0 WHERE IDUtente = 1")));
        };
        u.save();
        QCOMPARE(u.prompt.shown.last().text, kNotDone);
        QCOMPARE(u.w->Operation(), 2);
        QCOMPARE(u.rightsOf(2), QStringLiteral("110001"));
        // Leaving a changed card asks for confirmation, so Annulla needs a Yes of its own.
        u.prompt.answers.push_back(vbYes);
        u.w->action(B::Annulla)->trigger();

        u.show(2);
        u.prompt.answers.push_back(vbYes);
        u.w->action(B::Elimina)->trigger();
        QCOMPARE(u.prompt.shown.last().text, kNotDone);
        QCOMPARE(u.scalar("SELECT COUNT(*) FROM tblUtenti WHERE IDUtente = 2").toInt(), 1);

        // Once the other one manages again, the delete goes through.
        QVERIFY(other.exec(QStringLiteral("UPDATE tblUtenti SET bGestioneUtenti = 1 WHERE IDUtente = 1")));
        u.show(2);
        u.prompt.answers.push_back(vbYes);
        u.w->action(B::Elimina)->trigger();
        QCOMPARE(u.scalar("SELECT COUNT(*) FROM tblUtenti WHERE IDUtente = 2").toInt(), 0);
    }

    // A save never changes the session: the rights change at the next login.
    void rightsAtTheNextLogin()
    {
        Users u;
        u.addUser(2, QStringLiteral("ROSSI"), QStringLiteral("LSG"));
        // Logs in as ROSSI in place of the administrator, so that the user being edited is the one
        // at work.
        session().clearUser();
        QCOMPARE(fnLookupUser(QStringLiteral("ROSSI"), QStringLiteral("pw"), session()), LoginLookup::Found);
        u.open();
        u.show(2);
        u.w->action(B::Modifica)->trigger();
        u.w->chkScrittura->click();
        u.w->chkPreferenze->click();
        u.save();
        // "LSG" is "110001"; without Scrittura and with Preferenze it becomes "100011".
        QCOMPARE(u.rightsOf(2), QStringLiteral("100011"));
        QVERIFY(session().bScrittura && !session().bPreferenze); // as at the login
        // The second login fills its own Session, which leaves the one in use as it was for the
        // comparison.
        Session next;
        QCOMPARE(fnLookupUser(QStringLiteral("ROSSI"), QStringLiteral("pw"), next), LoginLookup::Found);
        QVERIFY(!next.bScrittura && next.bPreferenze);
    }

    // A user the diary still names is not deleted.
    void userWithDiaryItems()
    {
        Users u;
        u.addUser(2, QStringLiteral("ROSSI"), QStringLiteral("L"));
        u.exec("INSERT INTO tblScadenze (IDScadenza, IDUtente, sDescrizione) VALUES (1, 2, 'Telefonare')");
        u.open();
        u.show(2);
        u.prompt.answers.push_back(vbYes);
        u.w->action(B::Elimina)->trigger();
        QCOMPARE(u.prompt.shown.last().text,
                 kNotDone + QStringLiteral("\n\nIl record è utilizzato in: Scadenze"));
        QCOMPARE(u.scalar("SELECT COUNT(*) FROM tblUtenti WHERE IDUtente = 2").toInt(), 1);
    }

    // The printed card: 34 values, no password, "Si"/"No" for the flags; the PDF shows neither the
    // password nor its hash.
    void printedCard()
    {
        Users u;
        // The title has to be in the archive before the window opens for the list to offer it.
        u.exec("INSERT INTO tblTitoliAnagrafici (IDTitolo, sDescrizione) VALUES (1, 'Sig.')");
        u.open();
        u.w->action(B::Nuovo)->trigger();
        QCOMPARE(u.w->cmbTitolo->currentIndex(), 0);
        u.type(QStringLiteral("Verdi"), QStringLiteral("VERDI"), QStringLiteral("SEGRETISSIMA"),
               QStringLiteral("SEGRETISSIMA"));
        u.w->cmbTitolo->setCurrentIndex(u.w->cmbTitolo->findText(QStringLiteral("Sig.")));
        u.w->txtCitta->setText(QStringLiteral("Roma"));
        u.w->txtNazione->setText(QStringLiteral("380"));
        u.w->chkLettura->click();
        u.w->chkStampa->click();
        u.save();
        QCOMPARE(u.w->Operation(), 0);
        u.show(2);
        const QString hash = u.scalar("SELECT sPassword FROM tblUtenti WHERE IDUtente = 2").toString();

        const QString pdf = u.folder.file(QStringLiteral("utenti.pdf"));
        // Runs in place of the dialog, inside the trigger below, so the PDF is written by the time
        // its text is read. It only warns on failure, since QVERIFY does not fit a function that
        // returns a value; the check for "Verdi" then fails.
        u.prompt.dialogs.push_back([&](QDialog*) {
            if (!ReportPainter::exportPdf(llMain().pages(), pdf)) qWarning("no PDF");
            return int(QDialog::Accepted);
        });
        u.w->action(B::Stampa)->trigger();

        QSqlQuery q = sqlExec(fnOpenPrintDatabase(), QStringLiteral("SELECT * FROM tblAnagrafiche"));
        QVERIFY(q.next());
        const QSqlRecord row = q.record();
        QCOMPARE(row.count(), 34);
        QVERIFY(!q.next());
        QStringList values;
        // In the expected text the four empty values after VERDI are Password, Categoria, Sesso
        // and Note. The flags follow: Lettura and Stampa were clicked and give "Si", the other
        // five "No".
        for (const char* column : {"ID", "Codice", "Titolo", "CognomeRS", "Citta", "UserName", "Password",
                                   "Categoria", "Sesso", "Note", "Lettura", "Scrittura", "Stampa",
                                   "Documenti", "Preferenze", "GestioneUtenti", "Amministratore"})
            values << row.value(QLatin1String(column)).toString();
        QCOMPARE(values.join(QLatin1Char('|')),
                 QStringLiteral("2|2|Sig.|Verdi|Roma|VERDI|||||Si|No|Si|No|No|No|No"));

        const QString text = pdfText(pdf);
        // Finding the surname first shows that text was really read from the PDF. Without it, the
        // three checks for absent text would also pass on an empty page.
        QVERIFY2(text.contains(QLatin1String("Verdi")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("SEGRETISSIMA"), Qt::CaseInsensitive));
        QVERIFY(!text.contains(QLatin1String("pbkdf2")));
        // Looks for the start of the fourth part of the hash, counting the parts between the
        // dollar signs. Twelve characters are enough to recognise it, even if the printed line
        // were broken further on.
        QVERIFY(!text.contains(hash.section(QLatin1Char('$'), 3, 3).left(12)));
    }

    // The list page: the sort orders and the grid's columns.
    void listPage()
    {
        Users u;
        u.open();
        QStringList orders;
        for (int i = 0; i < u.w->cmbOrdinamento->count(); ++i)
            orders << u.w->cmbOrdinamento->itemText(i);
        // The first entry is blank, so the list also offers no order at all.
        QCOMPARE(orders, QStringList({"", "Cognome", "Nome", "Città", "Provincia", "Regione", "Nazione",
                                      "Telefono", "Telefax", "Cellulare", "E-Mail", "Sito Web"}));
        QCOMPARE(u.w->grdMainTable->model()->columnCount(), 13);
        QCOMPARE(u.w->grdMainTable->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Cognome"));
        QCOMPARE(u.w->windowTitle(), QStringLiteral("Gestione Utenti"));
        QCOMPARE(u.w->imgEXECodice->toolTip(), QStringLiteral("Seleziona [Codice]"));
        QCOMPARE(u.w->imgEXECitta->toolTip(), QStringLiteral("Esegui [Città]"));
        QCOMPARE(u.w->imgEXEEMail->toolTip(), QStringLiteral("Esegui [E-Mail]"));
        QCOMPARE(u.w->imgEXESitoWeb->toolTip(), QStringLiteral("Esegui [Sito Web]"));
        // Browsing a user: the town look-up is off, mail and web are on.
        QVERIFY(!u.w->imgEXECitta->isEnabled());
        QVERIFY(u.w->imgEXEEMail->isEnabled() && u.w->imgEXESitoWeb->isEnabled());
        u.w->action(B::Modifica)->trigger();
        QVERIFY(u.w->imgEXECitta->isEnabled());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestUsers)
#include "test_users.moc"
