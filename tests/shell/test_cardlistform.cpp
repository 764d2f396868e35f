// The card + list variant on a small party window over a real archive: pages, letter filter and sort
// order, a filtered print that shows the same row again, the title drop-down, the town look-up and the
// e-mail button.
#include "Archive.h"
#include "Config.h"
#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Platform.h"
#include "RecordingUrlOpener.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "ScriptedRecord.h"
#include "Session.h"
#include "TestSupport.h"
#include "frmCardListForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using B = RecordButton;

namespace {

// Used for the window's own texts and, in recordMessagesNameTheWindow, to look up the caption that
// a message must carry.
const QString kSection = Lng::Anagrafiche::Section.toString();

// A party window reduced to what the variant works on.
class PartyWindow : public frmCardListForm
{
public:
    // The base class gets the backend, the names of the window, the column of the letter filter
    // and the sort orders. The body then adds the boxes, each tied to a column of tblAnagrafiche.
    // Boxes that the look-up, the link button or the grid refer to have to be created before the
    // call that takes them.
    PartyWindow()
        : frmCardListForm(std::make_unique<DataSourceBackend>(QStringLiteral("tblAnagrafiche"),
                                                              QStringLiteral("IDAnagrafica"), QString()),
                          {kSection, QStringLiteral("tblAnagrafiche"), QStringLiteral("IDAnagrafica"),
                           QStringLiteral("anagrafiche.html")},
                          QStringLiteral("sCognomeRS"),
                          {{Lng::Anagrafiche::CognomeORagioneSociale, QStringLiteral("sCognomeRS")},
                           {Lng::Anagrafiche::Codice, QStringLiteral("IDAnagrafica DESC")}})
    {
        cmbTitolo = addChoiceField(QStringLiteral("cmbTitolo"), QStringLiteral("Titolo Anagrafica"),
                                   QStringLiteral("IDTitolo"));
        txtCognomeRS =
            addLineField(QStringLiteral("txtCognomeRS"), QStringLiteral("Cognome o Ragione Sociale"),
                         QStringLiteral("sCognomeRS"), QStringLiteral("Standard"));
        setDescriptionBox(txtCognomeRS);
        txtCitta = addLineField(QStringLiteral("txtCitta"), QStringLiteral("Citta"), QStringLiteral("sCitta"),
                                QStringLiteral("Standard"));
        txtCap = addLineField(QStringLiteral("txtCap"), QStringLiteral("Cap"), QStringLiteral("sCap"),
                              QStringLiteral("Integer"));
        txtProvincia = addLineField(QStringLiteral("txtProvincia"), QStringLiteral("Provincia"),
                                    QStringLiteral("sProvincia"), QStringLiteral("UCase"));
        txtTelefono = addLineField(QStringLiteral("txtTelefono"), QStringLiteral("Telefono"),
                                   QStringLiteral("sTelefono"), QStringLiteral("Phone"));
        txtEMail = addLineField(QStringLiteral("txtEMail"), QStringLiteral("EMail"), QStringLiteral("sEMail"),
                                QStringLiteral("EMail"));
        // Each pair sends a column of the town found to a box of the card. txtTelefono is the box
        // that gets the cursor after a match.
        setTownLookup(txtCitta,
                      {{QStringLiteral("sCap"), txtCap}, {QStringLiteral("sProvincia"), txtProvincia}},
                      txtTelefono, false);
        imgEXEEMail = addLinkButton(txtEMail, QStringLiteral("EMail"), QStringLiteral("mailto:"));
        // The grid reads the same data source as the card, so a filter or a new order reaches
        // both. The window is the parent and deletes the model.
        model = new DataSourceModel(&dataBackend().source(),
                                    {{QStringLiteral("sCognomeRS"), QStringLiteral("Cognome")}}, this);
        setGridModel(model);
        model->attach(grdMainTable);
        // ScriptedPrint starts out with another table, so this window has to name its own.
        print.table = QStringLiteral("tblAnagrafiche");
    }

    // The empty item, at index 0, is what a party without a title shows, here one with IDTitolo 0.
    void fnFillControls() override
    {
        fnFillCombo(cmbTitolo, Archive::archive(), QStringLiteral("SELECT * FROM tblTitoliAnagrafici"),
                    QStringLiteral("IDTitolo"), QStringLiteral("sDescrizione"), {.addEmpty = true});
        frmCardListForm::fnFillControls();
    }

    QComboBox* cmbTitolo;
    QLineEdit* txtCognomeRS;
    QLineEdit* txtCitta;
    QLineEdit* txtCap;
    QLineEdit* txtProvincia;
    QLineEdit* txtTelefono;
    QLineEdit* txtEMail;
    QToolButton* imgEXEEMail;
    DataSourceModel* model;
    // Owned by the window; printJob hands out its address, so the log can still be read after the
    // run.
    ScriptedPrint print;

protected:
    // The ID alone is enough to tell in the log which rows were printed and in what order. It is
    // read by name because the record has the columns of the real table.
    void printRow(const QSqlRecord& row, PrintRow& out) override
    {
        out.set(QStringLiteral("ID"), row.value(QStringLiteral("IDAnagrafica")));
    }
    RecordPrintJob* printJob() override { return &print; }
};

} // namespace

class TestCardListForm : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new archive, so it can change rows, remove tables or withdraw rights
    // without affecting the next. The three rights are set after clearUser.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        fnResetLanguage();
        QVERIFY(fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("x")));
        session().clearUser();
        session().bLettura = session().bScrittura = session().bStampa = true;
        QSqlDatabase db = Archive::archive();
        // Counted up before use, so Sig. gets key 1 and Dott. key 2.
        int id = 0;
        for (const char* t : {"Sig.", "Dott."})
            sqlExec(db,
                    QStringLiteral("INSERT INTO tblTitoliAnagrafici (IDTitolo, sDescrizione) VALUES (?, ?)"),
                    {++id, QString::fromUtf8(t)});
        // Key, name and title. Three names begin with B, one of them in lower case, for the letter
        // filter. The titles 2, 1 and 0 of the first three parties let titleFollowsTheRow step
        // through both titles and the empty item.
        const QList<std::tuple<int, const char*, int>> parties = {
            {1, "Bianchi", 2}, {2, "Rossi", 1}, {3, "bassi", 0}, {4, "Benè", 1}, {5, "Verdi", 0}};
        // Only party 1 gets an e-mail address; the others store NULL, which mailButton relies on.
        for (const auto& [key, name, title] : parties)
            sqlExec(db,
                    QStringLiteral("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, IDTitolo, sEMail) "
                                   "VALUES (?, ?, ?, ?)"),
                    {key, QString::fromUtf8(name), title,
                     key == 1 ? QVariant(QStringLiteral("b@esempio.it")) : QVariant()});
    }
    void cleanup()
    {
        session().clearUser();
        m_folder.reset();
    }

    void opening()
    {
        PartyWindow w;
        w.fnInit();
        // The empty item is at index 0 and the letters follow, so B is at 2 and Z at 26.
        QCOMPARE(w.cmbSelezione->count(), 37);
        // The empty item and the two orders given to the constructor.
        QCOMPARE(w.cmbOrdinamento->count(), 3);
        QCOMPARE(w.cmbScheda->currentText(), QStringLiteral("Anagrafica"));
        // The boxes take the widths of the archive layout.
        QCOMPARE((QList<int>{w.txtCognomeRS->maxLength(), w.txtCitta->maxLength(), w.txtCap->maxLength(),
                             w.txtProvincia->maxLength(), w.txtEMail->maxLength()}),
                 (QList<int>{60, 30, 5, 2, 70}));
        auto* pages = w.findChild<QStackedWidget*>();
        QCOMPARE(pages->currentWidget(), w.picAnagrafica);
        w.cmbScheda->setCurrentText(QStringLiteral("Lista"));
        QCOMPARE(pages->currentWidget(), w.picLista);
        // New brings the card forward and selects the empty title.
        w.controller().press(B::Nuovo);
        QCOMPARE(pages->currentWidget(), w.picAnagrafica);
        QCOMPARE(w.cmbTitolo->currentText(), QString());
        // The letter filter is locked while a new record is open.
        QVERIFY(!w.cmbSelezione->isEnabled());
    }

    void letterAndOrder_data()
    {
        QTest::addColumn<int>("letter"); // index in the letter list; 0 the empty item
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<qint64>>("keys");
        QTest::newRow("all, no order") << 0 << 0 << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("all, by code descending") << 0 << 2 << QList<qint64>{5, 4, 3, 2, 1};
        // Bianchi, bassi and Benè match; sorted by code downwards they are 4, 3, 1.
        QTest::newRow("B in any case, by code descending") << 2 << 2 << QList<qint64>{4, 3, 1};
        // No name begins with Z: the list is empty, and the test then expects the edit button to
        // be disabled.
        QTest::newRow("Z") << 26 << 0 << QList<qint64>{};
    }
    void letterAndOrder()
    {
        QFETCH(int, letter);
        QFETCH(int, order);
        QFETCH(QList<qint64>, keys);
        PartyWindow w;
        w.fnInit();
        w.cmbSelezione->setCurrentIndex(letter);
        w.cmbOrdinamento->setCurrentIndex(order);
        // Setting an index from code does not emit activated(), which Qt keeps for a choice by the
        // user, so it is emitted here. Once is enough for both lists, as the expected keys need
        // the letter as well as the order.
        emit w.cmbOrdinamento->activated(order);
        QList<qint64> got;
        // Walks the rows through the backend, so the keys come in the order the window itself
        // would step through them.
        w.backend().forEachRow(
            [&](const QSqlRecord& r) { got << r.value(QStringLiteral("IDAnagrafica")).toLongLong(); });
        QCOMPARE(got, keys);
        QCOMPARE(w.button(B::Modifica)->isEnabled(), !keys.isEmpty());
    }

    // Printing walks the same rows the card is shown from, so the window has to return to its row
    // afterwards.
    void filteredPrintShowsTheSameRow()
    {
        PartyWindow w;
        w.fnInit();
        w.cmbSelezione->setCurrentIndex(2); // B
        emit w.cmbSelezione->activated(2);
        // Under the letter B the row after party 1 is party 3. Starting away from the first row
        // matters: a window that merely went back to the top would otherwise pass.
        w.controller().press(B::Successivo);
        const QString shown = w.txtCodice->text();
        w.controller().press(B::Stampa);
        // Parties 2 and 5 are missing because the print follows the filter; the star marks the
        // first row.
        QCOMPARE(w.print.log, (QStringList{"header", "row:1*", "row:3", "row:4", "preview"}));
        QCOMPARE(w.txtCodice->text(), shown);
    }

    // A shortcut runs its button once, also when the question it asks takes the focus away as a real
    // message box does: Ctrl+Shift+E with Yes deletes the one row shown, not the next one as well.
    void shortcutRunsOnceAroundAQuestion()
    {
        struct FocusTakingPrompt : ScriptedPrompt
        {
            int message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                        QWidget* parent) override
            {
                // The focus is taken before the answer is given, while the shortcut is still being
                // handled. That is the moment at which a second run could start.
                if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
                return ScriptedPrompt::message(icon, buttons, title, text, parent);
            }
        } prompt;
        QWidget host; // the work area of the main window
        // The layout makes the window a child of host, which deletes it, so it is created with new
        // and not deleted here.
        auto* w = new PartyWindow;
        (new QVBoxLayout(&host))->addWidget(w);
        w->fnInit();
        host.show();
        // The key press needs a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        w->grdMainTable->setFocus();
        const int before =
            sqlScalar(Archive::archive(), QStringLiteral("SELECT COUNT(*) FROM tblAnagrafiche")).toInt();
        // One answer for one question, so five parties must become four.
        prompt.answers = {vbYes}; // a second run would meet a question nobody scripted
        QTest::keyClick(w->grdMainTable, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(sqlScalar(Archive::archive(), QStringLiteral("SELECT COUNT(*) FROM tblAnagrafiche")).toInt(),
                 before - 1);
    }

    // A shortcut typed in a drop-down list runs its button and leaves the list as it was.
    void shortcutFromAFocusedList()
    {
        ScriptedPrompt prompt;
        PartyWindow w;
        w.fnInit();
        w.show();
        // The list must really have the focus for the test to mean anything, and that takes an
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The page has to be changed first, because a list on a hidden page cannot take the focus.
        w.cmbScheda->setCurrentIndex(1); // the list page with its combos
        w.cmbOrdinamento->setFocus();
        const int order = w.cmbOrdinamento->currentIndex();
        const QString first = w.txtCodice->text();
        // Ctrl+Shift+9 must leave the first row and Ctrl+Shift+7 must come back to it, both with
        // the sort order untouched.
        QTest::keyClick(w.cmbOrdinamento, Qt::Key_9, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(w.txtCodice->text() != first);
        QCOMPARE(w.cmbOrdinamento->currentIndex(), order);
        QTest::keyClick(w.cmbOrdinamento, Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.txtCodice->text(), first);
        QCOMPARE(w.cmbOrdinamento->currentIndex(), order);
    }

    // The page follows the item chosen, not its text: a language file may give both items one text.
    void pagesFollowTheirItemNotTheirText()
    {
        // With one text for both items, a search by text would find the first item each time and
        // never reach the list page.
        m_folder->writeFile("Language.lng", "[COMBO]\nAnagrafica=Scheda\nLista=Scheda\n");
        fnLoadLanguage();
        ScriptedPrompt prompt;
        PartyWindow w;
        w.fnInit();
        // The window has taken its texts by now, so the lists keep Scheda while the language goes
        // back to the built-in one.
        fnResetLanguage();
        auto* pages = w.findChild<QStackedWidget*>();
        QCOMPARE(w.cmbScheda->currentText(), QStringLiteral("Scheda"));
        QCOMPARE(pages->currentWidget(), w.picAnagrafica);
        w.cmbScheda->setCurrentIndex(1);
        QCOMPARE(pages->currentWidget(), w.picLista);
        w.controller().press(B::Nuovo); // brings the card forward
        // The index has to be compared here, as the text is the same for both items.
        QCOMPARE(w.cmbScheda->currentIndex(), 0);
        QCOMPARE(pages->currentWidget(), w.picAnagrafica);
    }

    // Parties 1, 2 and 3 have the titles 2, 1 and 0, so stepping forward shows Dott., Sig. and the
    // empty item.
    void titleFollowsTheRow()
    {
        ScriptedPrompt prompt;
        PartyWindow w;
        w.fnInit();
        QCOMPARE(w.txtCognomeRS->text(), QStringLiteral("Bianchi"));
        QCOMPARE(w.cmbTitolo->currentText(), QStringLiteral("Dott."));
        QVERIFY(!w.cmbTitolo->isEnabled());
        w.controller().press(B::Successivo);
        QCOMPARE(w.cmbTitolo->currentText(), QStringLiteral("Sig."));
        w.controller().press(B::Successivo);
        QCOMPARE(w.cmbTitolo->currentText(), QString());
        // Edit: the chosen title is stored; cancel selects again by the row.
        w.controller().press(B::Primo);
        w.controller().press(B::Modifica);
        // Looked up by key, since the index of an item depends on the order of the list and on the
        // empty item.
        w.cmbTitolo->setCurrentIndex(fnFindItemIndex(w.cmbTitolo, 1));
        prompt.answers.push_back(vbYes);
        w.controller().press(B::Salva);
        // Read from the archive and not from the window, which would show the chosen title even if
        // it had not been stored.
        QCOMPARE(sqlScalar(Archive::archive(),
                           QStringLiteral("SELECT IDTitolo FROM tblAnagrafiche WHERE IDAnagrafica = 1"))
                     .toInt(),
                 1);
        w.controller().press(B::Modifica);
        // Index 0 is the empty item. Cancelling must drop this choice and bring back Sig., the
        // title saved just before, not the Dott. of the start.
        w.cmbTitolo->setCurrentIndex(0);
        prompt.answers.push_back(vbYes);
        w.controller().press(B::Annulla);
        QCOMPARE(w.cmbTitolo->currentText(), QStringLiteral("Sig."));
    }

    void titleUnknownToTheListIsKept()
    {
        // Another user gives a party a title added after this window filled its list: saving other
        // changes of that party keeps the title.
        ScriptedPrompt prompt;
        PartyWindow w;
        w.fnInit();
        // Inserted after fnInit, so the drop-down of this window has no item with key 3.
        sqlExec(
            Archive::archive(),
            QStringLiteral("INSERT INTO tblTitoliAnagrafici (IDTitolo, sDescrizione) VALUES (3, 'Prof.')"));
        sqlExec(Archive::archive(),
                QStringLiteral("UPDATE tblAnagrafiche SET IDTitolo = 3 WHERE IDAnagrafica = 1"));
        // The change was made behind the window's back, so the rows have to be read again before
        // party 1 shows title 3.
        w.fnCancelUpdate(); // the rows read again
        w.fnCallFindRecord(1);
        w.controller().press(B::Modifica);
        // Operation() is 2 while a row is being edited and 0 again after the save.
        QCOMPARE(w.Operation(), 2);
        // -1 means that no item matches, which is not the same as index 0, the empty title. Saving
        // has to tell them apart, or the unknown title 3 would be overwritten.
        QCOMPARE(w.cmbTitolo->currentIndex(), -1);
        w.txtTelefono->setText(QStringLiteral("075 123456"));
        prompt.answers.push_back(vbYes);
        w.controller().press(B::Salva);
        QCOMPARE(w.Operation(), 0);
        QSqlQuery q =
            sqlExec(Archive::archive(),
                    QStringLiteral("SELECT IDTitolo, sTelefono FROM tblAnagrafiche WHERE IDAnagrafica = 1"));
        QVERIFY(q.next());
        // Proves that the save took place; without it the unchanged title below would prove
        // nothing.
        QCOMPARE(q.value(1).toString(), QStringLiteral("075 123456"));
        QCOMPARE(q.value(0).toInt(), 3);
    }

    void refreshShowsWhatWasStoredElsewhere()
    {
        // The windows that refresh their row on a find with key 0 show the row as stored now.
        PartyWindow w;
        // Chosen before fnInit, so the window works this way from its first row.
        w.controller().setRefreshVariant(true);
        w.fnInit();
        w.controller().press(B::Successivo);
        QCOMPARE(w.txtCodice->text(), QStringLiteral("2"));
        sqlExec(Archive::archive(),
                QStringLiteral("UPDATE tblAnagrafiche SET sCognomeRS = 'Rossini' WHERE IDAnagrafica = 2"));
        // Key 0 names no party: it asks for the row shown to be read again, so the code stays 2
        // while the name changes.
        w.fnCallFindRecord(0);
        QCOMPARE(w.txtCodice->text(), QStringLiteral("2"));
        QCOMPARE(w.txtCognomeRS->text(), QStringLiteral("Rossini"));
    }

    // The look-up is started with Shift+Enter in the town box or with its button, and works only
    // while the row is being edited. The towns come with the new archive, as init() adds none.
    void townLookup()
    {
        PartyWindow w;
        w.fnInit();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window opens in browsing, where the button is disabled.
        QVERIFY(!w.imgEXECitta->isEnabled());
        // Shift+Enter in browsing does nothing.
        w.txtCitta->setFocus();
        QTest::keyClick(w.txtCitta, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(w.txtCap->text().isEmpty());

        w.controller().press(B::Modifica);
        QVERIFY(w.txtCognomeRS->hasFocus()); // edit puts the cursor in the first field, as new does
        QVERIFY(w.imgEXECitta->isEnabled());
        // Typed in capitals: the match ignores case, and the spelling of the archive replaces what
        // was typed.
        w.txtCitta->setText(QStringLiteral("PERUGIA"));
        w.txtCitta->setFocus();
        QTest::keyClick(w.txtCitta, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w.txtCitta->text(), QStringLiteral("Perugia"));
        QCOMPARE(w.txtCap->text(), QStringLiteral("06121"));
        QCOMPARE(w.txtProvincia->text(), QStringLiteral("PG"));
        // The cursor goes on to the box named in setTownLookup, past the two boxes just filled.
        QVERIFY(w.txtTelefono->hasFocus());

        // No match: the town stays, the rest is emptied.
        w.txtCitta->setText(QStringLiteral("Perugi"));
        w.imgEXECitta->click();
        QCOMPARE(w.txtCitta->text(), QStringLiteral("Perugi"));
        // The values of the previous town must not stay beside a name they do not belong to.
        QVERIFY(w.txtCap->text().isEmpty() && w.txtProvincia->text().isEmpty());

        // A look-up that fails on the archive leaves the card as it was.
        w.txtCap->setText(QStringLiteral("06122"));
        // Both boxes were emptied by the look-up before, so they are filled again; otherwise a
        // card left alone could not be told from one emptied.
        w.txtProvincia->setText(QStringLiteral("PG"));
        // Without its table the query itself fails, which is a different case from finding no
        // town: here the boxes must keep their values.
        sqlExec(Archive::archive(), QStringLiteral("DROP TABLE tblCodiciComuni"));
        w.imgEXECitta->click();
        QCOMPARE(w.txtCap->text(), QStringLiteral("06122"));
        QCOMPARE(w.txtProvincia->text(), QStringLiteral("PG"));
    }

    void recordMessagesNameTheWindow()
    {
        // A refused operation's message is titled with the window's caption, not the program's.
        ScriptedPrompt prompt;
        PartyWindow w;
        w.fnInit();
        // Withdrawn after the window is open, so the right has to be checked when the button is
        // pressed.
        session().bScrittura = false;
        w.controller().press(B::Modifica);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].text,
                 QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!"));
        QVERIFY2(prompt.shown[0].title.contains(lng(kSection, QStringLiteral("Titolo"))),
                 qPrintable(prompt.shown[0].title));
        // The refusal leaves the window in browsing, with no edit begun.
        QCOMPARE(w.Operation(), 0);
    }

    void mailButton()
    {
        // Takes the place of the system's opener for as long as it lives, so it is created before
        // the click and nothing is really opened.
        RecordingUrlOpener recorder;
        PartyWindow w;
        w.fnInit();
        // The window is in browsing here: unlike the town look-up, the link needs no open edit.
        QVERIFY(w.imgEXEEMail->isEnabled());
        w.imgEXEEMail->click();
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:b@esempio.it"))});
        w.controller().press(B::Successivo); // no address: nothing opens
        w.imgEXEEMail->click();
        // Still the one address of party 1: an empty box must not open a bare mailto:.
        QCOMPARE(recorder.opened.size(), 1);
    }

private:
    // Holds the archive of the running test; created in init() and released in cleanup().
    std::unique_ptr<TestProgramFolder> m_folder;
};

QTEST_MAIN(TestCardListForm)
#include "test_cardlistform.moc"
