// The document window: checks, locks and buttons, the check boxes, a save that moves stock and till, the
// delete questions, Shift+New, the quick-add party, the one-time recalculation.
#include "DocRowModel.h"
#include "DocumentBackend.h"
#include "DocumentShop.h"
#include "DocumentTypes.h"
#include "DraftRace.h"
#include "ListHelpers.h"
#include "OtherUser.h"
#include "PartyCard.h"
#include "ProfileFile.h"
#include "RecordFinder.h"
#include "ScreenFit.h"
#include "WindowManager.h"
#include "frmAnagraficheModal.h"
#include "frmCaricoScarico.h"
#include "frmDocFiscali.h"
#include "frmSottoscorta.h"
#include "mdlDatabase.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Compared by exact text, also inside the onMessage hooks that let another user write while this
// question is open. If the window's wording changed, those hooks would no longer fire.
const QString kSaveQuestion = QStringLiteral("Confermi il salvataggio dei dati?");

// The fixture of the tests. The shop is declared before the window, so the window is destroyed
// first, while the archive and the scripted prompt it works with still exist. The window is not
// built by the constructor: a test can store documents first and then call open() to have them
// shown.
struct Window
{
    DocumentShop shop;
    std::unique_ptr<frmDocFiscali> w;

    // The flag is written before open() runs, because the window reads it while it starts. With
    // "1" no recalculation question gets in the way of the messages a test counts.
    explicit Window(bool recalculated = true)
    {
        // Not recalculated: an archive carried over with documents of its own.
        fnWriteINI("updates", "ricalcolo1", recalculated ? "1" : "0", config().sIniFile);
    }
    // Can be called again on the same shop: the new window is built first, then the assignment
    // deletes the old one. oneTimeRecalculation() depends on this.
    void open()
    {
        w = std::make_unique<frmDocFiscali>();
        w->resize(900, 700);
        w->fnInit();
    }
    // Triggers the action itself, so the window need not be visible. No keyboard modifier goes
    // with it, which is why the Shift+New test clicks the real button instead.
    void press(RecordButton b) { w->action(b)->trigger(); }
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the signal is emitted by hand. Without it, whatever the window does on a choice, such as
    // proposing a number, would not run.
    void choose(QComboBox* cmb, qint64 id)
    {
        const int i = fnFindItemIndex(cmb, id);
        cmb->setCurrentIndex(i);
        emit cmb->activated(i);
    }
    // A new document of a type with a party and the rows given, boxes filled as a user would.
    void fillNew(int type, std::vector<DocRow> rows, bool final = false, bool till = false)
    {
        press(RecordButton::Nuovo);
        // A failed QCOMPARE in here returns from this helper alone; the calling test goes on with
        // a half-filled document and fails at a later check.
        QCOMPARE(w->Operation(), int(opNew));
        // The type comes first, because choosing it makes the window propose the number of its
        // series.
        choose(w->cmbTipoDoc, type);
        w->txtData->setText(QStringLiteral("15/03/2026"));
        choose(w->cmbIntestatario, DocumentShop::kCustomer);
        for (DocRow& r : rows)
            w->fnAddRiga(r);
        // The order matters: the till box refuses to be ticked before "Definitivo", as
        // checkBoxes() shows. Passing till without final therefore leaves both boxes off.
        if (final) w->chkDefinitivo->click();
        if (till) w->chkMovCassa->click();
    }
};

// The article window as the under-stock list's choice reaches it.
struct FakeArticles : QWidget, RecordFinder
{
    // Static because the window registry creates the instance and the test holds no pointer to it.
    // The list outlives a test, so it has to be cleared before use.
    static inline QList<qint64> asked;
    void fnCallFindRecord(qint64 lID) override { asked << lID; }
};

} // namespace

// Each test builds its own Window, usually stores documents through DocumentStore, opens the
// window and queues answers in shop.prompt. It then drives the widgets and compares the messages,
// the widgets and the database. Answers and scripted dialogs are queued before the press that
// needs them, in the order in which the window asks.
class TestDocumentWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fixed day keeps dates and yearly number series independent of when the tests run: the
        // documents dated 2026 stay in the current year.
        Clock::setSource([] { return QDateTime(QDate(2026, 3, 20), QTime(9, 0)); });
    }
    // Runs after a failed test too, so the fixed clock does not leak out of the test that set it.
    void cleanup() { Clock::setSource({}); }

    void opensOnItsPages()
    {
        Window t;
        t.open();
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Documenti Fiscali"));
        QCOMPARE(t.w->cmbScheda->count(), 3);
        QCOMPARE(t.w->cmbScheda->itemText(1), QStringLiteral("Dettaglio Documento"));
        // The lookups start with the empty item; the carriers are the parties of category 5.
        QCOMPARE(t.w->cmbVettore->count(), 2);
        // Index 1 because the empty item takes index 0.
        QCOMPARE(t.w->cmbVettore->itemText(1), QStringLiteral("Trasporti Veloci"));
        QCOMPARE(t.w->cmbTipoDoc->itemText(0), QString());
        // Ten document types and the empty item.
        QCOMPARE(t.w->cmbTipoDoc->count(), 11);
        QCOMPARE(t.w->txtNumero->maxLength(), 6);
        QCOMPARE(t.w->txtOra->property("Tag").toString(), QStringLiteral("Time"));
        QCOMPARE(t.w->txtPrzTraspE->property("Tag").toString(), QStringLiteral("Currency"));
        // Transport and deposit take two decimals, however the text comes in.
        for (QLineEdit* amount : {t.w->txtPrzTraspE, t.w->txtTotAccontoE}) {
            // Checked before the loop below dereferences it.
            QVERIFY(amount->validator());
            // A third decimal has to be Invalid and not merely Intermediate: QLineEdit drops input
            // that its validator calls Invalid, while Intermediate text could still be typed.
            for (const auto& [text, state] : {std::pair{QStringLiteral("10,99"), QValidator::Acceptable},
                                              std::pair{QStringLiteral("10,999"), QValidator::Invalid}}) {
                // validate() takes text and position by non-const reference, so it gets a copy of
                // the constant loop value.
                QString typed = text;
                int at = int(typed.size());
                QCOMPARE(amount->validator()->validate(typed, at), state);
            }
        }
        // No page comes twice, so from the second one on each trigger has to move the box. Action
        // names and keys count from one and the box from zero: page 2 is actPagina3 with
        // Ctrl+Shift+3.
        for (int page : {2, 0, 1}) {
            QAction* a = t.w->findChild<QAction*>(QStringLiteral("actPagina%1").arg(page + 1));
            QVERIFY(a);
            QCOMPARE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | (Qt::Key_1 + page)));
            a->trigger();
            QCOMPARE(t.w->cmbScheda->currentIndex(), page);
        }
    }

    // On a laptop's screen with larger text the party's address shows its three lines and the row list
    // its captions whole.
    void fitsALaptopScreen()
    {
        // Constructed before the window and destroyed after it, so the window is built, laid out
        // and measured with the larger font.
        const LargerFont larger(11);
        Window t;
        Document doc = DocumentShop::document(tdFattura1, 1, {DocumentShop::row(1, "3")}, false);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        QWidget host;
        t.open();
        (new QVBoxLayout(&host))->addWidget(t.w.get());
        // The layout forces the window into the work area of the screen, overriding the 900 x 700
        // that open() asked for.
        host.resize(kLaptopWorkArea);
        host.show();
        // The measurements below make sense once the layout has run for the shown window, hence
        // the wait.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(t.w->txtIndirizzo->toPlainText(),
                 QStringLiteral("Via Roma 1\n20100 Milano (MI)\n01234567890 - RSSMRA80A01F205X"));
        QVERIFY(showsAllLines(t.w->txtIndirizzo));
        // The page is brought to the front first, so that its header has been laid out at the real
        // width.
        t.w->selectPage(frmDocFiscali::pageDettaglio);
        QHeaderView* header = t.w->lvwDettaglio->horizontalHeader();
        // A section narrower than its size hint would cut its caption. The message names the
        // caption, since the index alone says little in a failure.
        for (int c = 0; c < header->count(); ++c)
            QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                     qPrintable(header->model()->headerData(c, Qt::Horizontal).toString()));
        // The host was declared after t, so it is destroyed first and deletes its child widgets.
        // Without release() the unique_ptr would then delete the same window a second time.
        t.w.release(); // the host owns the window now
    }

    // A page chosen while writing a document takes the focus to its first box that takes typing: the
    // party on Intestazione, the row list on Dettaglio, the transport on Riepilogo (the totals above it
    // are the program's).
    void pagesTakeTheFocus()
    {
        Window t;
        t.open();
        t.w->show();
        QApplication::setActiveWindow(t.w.get());
        // In browse mode the boxes are locked, so a document has to be under way before a page has
        // a box that takes typing.
        t.press(RecordButton::Nuovo);
        // Page index and the box expected to hold the focus there.
        const std::pair<int, QWidget*> pages[] = {
            {2, t.w->txtPrzTraspE}, {1, t.w->lvwDettaglio}, {0, t.w->cmbIntestatario}};
        for (const auto& [page, first] : pages) {
            // The key goes to whichever box has the focus at that moment, so the shortcut has to
            // work from inside the transport box and the row list as well.
            QTest::keyClick(t.w->focusWidget(), Qt::Key(Qt::Key_1 + page),
                            Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(t.w->cmbScheda->currentIndex(), page);
            QCOMPARE(t.w->focusWidget(), first);
        }
        // The same rule through the page box itself. The loop ended on page 0, so this is a real
        // change; activated() is emitted by hand as in choose().
        t.w->cmbScheda->setCurrentIndex(2);
        emit t.w->cmbScheda->activated(2);
        QCOMPARE(t.w->focusWidget(), t.w->txtPrzTraspE);
    }

    void newDocumentProposesTheNumberOfItsSeries()
    {
        Window t;
        // Number 7 in January 2026, the same year as the fixed clock, so it counts for the next
        // proposal.
        Document invoice = DocumentShop::document(tdFattura1, 7, {DocumentShop::row(1, "1")}, false, false,
                                                  QDate(2026, 1, 5));
        QCOMPARE(DocumentStore::save(invoice), DbError::None);
        t.open();
        t.press(RecordButton::Nuovo);
        // tdFattura2 shares the series of tdFattura1: 7 is taken there, so 8 is proposed.
        // tdPreventivo counts on its own and starts at 1.
        t.choose(t.w->cmbTipoDoc, tdFattura2);
        QCOMPARE(t.w->txtNumero->text(), QStringLiteral("8"));
        t.choose(t.w->cmbTipoDoc, tdPreventivo);
        QCOMPARE(t.w->txtNumero->text(), QStringLiteral("1"));
        // While a document is new, number and type stay open to the user; locksAndButtons() checks
        // that an edit locks both.
        QVERIFY(!t.w->txtNumero->isReadOnly());
        QVERIFY(t.w->cmbTipoDoc->isEnabled());
    }

    void aFailedNumberProposalShowsTheEngineDescription()
    {
        Window t;
        t.open();
        t.press(RecordButton::Nuovo);
        // Renamed after the window has opened and gone into adding, so the lookup of the next
        // number is what runs into the missing column.
        DocumentShop::run("ALTER TABLE tblDocumentiFiscali RENAME COLUMN lNumero TO lNumeroAltrove");
        // Drops earlier messages, so the count below belongs to the choice of the type alone.
        t.shop.prompt.shown.clear();
        t.choose(t.w->cmbTipoDoc, tdFattura1);
        QCOMPARE(t.shop.prompt.shown.size(), 1);
        QCOMPARE(t.shop.prompt.shown[0].icon, MsgIcon::Critical);
        // The title carries the error's number and the text the engine's own description,
        // recognised by the column name in it.
        QCOMPARE(t.shop.prompt.shown[0].title, QString::number(int(DbError::FieldNotFound)));
        QVERIFY2(t.shop.prompt.shown[0].text.contains(QStringLiteral("lNumero")),
                 qPrintable(t.shop.prompt.shown[0].text));
        // A failed proposal leaves 0, which the save refuses as an omitted number (see the row
        // "number 0" in checks_data()).
        QCOMPARE(t.w->txtNumero->text(), QStringLiteral("0"));
    }

    // A type or party of 0 means that nothing is chosen. Apart from the first row, each spoils a
    // single thing, so its message shows which check caught it.
    void checks_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("party");
        QTest::addColumn<QString>("dataTrasporto");
        QTest::addColumn<QString>("ora");
        QTest::addColumn<QString>("message"); // title: text
        const QString omitted = QStringLiteral("Uno o più campi obbligatori sono stati omessi!");
        const QString format = QStringLiteral("Il campo contiene un formato dati errato!");
        // Everything is missing here, yet one message about the number is expected: it is checked
        // before date, type and party.
        QTest::newRow("number first") << ""
                                      << "" << 0 << "" << 0 << ""
                                      << ""
                                      << "Errore! [Numero]: " + omitted;
        QTest::newRow("number 0") << "0"
                                  << "15/03/2026" << 1 << "" << 1 << ""
                                  << ""
                                  << "Errore! [Numero]: " + omitted;
        QTest::newRow("no date") << "3"
                                 << "" << 1 << "" << 1 << ""
                                 << ""
                                 << "Errore! [Data]: " + omitted;
        // Well formed, but no such day exists, so the complaint is about the format and not about
        // an omitted field.
        QTest::newRow("31/02") << "3"
                               << "31/02/2024" << 1 << "" << 1 << ""
                               << ""
                               << "Errore! [Data]: " + format;
        QTest::newRow("no type") << "3"
                                 << "15/03/2026" << 0 << "" << 1 << ""
                                 << ""
                                 << "Errore! [Tipo Documento]: " + omitted;
        QTest::newRow("missing file") << "3"
                                      << "15/03/2026" << 1 << "/nessuna/parte.txt" << 1 << ""
                                      << ""
                                      << "File: File non trovato nella posizione specificata!";
        QTest::newRow("no party") << "3"
                                  << "15/03/2026" << 1 << "" << 0 << ""
                                  << ""
                                  << "Errore! [Intestatario]: " + omitted;
        QTest::newRow("transport date") << "3"
                                        << "15/03/2026" << 1 << "" << 1 << "32/01/2026"
                                        << ""
                                        << "Errore! [Data Trasporto]: " + format;
        QTest::newRow("time 25.00") << "3"
                                    << "15/03/2026" << 1 << "" << 1 << ""
                                    << "25.00"
                                    << "Errore! [Ora]: " + format;
        // One digit of minutes is refused, while "09:30" in the last row passes the time check.
        QTest::newRow("time 9.5") << "3"
                                  << "15/03/2026" << 1 << "" << 1 << ""
                                  << "9.5"
                                  << "Errore! [Ora]: " + format;
        // The stored number 5 is a tdFattura1 and this one has another type. The two share a
        // series, so the number is still taken; the title names the type being entered.
        QTest::newRow("number taken")
            << "5"
            << "15/03/2026" << 2 << "" << 1 << ""
            << "09:30"
            << "Errore! [Fattura Accompagnatoria n. 5 - 2026]: "
               "Numero e anno di competenza del documento già presenti in archivio!";
    }

    void checks()
    {
        QFETCH(QString, numero);
        QFETCH(QString, data);
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(int, party);
        QFETCH(QString, dataTrasporto);
        QFETCH(QString, ora);
        QFETCH(QString, message);
        Window t;
        // Takes number 5 for the row "number taken"; the other rows use a free number or none. It
        // is also the one document that must remain at the end.
        Document invoice = DocumentShop::document(tdFattura1, 5, {DocumentShop::row(1, "1")});
        QCOMPARE(DocumentStore::save(invoice), DbError::None);
        t.open();
        t.press(RecordButton::Nuovo);
        // Before the number is set, because the choice writes a proposed number into the box and
        // would overwrite the text under test.
        if (type) t.choose(t.w->cmbTipoDoc, type);
        t.w->txtNumero->setText(numero);
        t.w->txtData->setText(data);
        t.w->txtFile->setText(file);
        if (party) t.choose(t.w->cmbIntestatario, party);
        t.w->txtDataTrasporto->setText(dataTrasporto);
        t.w->txtOra->setText(ora);
        t.press(RecordButton::Salva);
        // Exactly one message: the save stops at the first failed check and does not get as far as
        // the save question.
        QCOMPARE(t.shop.prompt.shown.size(), 1);
        QCOMPARE(t.shop.prompt.shown.first().title + ": " + t.shop.prompt.shown.first().text, message);
        // The window stays in adding, so the user can correct the field and try again.
        QCOMPARE(t.w->Operation(), int(opNew));
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 1);
    }

    // A number taken in the series and year is refused with its own message, never saved: by the check
    // of an edit that moves the document into such a year, and from inside the save for a number that
    // another user took while the save question was open.
    void aTakenNumberIsRefusedWithItsMessage()
    {
        Window t;
        // Both documents carry number 4, which is allowed because a number has to be unique within
        // its series and year, not across years.
        Document a = DocumentShop::document(tdFattura1, 4, {DocumentShop::row(1, "1")}, false, false,
                                            QDate(2025, 5, 1));
        Document b = DocumentShop::document(tdFattura1, 4, {DocumentShop::row(1, "1")}, false, false,
                                            QDate(2026, 5, 1));
        QCOMPARE(DocumentStore::save(a), DbError::None);
        QCOMPARE(DocumentStore::save(b), DbError::None);
        const QString taken =
            QStringLiteral("Numero e anno di competenza del documento già presenti in archivio!");
        t.open();
        t.w->fnCallFindRecord(a.header.IDDocFiscale);
        t.press(RecordButton::Modifica);
        // Moving the 2025 invoice into 2026 makes it collide with the other number 4.
        t.w->txtData->setText(QStringLiteral("10/01/2026"));
        t.press(RecordButton::Salva);
        // The refusal is the only message, so it came from the check that precedes the save
        // question.
        QCOMPARE(t.shop.prompt.shown.size(), 1);
        QCOMPARE(t.shop.prompt.shown.last().title, QStringLiteral("Errore! [Fattura Immediata n. 4 - 2026]"));
        QCOMPARE(t.shop.prompt.shown.last().text, taken);
        QCOMPARE(t.w->Operation(), int(opEdit));
        // Within its own year the edit goes through.
        t.w->txtData->setText(QStringLiteral("01/12/2025"));
        t.shop.prompt.answers = {vbYes};
        t.press(RecordButton::Salva);
        QCOMPARE(t.w->Operation(), int(opBrowse));
        QCOMPARE(DocumentShop::scalar("SELECT dtData FROM tblDocumentiFiscali WHERE IDDocFiscale = ?",
                                      {a.header.IDDocFiscale})
                     .toString(),
                 QStringLiteral("2025-12-01"));

        t.shop.prompt.shown.clear();
        t.fillNew(tdFattura1, {DocumentShop::row(1, "1")});
        // The highest number of 2026 is 4, hence 5. The invoice moved to December 2025 does not
        // count.
        QCOMPARE(t.w->txtNumero->text(), QStringLiteral("5"));
        OtherUser other;
        // The insert happens while the question is on screen: the window's own check has already
        // found 5 free, so only the save itself can notice the clash. Type 2 is a different type
        // of the same series.
        t.shop.prompt.onMessage = [&other](const ScriptedPrompt::Shown& m) {
            if (m.text == kSaveQuestion)
                other.exec(
                    "INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDTipoDocFiscale, lNumero, dtData) "
                    "VALUES (99, 2, 5, '2026-02-01')");
        };
        t.shop.prompt.answers = {vbYes};
        t.press(RecordButton::Salva);
        // The hook refers to the local "other", which is destroyed before the prompt inside t, so
        // it must not stay installed.
        t.shop.prompt.onMessage = {};
        // The save question, then the refusal.
        QCOMPARE(t.shop.prompt.shown.size(), 2);
        QCOMPARE(t.shop.prompt.shown.last().title, QStringLiteral("Errore! [Fattura Immediata n. 5 - 2026]"));
        QCOMPARE(t.shop.prompt.shown.last().text, taken);
        QCOMPARE(t.w->Operation(), int(opNew));
        // The two invoices from the start and the other user's row; the refused document left
        // nothing behind.
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 3);
    }

    // The attachment's file dialog: a chosen file goes into the box, a cancelled dialog keeps the path.
    void cancellingTheFileDialogKeepsTheAttachment()
    {
        Window t;
        t.open();
        t.fillNew(tdFattura1, {DocumentShop::row(1, "1")});
        const QString chosen = t.shop.folder.file(QStringLiteral("bolla.jpg"));
        // One entry for each trigger below, used in order.
        t.shop.prompt.files = {chosen, QString()};
        t.w->imgEXEFile->trigger();
        QCOMPARE(t.w->txtFile->text(), chosen);
        t.w->imgEXEFile->trigger();
        // Two requests show that the second dialog really opened, so the unchanged path is not due
        // to a trigger that did nothing.
        QCOMPARE(t.shop.prompt.fileRequests.size(), 2);
        QCOMPARE(t.w->txtFile->text(), chosen);
    }

    void finalSaveMovesStockAndTill()
    {
        Window t;
        t.open();
        t.fillNew(tdVenditaBanco,
                  {DocumentShop::row(1, "2"), DocumentShop::row(2, "1", "10,4", DocumentShop::kIva4)}, true,
                  true);
        // Transport is entered without VAT, and the rate chosen next adds 2,20 to it.
        t.w->txtPrzTraspE->setText(QStringLiteral("10"));
        t.choose(t.w->cmbAlqTrasp, DocumentShop::kIva22);
        QCOMPARE(t.w->txtImpDovutoE->text(), QStringLiteral("47,00")); // 24,40 + 10,40 + 12,20
        // Net of VAT: 24,40 / 1,22 = 20 and 10,40 / 1,04 = 10. Transport is not part of this
        // total.
        QCOMPARE(t.w->txtTotRigheE->text(), QStringLiteral("30,00"));
        // A final document asks twice: the save question, then the confirmation of the final text.
        t.shop.prompt.answers = {vbYes, vbYes};
        t.press(RecordButton::Salva);
        QCOMPARE(t.shop.prompt.shown.size(), 2);
        QCOMPARE(t.shop.prompt.shown.at(0).text, kSaveQuestion);
        QVERIFY(t.shop.prompt.shown.at(1).text.startsWith(
            "Il documento in uso è stato contrassegnato come Definitivo"));
        QCOMPARE(t.w->Operation(), int(opBrowse));
        // Articles start with 10 pieces; the rows take 2 of the first and 1 of the second, with
        // one stock movement for each row.
        QCOMPARE(DocumentShop::stock("iQtaDisp1", 1), 8.0);
        QCOMPARE(DocumentShop::stock("iQtaDisp1", 2), 9.0);
        QCOMPARE(DocumentShop::count("tblMovMagazzino"), 2);
        // Amounts are stored as the raw integer of a Decimal, so the comparison uses raw() and
        // involves no floating point.
        QCOMPARE(DocumentShop::scalar("SELECT curImportoAvereE FROM tblMovCassa").toLongLong(),
                 Decimal::fromInt(47).raw());
        // The saved document is shown, final: edit is off, delete and print on.
        QCOMPARE(t.w->txtNumero->text(), QStringLiteral("1"));
        QVERIFY(t.w->chkDefinitivo->isChecked());
        QVERIFY(!t.w->action(RecordButton::Modifica)->isEnabled());
        QVERIFY(t.w->action(RecordButton::Elimina)->isEnabled());
        QVERIFY(t.w->action(RecordButton::Stampa)->isEnabled());
        QCOMPARE(t.w->rows()->rowCount(), 2);
        // After number 1 has been saved, the ini entry holds the next number of the series.
        QCOMPARE(fnReadINI("FISCALI", "Ven Banco", "", config().sIniFile), QStringLiteral("2"));
        QVERIFY(t.w->txtIndirizzo->toPlainText().startsWith("Via Roma 1\n20100 Milano (MI)"));
    }

    void failedSaveStaysAddingAndWritesNothing()
    {
        Window t;
        t.open();
        t.fillNew(tdFattura1, {DocumentShop::row(1, "2")}, true, true);
        // Lets the insert into the till fail while the other tables still accept writes. Whatever
        // the save has written by then has to be rolled back with it.
        DocumentShop::run("CREATE TRIGGER injected BEFORE INSERT ON tblMovCassa BEGIN SELECT RAISE(ABORT, "
                          "'injected'); END");
        t.shop.prompt.answers = {vbYes, vbYes};
        t.press(RecordButton::Salva);
        // The two questions and then the error.
        QCOMPARE(t.shop.prompt.shown.size(), 3);
        QVERIFY(t.shop.prompt.shown.last().text.startsWith("L'operazione richiesta non è stata effettuata!"));
        // The window keeps the typed document, so the save can be repeated below without filling
        // it in again.
        QCOMPARE(t.w->Operation(), int(opNew));
        // Document, stock movement and stock level are checked separately, since a save split over
        // several transactions could leave one of them changed.
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 0);
        QCOMPARE(DocumentShop::count("tblMovMagazzino"), 0);
        QCOMPARE(DocumentShop::stock("iQtaDisp1", 1), 10.0);
        // The same document goes through once the cause is gone.
        DocumentShop::run("DROP TRIGGER injected");
        // Answers are used up as questions are shown, so the second attempt needs its own pair.
        t.shop.prompt.answers = {vbYes, vbYes};
        t.press(RecordButton::Salva);
        QCOMPARE(t.w->Operation(), int(opBrowse));
        QCOMPARE(DocumentShop::count("tblMovCassa"), 1);
        QCOMPARE(DocumentShop::stock("iQtaDisp1", 1), 8.0);
    }

    void clearedTransportDateIsStoredEmpty()
    {
        Window t;
        Document doc = DocumentShop::document(tdDDT, 1, {DocumentShop::row(1, "1")});
        doc.header.dtDataTrasporto = QDate(2026, 3, 16);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        t.open();
        // The window shows a document as soon as it opens, so no search is needed before the edit.
        QCOMPARE(t.w->txtDataTrasporto->text(), QStringLiteral("16/03/2026"));
        t.press(RecordButton::Modifica);
        t.w->txtDataTrasporto->clear();
        t.shop.prompt.answers = {vbYes};
        t.press(RecordButton::Salva);
        QCOMPARE(t.w->Operation(), int(opBrowse));
        // The cleared box has to arrive as NULL; an empty text would not pass isNull().
        QVERIFY(DocumentShop::scalar("SELECT dtDataTrasporto FROM tblDocumentiFiscali").isNull());
    }

    // An edit is stored over the document as it was read, and the window shows it again; an edit of a
    // document another user changed meanwhile is refused and leaves the other user's values.
    void anEditIsStoredOverTheDocumentAsRead()
    {
        Window t;
        Document first = DocumentShop::document(tdFattura1, 1, {DocumentShop::row(1, "1")});
        Document second = DocumentShop::document(tdFattura1, 2, {DocumentShop::row(1, "2")});
        QCOMPARE(DocumentStore::save(first), DbError::None);
        QCOMPARE(DocumentStore::save(second), DbError::None);
        const QString noteOf = QStringLiteral("SELECT sNote FROM tblDocumentiFiscali WHERE IDDocFiscale = ?");
        t.open();
        // Edits the last document, not the first: had the window gone back to the start of the
        // archive after the save, the key checks below would show it.
        t.press(RecordButton::Ultimo);
        QCOMPARE(t.w->txtCodice->text().toLongLong(), second.header.IDDocFiscale);

        t.press(RecordButton::Modifica);
        t.w->txtNote->setPlainText(QStringLiteral("consegna al mattino"));
        t.shop.prompt.answers = {vbYes};
        t.press(RecordButton::Salva);
        QCOMPARE(t.w->Operation(), int(opBrowse));
        // The save reports the key it wrote, and the window has to be showing that same document
        // again.
        QCOMPARE(t.w->data().lastSave().key, second.header.IDDocFiscale);
        QCOMPARE(t.w->txtCodice->text().toLongLong(), second.header.IDDocFiscale);
        QCOMPARE(DocumentShop::scalar(noteOf, {second.header.IDDocFiscale}).toString(),
                 QStringLiteral("consegna al mattino"));

        t.press(RecordButton::Modifica);
        t.w->txtNote->setPlainText(QStringLiteral("mia"));
        OtherUser other;
        // The other user writes after the edit has read the document and before the save stores
        // it, so the stored note no longer matches what the edit started from.
        t.shop.prompt.onMessage = [&](const ScriptedPrompt::Shown& m) {
            if (m.text == kSaveQuestion)
                other.exec("UPDATE tblDocumentiFiscali SET sNote = 'altrui' WHERE IDDocFiscale = ?",
                           {second.header.IDDocFiscale});
        };
        // The second answer closes the message about the refusal.
        t.shop.prompt.answers = {vbYes, vbOK};
        t.press(RecordButton::Salva);
        t.shop.prompt.onMessage = {};
        QCOMPARE(iRecordOpResult, int(roChanged));
        QCOMPARE(DocumentShop::scalar(noteOf, {second.header.IDDocFiscale}).toString(),
                 QStringLiteral("altrui"));
        // The other document's note is still empty, so neither save reached beyond its own key.
        QCOMPARE(DocumentShop::scalar(noteOf, {first.header.IDDocFiscale}).toString(), QString());
    }

    // A document whose note and row another tool stored in Latin-1: shown as meant, saved with their
    // letters in UTF-8; another user's rewrite of the note in UTF-8 meanwhile (the same text shown, other
    // bytes) refuses the save.
    void textsStoredByOtherToolsAreShownAndSaved()
    {
        Window t;
        Document doc = DocumentShop::document(tdFattura1, 1, {DocumentShop::row(1, "1")});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        const qint64 key = doc.header.IDDocFiscale;
        // Cast to BLOB to see the stored bytes themselves; read as text, both encodings could come
        // out as the same letters.
        const QString bytesOf = QStringLiteral("SELECT CAST(sNote AS BLOB) FROM tblDocumentiFiscali");
        const QString rowBytes = QStringLiteral("SELECT CAST(sDescrizione AS BLOB) FROM tblRighe");
        OtherUser other;
        // Used twice, since the first save rewrites the texts in UTF-8. SQLite does not validate
        // the bytes of a cast to TEXT, so they stay as given. A failed QVERIFY leaves this lambda
        // alone, not the test.
        const auto storeLatin1 = [&] {
            // The last byte, 8E, has to appear as Ž. Windows-1252 has that letter there, while
            // strict Latin-1 has a control character.
            QVERIFY(other.exec("UPDATE tblDocumentiFiscali SET sNote = CAST(X'636974748E' AS TEXT)"));
            QVERIFY(other.exec("UPDATE tblRighe SET sDescrizione = CAST(X'43697474E0' AS TEXT)"));
        };
        storeLatin1();
        t.open();
        QCOMPARE(t.w->txtCodice->text().toLongLong(), key);
        QCOMPARE(t.w->txtNote->toPlainText(), QStringLiteral("cittŽ"));
        QCOMPARE(t.w->rows()->rows().at(0).sDescrizione, QStringLiteral("Città"));

        t.press(RecordButton::Modifica);
        QCOMPARE(t.w->Operation(), int(opEdit));
        // A different field is changed on purpose: the note and the row are not touched by the
        // user, and still have to come out converted.
        t.w->txtDestinazione->setPlainText(QStringLiteral("Magazzino"));
        t.shop.prompt.answers = {vbYes};
        t.press(RecordButton::Salva);
        QCOMPARE(t.w->Operation(), int(opBrowse));
        QCOMPARE(DocumentShop::scalar(bytesOf).toByteArray(), QStringLiteral("cittŽ").toUtf8());
        QCOMPARE(DocumentShop::scalar(rowBytes).toByteArray(), QStringLiteral("Città").toUtf8());

        storeLatin1();
        t.w->fnCancelUpdate(); // reads the rows again
        // After the rows are read again, the window is put back on the document by its key.
        t.w->fnCallFindRecord(key);
        QCOMPARE(t.w->txtNote->toPlainText(), QStringLiteral("cittŽ"));
        t.press(RecordButton::Modifica);
        QCOMPARE(t.w->Operation(), int(opEdit));
        // The UTF-8 text looks identical on screen, but its bytes differ from those the edit read.
        // A comparison of the decoded texts would miss the other user's write.
        t.shop.prompt.onMessage = [&](const ScriptedPrompt::Shown& m) {
            if (m.text == kSaveQuestion) other.exec("UPDATE tblDocumentiFiscali SET sNote = 'cittŽ'");
        };
        t.shop.prompt.answers = {vbYes, vbOK};
        t.press(RecordButton::Salva);
        t.shop.prompt.onMessage = {};
        QCOMPARE(iRecordOpResult, int(roChanged));
        QCOMPARE(DocumentShop::scalar(bytesOf).toByteArray(), QStringLiteral("cittŽ").toUtf8());
        // The row still has its old single byte E0, so the refused save did not convert or rewrite
        // any part of the document.
        QCOMPARE(DocumentShop::scalar(rowBytes).toByteArray(), QByteArray("Citt\xe0"));
    }

    // Two users on one draft: the first changes it and saves on a connection of its own while this window
    // shows it, its edit begun before that save (then made final here) or after it (then a note). Nothing
    // the first user stored is overwritten: an edit begun after a change of the header is refused as it
    // begins; otherwise the save is refused, for a change of the rows the window loaded too, with the
    // archive and the stock as the first user left them.
    void aSecondUserOnTheSameDraftIsRefused_data()
    {
        QTest::addColumn<DraftRace::Change>("change");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("editBegins");
        // DraftRace supplies each change with its timing; the callback adds what this window is
        // expected to do with it.
        DraftRace::addRows([](const char* name, DraftRace::Change change, bool after) {
            using C = DraftRace::Change;
            // A quantity counts as a header change because it alters the totals stored with the
            // header, such as curImpDovutoE.
            const bool headerChanged = change == C::Header || change == C::Quantity || change == C::Final;
            // The edit fails to begin in one case, a header change made before it. A Header change
            // with "after" gives !(true && true) = false, while a change of the rows alone is
            // found when saving.
            QTest::addRow("%s, edit begun %s", name, after ? "after" : "before")
                << change << after << !(after && headerChanged);
        });
    }

    void aSecondUserOnTheSameDraftIsRefused()
    {
        QFETCH(DraftRace::Change, change);
        QFETCH(bool, after);
        QFETCH(bool, editBegins);
        // An edit begun before the other save is made final here, so a missed conflict would move
        // stock as well; one begun after it changes just the note.
        const bool final = !after;
        Window t;
        Document draft = DraftRace::draft();
        QCOMPARE(DocumentStore::save(draft), DbError::None);
        const qint64 key = draft.header.IDDocFiscale;
        t.open();
        QCOMPARE(t.w->txtCodice->text().toLongLong(), key);
        QCOMPARE(t.w->rows()->rowCount(), 3);
        // One of the two presses of Modifica runs, before or after the first user's save; that
        // order is what each row tests.
        if (!after) t.press(RecordButton::Modifica);
        Document first;
        QCOMPARE(DraftRace::firstUserSaves(key, change, &first), DbError::None);
        // Taken once the first user has saved. The comparison with it at the end covers the whole
        // archive, not just this document.
        const QString stored = DocumentShop::dump();
        if (after) t.press(RecordButton::Modifica);
        QCOMPARE(t.w->Operation(), int(editBegins ? opEdit : opBrowse));
        if (editBegins) {
            t.w->txtNote->setPlainText(QStringLiteral("mia"));
            if (final) t.w->chkDefinitivo->click();
            t.shop.prompt.answers = {vbYes};
            // The confirmation of the final text is a second question, asked just when the box is
            // ticked.
            if (final) t.shop.prompt.answers.push_back(vbYes);
            t.press(RecordButton::Salva);
            QCOMPARE(t.shop.prompt.shown.first().text, kSaveQuestion);
        }
        // Holds on both paths, whether Modifica was refused or the save was.
        QCOMPARE(iRecordOpResult, int(roChanged));
        QCOMPARE(t.shop.prompt.shown.last().text, QStringLiteral("Record non trovato in archivio!"));
        QCOMPARE(DocumentShop::dump(), stored);
        QCOMPARE(DocumentStore::load(Archive::archive(), key)->rows, first.rows);
        // The window browses again and shows the document as the first user stored it.
        QCOMPARE(t.w->Operation(), int(opBrowse));
        QCOMPARE(t.w->rows()->rowCount(), int(first.rows.size()));
        QCOMPARE(t.w->rows()->row(0).sDescrizione, first.rows.at(0).sDescrizione);
        QCOMPARE(t.w->chkDefinitivo->isChecked(), first.header.bDefinitivo);
        // Only a first user who makes the draft final moves stock: 10 - 2 = 8 and 10 - 1 = 9.
        // Lower figures would mean that this window's refused save had moved it again.
        const bool moved = change == DraftRace::Change::Final;
        QCOMPARE(DocumentShop::stock("iQtaDisp1", 1), moved ? 8.0 : 10.0);
        QCOMPARE(DocumentShop::stock("iQtaDisp1", 2), moved ? 9.0 : 10.0);
        QCOMPARE(DocumentShop::stock("iQtaDisp1", 3), 10.0);
    }

    void notConfirmingTheFinalTextWritesNothing()
    {
        Window t;
        t.open();
        t.fillNew(tdFattura1, {DocumentShop::row(1, "2")}, true, false);
        // Yes to the save, no to the confirmation of the final text. The second answer has to stop
        // everything, although the first was positive.
        t.shop.prompt.answers = {vbYes, vbNo};
        t.press(RecordButton::Salva);
        QCOMPARE(t.w->Operation(), int(opNew));
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 0);
    }

    // Tab and Shift+Tab leave the row list for the boxes beside it; the list that takes the focus marks
    // its current row, the first when none was chosen.
    void tabLeavesTheRowList()
    {
        Window t;
        t.open();
        t.fillNew(tdFattura1, {DocumentShop::row(1, "1"), DocumentShop::row(2, "2")});
        t.w->selectPage(frmDocFiscali::pageDettaglio);
        t.w->show();
        QApplication::setActiveWindow(t.w.get());
        // Qt sends focus events to the active window, and the marking of the current row depends
        // on the list receiving one.
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        QTableView* list = t.w->lvwDettaglio;
        QCOMPARE(t.w->rows()->rowCount(), 2);
        // With no current row, the list has to pick the first by itself when the focus arrives.
        list->setCurrentIndex({});
        t.w->txtFile->setFocus();
        QTest::keyClick(t.w->txtFile, Qt::Key_Tab);
        QCOMPARE(t.w->focusWidget(), list);
        QCOMPARE(list->currentIndex().row(), 0);
        QVERIFY(list->selectionModel()->isRowSelected(0, {}));
        QTest::keyClick(list, Qt::Key_Down);
        // A table view by default uses Tab to move between cells; here the key has to leave the
        // list.
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(t.w->focusWidget(), t.w->cmbScheda);
        QTest::keyClick(t.w->cmbScheda, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(t.w->focusWidget(), list);
        // Coming back keeps the row chosen with Down, so the first row is a fallback and not a
        // reset.
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(list->selectionModel()->isRowSelected(1, {}));
        // Shift+Tab usually reaches a widget as Backtab, whereas the step above sent Tab with
        // Shift. Both forms have to work.
        QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(t.w->focusWidget(), t.w->txtFile);
    }

    // Typing a type's name into its list: the space searches as the letters do, the list stays closed
    // and Tab goes on to the next box.
    void typingIntoTheTypeList()
    {
        Window t;
        t.open();
        t.w->show();
        QApplication::setActiveWindow(t.w.get());
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        t.press(RecordButton::Nuovo);
        t.w->cmbTipoDoc->setFocus();
        // "Fattura" begins more than one type, so the match depends on the letter after the space.
        // In a plain combo box the space would open the list instead of joining the search.
        QTest::keyClicks(t.w->cmbTipoDoc, QStringLiteral("Fattura I"));
        QCOMPARE(t.w->cmbTipoDoc->currentText(), QStringLiteral("Fattura Immediata"));
        QVERIFY(!t.w->cmbTipoDoc->view()->isVisible());
        QTest::keyClick(t.w->cmbTipoDoc, Qt::Key_Tab);
        QVERIFY(t.w->focusWidget() != t.w->cmbTipoDoc);
        // The list's own view is ruled out too: had it opened, the focus could have ended up
        // there.
        QVERIFY(t.w->focusWidget() != t.w->cmbTipoDoc->view());
    }

    void locksAndButtons()
    {
        Window t;
        Document doc = DocumentShop::document(tdFattura1, 1, {DocumentShop::row(1, "1")});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        t.open();
        QVERIFY(t.w->action(RecordButton::Modifica)->isEnabled());
        // Browsing: the row buttons and the check boxes wait for an edit.
        QVERIFY(!t.w->imgDTONNuovo->isEnabled());
        QVERIFY(!t.w->chkDefinitivo->isEnabled());
        QVERIFY(t.w->txtIndirizzo->isReadOnly());
        t.shop.prompt.answers = {};
        t.press(RecordButton::Modifica);
        QCOMPARE(t.w->Operation(), int(opEdit));
        // An edit keeps the type and number the document was stored with, while date, party and
        // rows can change.
        QVERIFY(!t.w->cmbTipoDoc->isEnabled());
        QVERIFY(t.w->txtNumero->isReadOnly());
        QVERIFY(!t.w->txtData->isReadOnly());
        QVERIFY(t.w->chkDefinitivo->isEnabled());
        QVERIFY(t.w->cmbIntestatario->isEnabled());
        QVERIFY(t.w->imgDTONNuovo->isEnabled() && t.w->imgEXEData->isEnabled() &&
                t.w->imgBtnIntestatario->isEnabled());
        // The button beside the number follows the number's lock.
        QVERIFY(!t.w->imgEXENumero->isEnabled());
        QVERIFY(t.w->txtTotRigheE->isReadOnly());
        QVERIFY(!t.w->txtPrzTraspE->isReadOnly());
        // Typing the transport recomputes while it has the focus.
        t.w->selectPage(frmDocFiscali::pageRiepilogo);
        t.w->show();
        t.w->activateWindow();
        // Real focus is needed, since the recalculation is tied to typing in the focused box.
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        t.w->txtPrzTraspE->setFocus();
        t.w->txtPrzTraspE->clear();
        QTest::keyClicks(t.w->txtPrzTraspE, "5");
        // One row of 12,20 and 5 of transport without VAT.
        QCOMPARE(t.w->txtTotNettoE->text(), QStringLiteral("17,20"));
        // Row buttons: delete takes the selected row without a question.
        t.w->lvwDettaglio->setCurrentIndex(t.w->rows()->index(0, 0));
        t.w->imgDTONElimina->trigger();
        QCOMPARE(t.w->rows()->rowCount(), 0);
        // 17,20 - 12,20: the transport stays when the last row goes.
        QCOMPARE(t.w->txtTotNettoE->text(), QStringLiteral("5,00"));
        // Covers everything since the window opened: neither the edit nor the deleted row may ask
        // anything, and no answers were queued.
        QVERIFY(t.shop.prompt.shown.isEmpty());
    }

    void rowButtonsNeedAType()
    {
        Window t;
        t.open();
        t.press(RecordButton::Nuovo);
        // The row dialog works with the document's type, so without one the button gives a
        // message. No dialog is scripted here, because none should open.
        t.w->imgDTONNuovo->trigger();
        QCOMPARE(t.shop.prompt.shown.size(), 1);
        QCOMPARE(t.shop.prompt.shown.first().title, QStringLiteral("Errore! [Tipo Documento]"));
    }

    void rowsThroughTheRowDialog()
    {
        Window t;
        t.open();
        t.press(RecordButton::Nuovo);
        t.choose(t.w->cmbTipoDoc, tdFattura1);
        // Add: the dialog stays open for more rows; the type is locked from then on.
        t.shop.prompt.dialogs.push_back([](QDialog* d) {
            // The function stands in for the user while the dialog runs. Operation 1 is adding; a
            // wrong dialog, mode or type is rejected without adding a row, and the row count below
            // then fails.
            auto* dlg = qobject_cast<frmCaricoScarico*>(d);
            if (!dlg || dlg->Operation() != 1 || dlg->TipoDocumento() != tdFattura1)
                return int(QDialog::Rejected);
            for (qint64 article : {1, 2}) {
                dlg->fnCallFindRecord("IDArticolo", article, true);
                // Article 1 gets a quantity of 2 and article 2 a quantity of 3, so a mix-up of the
                // rows would show.
                dlg->txtQta->setText(QString::number(article + 1));
                dlg->cmdEsegui->click();
            }
            // Closing the dialog does not take back the rows already added with cmdEsegui.
            return int(QDialog::Rejected);
        });
        t.w->imgDTONNuovo->trigger();
        // Locked as soon as the document has rows.
        QVERIFY(!t.w->cmbTipoDoc->isEnabled());
        QCOMPARE(t.w->rows()->rowCount(), 2);
        QCOMPARE(t.w->rows()->row(1).IDArticolo, 2);
        QCOMPARE(t.w->rows()->row(1).iQuantita, Decimal::fromInt(3));
        // Edit: the selected row goes in with its key and comes back changed.
        t.w->lvwDettaglio->setCurrentIndex(t.w->rows()->index(0, 0));
        // Copied before the dialog runs, because the row is replaced by what comes back.
        const QString key = t.w->rows()->row(0).sItemKey;
        t.shop.prompt.dialogs.push_back([key](QDialog* d) {
            auto* dlg = qobject_cast<frmCaricoScarico*>(d);
            if (!dlg || dlg->Operation() != 2 || dlg->riga().sItemKey != key) return int(QDialog::Rejected);
            dlg->txtQta->setText(QStringLiteral("5"));
            dlg->cmdEsegui->click();
            // When editing, cmdEsegui closes the dialog, so its own result is passed on.
            return dlg->result();
        });
        t.w->imgDTONModifica->trigger();
        QCOMPARE(t.w->rows()->rowCount(), 2);
        QCOMPARE(t.w->rows()->row(0).iQuantita, Decimal::fromInt(5));
        // The changed row keeps its key and so replaces the old one instead of joining it.
        QCOMPARE(t.w->rows()->row(0).sItemKey, key);
        // Both scripts were used, so both dialogs really opened.
        QVERIFY(t.shop.prompt.dialogs.empty());
    }

    void underStockRefusal()
    {
        Window t;
        // Raised for article 1 alone, so the list has exactly one entry.
        DocumentShop::run("UPDATE tblMagazzino SET iScortaMinima = 29 WHERE IDArticolo = 1");
        FakeArticles::asked.clear();
        // The fake takes the place of the article window under its registered name and records the
        // keys it is asked for.
        registerWindow(QStringLiteral("frmArticoli"), []() -> QWidget* { return new FakeArticles; });
        t.open();
        t.fillNew(tdFattura1, {DocumentShop::row(1, "2")}, true, false);
        t.shop.prompt.answers = {vbNo};
        // The list shows; an article chosen there opens in the article window after the save returned.
        t.shop.prompt.dialogs.push_back([](QDialog* d) {
            auto* list = qobject_cast<frmSottoscorta*>(d);
            if (!list || list->lvwMain->topLevelItemCount() != 1) return int(QDialog::Rejected);
            list->lvwMain->setCurrentItem(list->lvwMain->topLevelItem(0));
            list->fnSeleziona();
            return list->result();
        });
        t.press(RecordButton::Salva);
        // The stock question comes before the save question; answering no ends the save there and
        // leaves the document in adding.
        QVERIFY(t.shop.prompt.shown.first().text.startsWith("Alcuni articoli risultano essere sottoscorta!"));
        QCOMPARE(t.w->Operation(), int(opNew));
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 0);
        // Still empty when the save has returned: the article window opens later, from the event
        // loop, which QTRY_COMPARE keeps running until the key arrives.
        QVERIFY(FakeArticles::asked.isEmpty());
        QTRY_COMPARE(FakeArticles::asked, QList<qint64>{1});
        // Closes the fake article window before the save is tried again.
        fnCloseAllForms();
        // Yes goes on with the save.
        t.shop.prompt.answers = {vbYes, vbYes, vbYes};
        t.press(RecordButton::Salva);
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 1);
        QCOMPARE(DocumentShop::stock("iQtaDisp1", 1), 8.0);
    }

    void checkBoxes()
    {
        Window t;
        t.open();
        t.press(RecordButton::Nuovo);
        t.w->chkMovCassa->click();
        QVERIFY(!t.w->chkMovCassa->isChecked()); // not before "Definitivo"
        t.w->chkDefinitivo->click();
        t.w->chkMovCassa->click();
        QVERIFY(t.w->chkMovCassa->isChecked());
        // Unticking "Definitivo" takes the till box with it, so a draft cannot keep a till
        // movement requested earlier.
        t.w->chkDefinitivo->click();
        QVERIFY(!t.w->chkMovCassa->isChecked());
    }

    void deleteQuestions_data()
    {
        // A second answer of 0 means that the second question is not expected.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no") << int(vbNo) << 0 << false;
        QTest::newRow("yes, no") << int(vbYes) << int(vbNo) << false;
        QTest::newRow("yes, yes") << int(vbYes) << int(vbYes) << true;
    }

    void deleteQuestions()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, deleted);
        Window t;
        // Final and with a till movement, so that the delete has a link in the till to deal with.
        Document doc = DocumentShop::document(tdFattura1, 1, {DocumentShop::row(1, "1")}, true, true);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        t.open();
        t.shop.prompt.answers = {first};
        if (second) t.shop.prompt.answers.push_back(second);
        t.press(RecordButton::Elimina);
        QCOMPARE(t.shop.prompt.shown.first().title, QStringLiteral("Attenzione!"));
        QCOMPARE(t.shop.prompt.shown.first().text,
                 QStringLiteral(
                     "Attenzione! Si sta tentando di eliminare il documento! La numerazione  riprenderà "
                     "dall'ultimo documento salvato. Se si decide di cancellare una fattura già inserita "
                     "non sarà più possibile ricreare la stessa fattura con lo stesso numero. Si consiglia "
                     "di procedere a modificare la fattura. Vuoi comunque eliminarla ?"));
        if (second)
            QCOMPARE(t.shop.prompt.shown.at(1).text,
                     QStringLiteral("Sei proprio sicuro di volere eliminare il documento?"));
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), deleted ? 0 : 1);
        QCOMPARE(DocumentShop::count("tblRighe"), deleted ? 0 : 1);
        // The movement survives the delete in every case; what changes is its link to the
        // document.
        QCOMPARE(DocumentShop::count("tblMovCassa"), 1);
        // After the delete the link reads 0, which is also what toLongLong() returns for NULL, so
        // either way of clearing it passes.
        QCOMPARE(DocumentShop::scalar("SELECT IDDocFiscale FROM tblMovCassa").toLongLong(),
                 deleted ? 0 : doc.header.IDDocFiscale);
    }

    void shiftNewOpensTheDuplication()
    {
        Window t;
        Document doc = DocumentShop::document(tdFattura1, 1, {DocumentShop::row(1, "1")});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        QVariant opened;
        registerWindow(QStringLiteral("frmDuplicaDocumento"), [&opened]() -> QWidget* {
            auto* d = new QDialog;
            d->setObjectName(QStringLiteral("frmDuplicaDocumento"));
            opened = true;
            return d;
        });
        t.open();
        t.w->show();
        // Closes the duplication dialog at once; opening it is all this test needs.
        t.shop.prompt.dialogs.push_back([](QDialog* d) {
            d->reject();
            return int(QDialog::Rejected);
        });
        // A real click on the button, because triggering the action would not carry the Shift key.
        QTest::mouseClick(t.w->button(RecordButton::Nuovo), Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(opened.toBool());
        // Shift+New must not put the window into adding behind the dialog.
        QCOMPARE(t.w->Operation(), int(opBrowse));
        // Ctrl+Shift+N is a plain new document.
        t.press(RecordButton::Nuovo);
        QCOMPARE(t.w->Operation(), int(opNew));
    }

    void quickAddSelectsTheNewParty()
    {
        Window t;
        t.open();
        t.press(RecordButton::Nuovo);
        t.shop.prompt.dialogs.push_back([](QDialog* d) {
            auto* dlg = qobject_cast<frmAnagraficheModal*>(d);
            // Operation 1 is adding a party. Any other dialog or mode is rejected, and no
            // "Bianchi" would then appear in the box.
            if (!dlg || dlg->ExtOperation() != 1) return int(QDialog::Rejected);
            dlg->card->txtCognomeRS->setText(QStringLiteral("Bianchi"));
            dlg->fnSave();
            return dlg->result();
        });
        // Answers the question asked by the save inside the dialog.
        t.shop.prompt.answers = {vbYes};
        t.w->imgBtnIntestatario->trigger();
        QCOMPARE(t.w->cmbIntestatario->currentText().trimmed(), QStringLiteral("Bianchi"));
        // The box holds the new party's key, not just its name, and the key is what the document
        // refers to.
        QCOMPARE(fnGetComboID(t.w->cmbIntestatario), 3);
    }

    void oneTimeRecalculation()
    {
        // With the flag at "0", opening the window offers the recalculation.
        Window t(false);
        Document issued = DocumentShop::document(tdFattura1, 1, {DocumentShop::row(1, "3")}, true);
        Document draft = DocumentShop::document(tdPreventivo, 1, {DocumentShop::row(1, "3")});
        QCOMPARE(DocumentStore::save(issued), DbError::None);
        QCOMPARE(DocumentStore::save(draft), DbError::None);
        // Spoils the due amount of both documents, so the results show which of them was
        // recalculated.
        DocumentShop::run("UPDATE tblDocumentiFiscali SET curImpDovutoE = 0");
        t.shop.prompt.answers = {vbYes};
        t.open();
        QVERIFY(!t.shop.prompt.shown.isEmpty());
        QCOMPARE(t.shop.prompt.shown.last().text,
                 QStringLiteral("Procedura eseguita con successo!\n\nDocumenti definitivi lasciati come "
                                "emessi, con i loro totali: 1."));
        const QString due =
            QStringLiteral("SELECT curImpDovutoE FROM tblDocumentiFiscali WHERE IDDocFiscale = %1");
        // The issued document keeps even the wrong 0: a final document's totals are left alone and
        // merely counted in the message.
        QCOMPARE(DocumentShop::scalar(due.arg(issued.header.IDDocFiscale)).toLongLong(), 0);
        // 3 x 12,20 = 36,60, compared as the raw stored integer.
        QCOMPARE(DocumentShop::scalar(due.arg(draft.header.IDDocFiscale)).toLongLong(),
                 Decimal::parse("36,6")->raw());
        // The flag is set once the procedure has run, so the next opening does not ask again.
        QCOMPARE(fnReadINI("updates", "ricalcolo1", "", config().sIniFile), QStringLiteral("1"));
        // Without the write right the question is not asked.
        fnWriteINI("updates", "ricalcolo1", "0", config().sIniFile);
        // The flag is back at "0", so the missing write right is the only thing that can hold the
        // question back.
        session().bScrittura = false;
        t.shop.prompt.shown.clear();
        // Replaces the first window with a new one that goes through the whole start again.
        t.open();
        QVERIFY(t.shop.prompt.shown.isEmpty());
    }
};

// Widgets need a full QApplication, hence this macro and not the one without a GUI.
QTEST_MAIN(TestDocumentWindow)
#include "test_documentwindow.moc"
