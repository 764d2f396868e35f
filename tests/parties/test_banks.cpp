// The bank window on a new archive: an empty table, new with the town look-up, save, find, edit, the
// card printed through the shipped layout, a delete refused while a document names the bank; the
// look-up on the whole town name; the checks; the letter filter; banks deleted by another user; the mail
// and web buttons.
#include "LegacyTexts.h"
#include "OtherUser.h"
#include "PartiesShop.h"
#include "RecordingUrlOpener.h"
#include "frmBanche.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using B = RecordButton;

namespace {

// First part of the text shown when a delete is refused. roundTrip appends a blank line and the
// place where the record is used, so the comparison covers the whole message.
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");

// Keys run from 1 in the order of the names, so names[i] gets IDBanca i + 1.
// banksDeletedByAnotherUser relies on this to delete a bank by the number in its name. The table
// must hold no bank with these keys yet.
void addBanks(PartiesShop& shop, const QStringList& names)
{
    qint64 key = 0;
    for (const QString& n : names)
        shop.exec("INSERT INTO tblBanche (IDBanca, sDenominazione) VALUES (?, ?)", {++key, n});
}

// The bank window shown in a work area like the main window's.
struct BankWindow
{
    // The layout makes host the parent of w, and host deletes it on destruction. That is why w is
    // a bare pointer with no delete of its own.
    QWidget host;
    frmBanche* w = new frmBanche;
    BankWindow()
    {
        (new QVBoxLayout(&host))->addWidget(w);
        // fnInit loads the rows and fills the card, so a test puts its banks into the table before
        // it builds a BankWindow.
        w->fnInit();
        host.show();
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. A test creates its own PartiesShop before its window,
// so it starts from a new archive and the window is destroyed first. Questions the program asks
// are answered from shop.prompt.answers, and what it showed is read back from shop.prompt.shown.
class TestBanks : public QObject
{
    Q_OBJECT

private slots:
    // One long run in which later steps need the rows left by earlier ones: the bank saved first
    // gets key 1, and the edit, the print and both deletes work on that key.
    void roundTrip()
    {
        PartiesShop shop;
        QWidget host; // the main window's work area
        // On the heap because the layout on the next line gives it to host, which deletes it.
        auto* w = new frmBanche;
        (new QVBoxLayout(&host))->addWidget(w);
        w->fnInit();
        host.show();
        // The focus checks further down need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // No bank: new, help and close only.
        for (B b : {B::Modifica, B::Elimina, B::Stampa, B::Primo, B::EXECodice})
            QVERIFY(!w->action(b)->isEnabled());
        QVERIFY(w->action(B::Nuovo)->isEnabled() && w->action(B::Aiuto)->isEnabled());
        // The mail button needs a bank shown and the town look-up needs a card being edited;
        // neither is the case yet.
        QVERIFY(!w->imgEXEEMail->isEnabled() && !w->imgEXECitta->isEnabled());

        // Starts from the list, so that index 0 after Nuovo proves a switch and not just the
        // initial state.
        w->cmbScheda->setCurrentIndex(1); // the list
        w->action(B::Nuovo)->trigger();
        QCOMPARE(w->cmbScheda->currentIndex(), 0); // new brings the card forward
        QVERIFY(w->txtDenominazione->hasFocus());
        w->txtDenominazione->setText(QStringLiteral("Banca del Borgo"));
        w->txtCitta->setText(QStringLiteral("MILANO"));
        w->txtCitta->setFocus();
        // Shift+Return in the town box runs the look-up from the keyboard; townLookup covers the
        // button.
        QTest::keyClick(w->txtCitta, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w->txtCitta->text(), QStringLiteral("Milano"));
        // The four boxes are joined without a separator: 20121, MI, LOM and 380 give
        // 20121MILOM380.
        QCOMPARE(w->txtCap->text() + w->txtProvincia->text() + w->txtRegione->text() + w->txtNazione->text(),
                 QStringLiteral("20121MILOM380"));
        // After a look-up that found its town the focus moves on to the telephone, so typing can
        // continue there.
        QVERIFY(w->txtTelefono->hasFocus());
        w->txtABI->setText(QStringLiteral("05034"));
        w->txtCAB->setText(QStringLiteral("01600"));
        w->txtEMail->setText(QStringLiteral("info@borgo.it"));
        // The blanks around the note are there to be trimmed: the row read back below holds just
        // "filiale".
        w->txtNote->setPlainText(QStringLiteral("  filiale  "));
        // The answer is queued before the trigger, because the question is asked while the save is
        // still running inside it.
        shop.prompt.answers.push_back(vbYes);
        w->action(B::Salva)->trigger();
        QCOMPARE(w->Operation(), 0);
        // In SQL a NULL makes the whole || chain NULL, so this comparison also shows that none of
        // the six columns was left NULL. Key 1 is the one given to the first bank of an empty
        // table.
        QCOMPARE(
            shop.scalar("SELECT sDenominazione || '|' || sCitta || '|' || sCap || '|' || sNazione || '|' "
                        "|| sABI || '|' || sNote FROM tblBanche WHERE IDBanca = 1")
                .toString(),
            QStringLiteral("Banca del Borgo|Milano|20121|380|05034|filiale"));

        // Added behind the window's back, which is why the rows have to be read again before the
        // search by key.
        shop.exec("INSERT INTO tblBanche (IDBanca, sDenominazione) VALUES (2, 'Altra Banca')");
        w->fnCancelUpdate(); // reads the rows again
        w->fnCallFindRecord(1);
        QCOMPARE(w->txtDenominazione->text(), QStringLiteral("Banca del Borgo"));
        w->action(B::Modifica)->trigger();
        w->txtTelefono->setText(QStringLiteral("02 1234567"));
        shop.prompt.answers.push_back(vbYes);
        w->action(B::Salva)->trigger();
        QCOMPARE(shop.scalar("SELECT sTelefono FROM tblBanche WHERE IDBanca = 1").toString(),
                 QStringLiteral("02 1234567"));

        // Finds the bank again so that the print does not depend on which row the save left on the
        // card.
        w->fnCallFindRecord(1);
        QStringList texts;
        // Must be set before Stampa is triggered: the preview's texts are collected into the list
        // during the print.
        shop.capturePreview(&texts);
        w->action(B::Stampa)->trigger();
        // ID and Codice both carry the key, hence the leading 1|1. The telephone is the one from
        // the edit, so the print shows the saved state and not the first entry.
        QCOMPARE(PartiesShop::printed(QStringLiteral("tblBanche"),
                                      {"ID", "Codice", "Denominazione", "Citta", "Cap", "Provincia",
                                       "Regione", "Telefono", "ABI", "CAB", "Email", "Note"}),
                 QStringList{
                     "1|1|Banca del Borgo|Milano|20121|MI|LOM|02 1234567|05034|01600|info@borgo.it|filiale"});
        QVERIFY2(texts.contains(QStringLiteral("Banca del Borgo")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("05034")));
        // The variable is defined for the layout even though this bank has no web address.
        QVERIFY(llMain().variableNames().contains(QStringLiteral("BNK_SitoWeb")));

        // A document names the bank: the delete changes nothing.
        shop.exec("INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDBanca) VALUES (1, 1)");
        // The answer is yes, so it is the document row and not the user that stops the delete.
        shop.prompt.answers.push_back(vbYes);
        w->action(B::Elimina)->trigger();
        // last() takes the final message, since the question about the delete may have been shown
        // before it.
        QCOMPARE(shop.prompt.shown.last().text,
                 kNotDone + QStringLiteral("\n\nIl record è utilizzato in: Documenti Fiscali"));
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblBanche").toInt(), 2);
        shop.exec("DELETE FROM tblDocumentiFiscali");
        // With the document gone, the same steps on the same bank now go through, which shows that
        // the reference was the sole obstacle.
        w->fnCallFindRecord(1);
        shop.prompt.answers.push_back(vbYes);
        w->action(B::Elimina)->trigger();
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblBanche WHERE IDBanca = 1").toInt(), 0);
    }

    void townLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("filled"); // CAP, province, region, nation; before: 99999 and ZZ
        // A match ignores case and replaces the typed text with the table's spelling.
        QTest::newRow("whole name, any case") << "l'aquila"
                                              << "L'Aquila"
                                              << "67100|AQ|ABR|380";
        QTest::newRow("without its accent") << "chatillon"
                                            << "Châtillon"
                                            << "11024|AO|VDA|380";
        // An empty name clears the four boxes, the 99999 and ZZ set beforehand included.
        QTest::newRow("empty is no town") << ""
                                          << ""
                                          << "|||";
        // "Mila" begins Milano but is not a whole name: the typed text stays and the four boxes
        // are emptied, as for any town not found.
        QTest::newRow("a beginning is not enough") << "Mila"
                                                   << "Mila"
                                                   << "|||";
        QTest::newRow("a foreign state") << "germania"
                                         << "Germania"
                                         << "99999|EE|EE|276"; // no postcode: the box keeps its own
    }
    void townLookup()
    {
        QFETCH(QString, typed);
        QFETCH(QString, town);
        QFETCH(QString, filled);
        PartiesShop shop;
        frmBanche w;
        w.fnInit();
        // The look-up button is off until a card is being added or edited.
        w.action(B::Nuovo)->trigger();
        // Known values put in first, so that a box the look-up leaves alone can be told from one
        // it clears or fills.
        w.txtCap->setText(QStringLiteral("99999"));
        w.txtProvincia->setText(QStringLiteral("ZZ"));
        w.txtCitta->setText(typed);
        w.imgEXECitta->click();
        QCOMPARE(w.txtCitta->text(), town);
        // One joined string shows all four boxes at once in a failure; "|||" means that all are
        // empty.
        QCOMPARE(QStringList(
                     {w.txtCap->text(), w.txtProvincia->text(), w.txtRegione->text(), w.txtNazione->text()})
                     .join(QLatin1Char('|')),
                 filled);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nation");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        // Nation and postcode are wrong here too, yet the name is the one reported: it is checked
        // first, and a save stops at the first error.
        QTest::newRow("no name") << " "
                                 << "IT"
                                 << "1"
                                 << "Uno o più campi obbligatori sono stati omessi!"
                                 << "Denominazione";
        // The postcode "1" is also too short, so this row fixes the order of nation before
        // postcode.
        QTest::newRow("nation in letters") << "Banca"
                                           << "IT"
                                           << "1"
                                           << "Il campo contiene un formato dati errato!"
                                           << "Nazione";
        QTest::newRow("four-digit postcode") << "Banca"
                                             << "380"
                                             << "1234"
                                             << "La lunghezza dei dati presenti nel campo è errata!"
                                             << "C.a.p.";
        // Five characters pass the length check, which leaves the digits check to refuse the
        // value.
        QTest::newRow("postcode with a letter") << "Banca"
                                                << ""
                                                << "12a45"
                                                << "Il campo contiene un formato dati errato!"
                                                << "C.a.p.";
        QTest::newRow("empty postcode and nation") << "Banca"
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "";
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, nation);
        QFETCH(QString, cap);
        QFETCH(QString, message);
        QFETCH(QString, label);
        PartiesShop shop;
        frmBanche w;
        w.fnInit();
        w.action(B::Nuovo)->trigger();
        w.txtDenominazione->setText(name);
        w.txtNazione->setText(nation);
        w.txtCap->setText(cap);
        w.txtABI->setText(QStringLiteral("AB")); // ABI and CAB are not checked
        // The save asks for confirmation once the checks have passed. An answer is therefore
        // queued just for the row expected to succeed.
        if (message.isEmpty()) shop.prompt.answers.push_back(vbYes);
        w.action(B::Salva)->trigger();
        if (message.isEmpty()) {
            QCOMPARE(shop.scalar("SELECT sABI FROM tblBanche").toString(), QStringLiteral("AB"));
            return;
        }
        // Exactly one message: neither a second error nor the question whether to save follows a
        // failed check.
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown[0].text, message);
        // The title ends with the field's label in brackets, for instance [C.a.p.].
        QVERIFY(shop.prompt.shown[0].title.endsWith(QLatin1Char('[') + label + QLatin1Char(']')));
        // Still 1, adding: a refused save leaves the card open for correction.
        QCOMPARE(w.Operation(), 1);
    }

    // The list takes the focus with its current row marked, and Tab and Shift+Tab leave it.
    void tabLeavesTheList()
    {
        PartiesShop shop;
        addBanks(shop, {"Credito Uno", "Banca Due", "Cassa Rurale"});
        frmBanche w;
        w.fnInit();
        w.show();
        QApplication::setActiveWindow(&w);
        // A widget gets the keyboard focus only in the active window, so wait for that before
        // moving the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.cmbScheda->setCurrentIndex(1);
        // QComboBox sends activated for a choice made by the user and not for setCurrentIndex, so
        // the test emits it itself.
        emit w.cmbScheda->activated(1);
        w.grdMainTable->setFocus();
        QCOMPARE(w.focusWidget(), w.grdMainTable);
        // Kept for the last check: Tab must move the focus out of the list, while a QTableView by
        // default uses it to step from cell to cell.
        const int current = w.grdMainTable->currentIndex().row();
        QVERIFY(current >= 0);
        QVERIFY(w.grdMainTable->selectionModel()->isRowSelected(current, {}));
        QTest::keyClick(w.grdMainTable, Qt::Key_Tab);
        QWidget* next = w.focusWidget();
        QVERIFY(next && next != w.grdMainTable);
        // Shift+Tab from the next widget has to lead straight back, so the list sits in the tab
        // order in both directions.
        QTest::keyClick(next, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(w.focusWidget(), w.grdMainTable);
        QTest::keyClick(w.grdMainTable, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(w.focusWidget() != w.grdMainTable);
        QCOMPARE(w.grdMainTable->currentIndex().row(), current);
    }

    void letterFilter()
    {
        PartiesShop shop;
        addBanks(shop, {"Credito Uno", "1a Banca", "cassa Rurale", "Banca Due"});
        frmBanche w;
        w.fnInit();
        // Chooses an item as a user would, then reads the names from the backend, so the result is
        // what the filter lets through in row order.
        const auto names = [&](int letter) {
            w.cmbSelezione->setCurrentIndex(letter);
            emit w.cmbSelezione->activated(letter);
            QStringList out;
            w.backend().forEachRow(
                [&](const QSqlRecord& r) { out << r.value(QStringLiteral("sDenominazione")).toString(); });
            return out;
        };
        // One empty item, 26 letters and 10 digits. Letters start at index 1, so C is 3; digits
        // start at 27 with 0, so 1 is 28.
        QCOMPARE(w.cmbSelezione->count(), 37);
        QCOMPARE(names(3), (QStringList{"Credito Uno", "cassa Rurale"})); // C
        QCOMPARE(names(28), QStringList{"1a Banca"});                     // 1
        QCOMPARE(names(0), (QStringList{"Credito Uno", "1a Banca", "cassa Rurale", "Banca Due"}));
    }

    // Banks another user deleted while the window shows the list: Ultimo lands on the last bank left
    // with every button of a shown bank still on, and the grid holds no blank row.
    void textsStoredByOtherTools_data()
    {
        // The same checks run once with this flag off and once with it on.
        QTest::addColumn<bool>("keyset");
        QTest::newRow("key list") << false;
        QTest::newRow("keyset") << true;
    }

    // Names another tool stored in Latin-1 or Windows-1252, not valid UTF-8: each shown as meant, saved in
    // UTF-8, deleted, and another user's change to it refused.
    void textsStoredByOtherTools()
    {
        QFETCH(bool, keyset);
        PartiesShop shop;
        // The shared check is pointed at the banks by the names of the table, its key, its name
        // column and its note column.
        checkLegacyTexts(QStringLiteral("tblBanche"), QStringLiteral("IDBanca"),
                         QStringLiteral("sDenominazione"), QStringLiteral("sNote"), keyset);
    }

    // The window over such banks: shown as meant in the card and the list, saved with every box as shown (in
    // UTF-8), and deleted.
    void windowOverTextsStoredByOtherTools()
    {
        PartiesShop shop;
        // The bytes are bound raw and cast to text, so they are stored as they are. The first
        // literal is split after \x92 because a hex escape swallows every hex digit that follows,
        // and the A of Angelo is one. In Windows-1252 \x92 is ’, \xe0 is à and \xb0 is °.
        shop.exec("INSERT INTO tblBanche (IDBanca, sDenominazione, sNote) VALUES (1, CAST(? AS TEXT), "
                  "CAST(? AS TEXT)), (2, CAST(? AS TEXT), NULL)",
                  {QByteArray("Banca D\x92"
                              "Angelo"),
                   QByteArray("citt\xe0 alta"), QByteArray("Banca N\xb0 3")});
        BankWindow window;
        frmBanche* w = window.w;
        QVERIFY(QTest::qWaitForWindowExposed(&window.host));
        w->fnCallFindRecord(1);
        QCOMPARE(w->txtDenominazione->text(), QStringLiteral("Banca D’Angelo"));
        QCOMPARE(w->txtNote->toPlainText(), QStringLiteral("città alta"));
        // Row 1 of the list is the second bank, which is not the one on the card, so the list must
        // convert the text by itself.
        QCOMPARE(w->grdMainTable->model()->index(1, 0).data().toString(), QStringLiteral("Banca N° 3"));

        w->action(B::Modifica)->trigger();
        QCOMPARE(w->Operation(), 2);
        // Just the telephone changes, yet the name and the note must be rewritten in UTF-8 as
        // well.
        w->txtTelefono->setText(QStringLiteral("02 1234567"));
        shop.prompt.answers.push_back(vbYes);
        w->action(B::Salva)->trigger();
        QCOMPARE(w->Operation(), 0);
        // Compares bytes and not text, since a converted reading would look the same either way: ’
        // has to be stored as E2 80 99 and no longer as 92.
        QCOMPARE(storedBytes("tblBanche", "IDBanca", "sDenominazione", 1),
                 QStringLiteral("Banca D’Angelo").toUtf8());
        QCOMPARE(storedBytes("tblBanche", "IDBanca", "sNote", 1), QStringLiteral("città alta").toUtf8());

        // Bank 2 has not been saved, so its name still holds the single byte B0 when the delete
        // has to find and remove it.
        w->fnCallFindRecord(2);
        QCOMPARE(w->txtDenominazione->text(), QStringLiteral("Banca N° 3"));
        shop.prompt.answers.push_back(vbYes);
        w->action(B::Elimina)->trigger();
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblBanche WHERE IDBanca = 2").toInt(), 0);
    }

    void banksDeletedByAnotherUser()
    {
        PartiesShop shop;
        QStringList names;
        // Padded to three digits, so the order by name equals the order by key: Banca 007 has key
        // 7.
        for (int i = 1; i <= 200; ++i)
            names << QStringLiteral("Banca %1").arg(i, 3, 10, QLatin1Char('0'));
        addBanks(shop, names);
        BankWindow window;
        frmBanche* w = window.w;
        QVERIFY(QTest::qWaitForWindowExposed(&window.host));
        w->cmbScheda->setCurrentIndex(1); // the list
        OtherUser other;
        // One bank from the middle and the last one, gone while the window still counts them among
        // its rows.
        QVERIFY(other.exec("DELETE FROM tblBanche WHERE IDBanca IN (100, 200)"));
        // The row the window would take for the last, 200, no longer exists, so it has to settle
        // on 199.
        w->action(B::Ultimo)->trigger();
        QCOMPARE(w->txtDenominazione->text(), QStringLiteral("Banca 199"));
        for (B b : {B::Nuovo, B::Modifica, B::Elimina, B::Stampa, B::Primo, B::Precedente, B::Successivo,
                    B::Ultimo, B::EXECodice})
            QVERIFY2(w->action(b)->isEnabled(), qPrintable(recordButtonKey(b)));
        QAbstractItemModel* grid = w->grdMainTable->model();
        QCoreApplication::processEvents();
        QStringList shown;
        // rowCount is asked again on each turn, so the loop stays within bounds if the model drops
        // a row while being read.
        for (int row = 0; row < grid->rowCount(); ++row)
            shown << grid->index(row, 0).data().toString();
        QCoreApplication::processEvents();
        // 200 banks less the two deleted. The view's header is counted as well as the model, after
        // pending events, so that the view has caught up.
        QCOMPARE(w->grdMainTable->verticalHeader()->count(), 198);
        // The higher index goes first; removing 99 first would move the last name to index 198.
        names.removeAt(199);
        names.removeAt(99);
        QCOMPARE(shown, names);
        // With 198 rows the last index is 197, which is Banca 199, the bank on the card.
        QCOMPARE(w->grdMainTable->currentIndex().row(), 197);
    }

    void mailAndWeb()
    {
        PartiesShop shop;
        shop.exec("INSERT INTO tblBanche (IDBanca, sDenominazione, sEMail, sSitoWeb) VALUES "
                  "(1, 'Banca', 'info@banca.it', 'www.banca.it')");
        // Has to exist before the clicks, as it records the addresses the window opens.
        RecordingUrlOpener opener;
        frmBanche w;
        w.fnInit();
        w.imgEXEEMail->click();
        w.imgEXESitoWeb->click();
        QCOMPARE(opener.opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:info@banca.it")),
                                             QUrl(QStringLiteral("http://www.banca.it"))}));
    }
};

QTEST_MAIN(TestBanks)
#include "test_banks.moc"
