// The row dialog: its roles by document type, the searches, the checks of Esegui, the stand-alone
// posting with its log row and price updates, and the rows it hands to its host.
#include "ArticleShop.h"
#include "CatalogueWindows.h"
#include "Clock.h"
#include "KeyboardPaths.h"
#include "RecordFinder.h"
#include "RecordingUrlOpener.h"
#include "RowDialogHost.h"
#include "StatementTrace.h"
#include "WarehouseWindows.h"
#include "frmCaricoScarico.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

namespace {

// Takes the place of the document window and keeps the rows it is handed. Two separate lists let a
// test tell a row that was added from one that was edited.
struct Host : RowDialogHost
{
    std::vector<DocRow> added, edited;
    void fnAddRiga(const DocRow& vRiga) override { added.push_back(vRiga); }
    void fnEditRiga(const DocRow& vRiga) override { edited.push_back(vRiga); }
};

// A stand-in for the bulk operations' window, which reads the stock again when asked.
class FakeOperations : public QWidget, public RecordFinder
{
public:
    void fnCallFindRecord(qint64 lID) override { calls.append(lID); }
    QList<qint64> calls;
};

// A fresh archive with two articles, a fixed date and one dialog. dlg is declared after host, so
// it is destroyed first and its pointer to the host stays valid for as long as the dialog lives.
struct Shop : ArticleShop
{
    // The posting writes today's date into its log row, so the clock is held still for the
    // comparison with 2025-05-20.
    Clock::Fixed clock{QDate(2025, 5, 20)};
    Host host;
    std::unique_ptr<frmCaricoScarico> dlg;

    Shop()
    {
        Shop::run(
            "INSERT INTO tblSconti (IDSconto, sDescrizione, dSconto) VALUES (1, 'Dieci', 10), (2, 'Venti', "
            "20)");
        article(1, "Vite M4", "VIT004", 3);
        article(2, "Dado M4", "DAD004", 10);
        // List 2 of article 1: 100 without VAT, 122 with it.
        Shop::run("UPDATE tblMagazzino SET curPrzIVAEsclusa2E = 10000000, curPrzIVAInclusa2E = 12200000, "
                  "iQtaDisp2 = 7, iQtaImp2 = 2, iQtaOrd2 = 1 WHERE IDArticolo = 1");
    }

    // The role is set before fnInit, which prepares the fields according to it. Document type 0
    // with operation 0 is the stand-alone posting; with a document type, operation 1 adds a row
    // and 2 edits one. The dialog is shown because the focus and visibility checks need it on
    // screen.
    frmCaricoScarico& open(int tipo = 0, int operation = 0)
    {
        dlg = std::make_unique<frmCaricoScarico>();
        dlg->setOperation(operation);
        dlg->setTipoDocumento(tipo);
        dlg->setSourceForm(&host);
        dlg->fnInit();
        dlg->show();
        return *dlg;
    }

    // The warehouse number is part of the column name, which cannot be a bound parameter, while
    // the article key is bound.
    static double disp(qint64 article, int n)
    {
        return scalar(QStringLiteral("SELECT iQtaDisp%1 FROM tblMagazzino WHERE IDArticolo = ?").arg(n),
                      {article})
            .toDouble();
    }
};

// Selects by the exact text the user sees. The activated signal is emitted by hand, because Qt
// sends it for a user's choice and not for setCurrentIndex.
void choose(QComboBox* cmb, const QString& text)
{
    const int i = cmb->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    cmb->setCurrentIndex(i);
    emit cmb->activated(i);
}

// Sends real key presses instead of calling setText, so that length limits, validators and
// textEdited handlers take part as they do for a user. The box is emptied first, otherwise the
// text would be added to what it holds.
void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

} // namespace

class TestCaricoScarico : public QObject
{
    Q_OBJECT

private slots:
    void standAloneRoleOffersBothOperations()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open();
        QCOMPARE(d.windowTitle(), QStringLiteral("Carico/Scarico Magazzino"));
        QCOMPARE(d.cmbOperazione->currentText(), QStringLiteral("Scarico"));
        QVERIFY(d.cmbOperazione->isEnabled());
        QVERIFY(d.chkAggPrezzi->isEnabled());
        QVERIFY(!d.chkAggPrezzi->isChecked());
        QVERIFY(!d.lblUpdated->isVisible());
        // A code of 0 stands for no article chosen. Esegui refuses it, and a search without a
        // match goes back to it.
        QCOMPARE(d.txtCodice->text(), QStringLiteral("0"));
        QCOMPARE(d.txtBarCode->maxLength(), 13);
        QCOMPARE(d.txtBarCode->property("Tag").toString(), QStringLiteral("Integer"));
        QCOMPARE(d.txtQta->maxLength(), 6);
        // The list reads every article, by internal code.
        QCOMPARE(d.articles().count(), 2);
        d.articles().moveFirst();
        QCOMPARE(d.articles().currentKey(), 2); // DAD004 before VIT004
    }

    void rolesByDocumentType_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("price");
        // List 2 is chosen in all three rows, but the supplier order must ignore it and show the
        // purchase price of 8. The sales documents take the 100 of list 2.
        QTest::newRow("supplier order buys at the purchase price") << 7 << "Carico"
                                                                   << "8";
        QTest::newRow("delivery note sells at list 2") << 8 << "Scarico"
                                                       << "100";
        QTest::newRow("invoice sells at list 2") << 1 << "Scarico"
                                                 << "100";
    }
    void rolesByDocumentType()
    {
        QFETCH(int, tipo);
        Shop shop;
        frmCaricoScarico& d = shop.open(tipo, 1);
        QTEST(d.cmbOperazione->currentText(), "operation");
        QVERIFY(!d.cmbOperazione->isEnabled());
        QVERIFY(!d.chkAggPrezzi->isEnabled());
        // The list is chosen before the article, so the price is already taken from list 2 when
        // the article is shown.
        choose(d.cmbListino, "2");
        d.fnCallFindRecord("IDArticolo", 1, true);
        QTEST(d.txtPrzIVAEsclusaE->text(), "price");
    }

    void pricesTheRowAsTheUserChooses()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open(8, 1);
        choose(d.cmbListino, "2");
        d.fnCallFindRecord("IDArticolo", 1, true);
        QCOMPARE(d.cmbAliquotaIVA->currentText(), QStringLiteral("22"));
        QCOMPARE(d.txtQta->text(), QStringLiteral("1")); // an empty quantity becomes 1 when priced
        // The discount makes the unit price 90, and 22 % VAT makes it 109,80. Half a piece is then
        // 54,90, the total expected below.
        choose(d.cmbSconto, "10");
        // A quantity is typed as it is, "0,5" too, and priced as it goes.
        typeInto(d.txtQta, "0,5");
        QCOMPARE(d.txtQta->text(), QStringLiteral("0,5"));
        QCOMPARE(d.txtTotEuro->text(), QStringLiteral("54,9"));
        // A fourth decimal does not go in: the row is priced on the quantity it stores.
        typeInto(d.txtQta, "1,1255");
        QCOMPARE(d.txtQta->text(), QStringLiteral("1,125"));
        QCOMPARE(d.txtTotEuro->text(), QStringLiteral("123,52"));
        typeInto(d.txtQta, "3");
        QCOMPARE(d.txtPrzUnitarioE->text(), QStringLiteral("90"));
        QCOMPARE(d.txtPrzIVAInclusaE->text(), QStringLiteral("109,8"));
        QCOMPARE(d.txtTotEuro->text(), QStringLiteral("329,4"));
        // The warehouse's figures and its situation.
        choose(d.cmbMagazzino, "2");
        QCOMPARE(d.txtQtaDisp->text(), QStringLiteral("7"));
        // The situation is available plus ordered less committed: 7 + 1 - 2 = 6 in warehouse 2.
        QCOMPARE(d.txtSitMag->text(), QStringLiteral("6"));
    }

    void addHandsTheRowOverAndStaysOpen()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open(8, 1);
        choose(d.cmbListino, "2");
        d.fnCallFindRecord("IDArticolo", 1, true);
        choose(d.cmbSconto, "10");
        typeInto(d.txtQta, "3");
        d.cmdEsegui->click();
        QCOMPARE(shop.host.added.size(), size_t(1));
        const DocRow& row = shop.host.added[0];
        QCOMPARE(row.IDArticolo, 1);
        QCOMPARE(row.sCodInterno, QStringLiteral("VIT004"));
        QCOMPARE(row.sBarCode, QStringLiteral("8001000000001"));
        QCOMPARE(row.iListino, 2);
        // element() reads the row by field number: 8 is the list price, 14 the unit price after
        // the discount, 11 that price with VAT, 15 the quantity and 17 the total. So 100 becomes
        // 90, then 109,8, and three pieces make 329,4.
        QCOMPARE(row.element(8).toString(), QStringLiteral("100"));
        QCOMPARE(row.IDSconto, 1);
        QCOMPARE(row.dSconto, std::optional(Decimal::fromInt(10))); // the percentage it was priced with
        QCOMPARE(row.IDAliquota, 1);
        QCOMPARE(row.IDUnitaDiMisura, 1);
        QCOMPARE(row.element(14).toString(), QStringLiteral("90"));
        QCOMPARE(row.element(11).toString(), QStringLiteral("109,8"));
        QCOMPARE(row.element(15).toString(), QStringLiteral("3"));
        QCOMPARE(row.element(17).toString(), QStringLiteral("329,4"));
        QVERIFY(d.isVisible());
        QCOMPARE(d.lblUpdated->text(), QStringLiteral("[ ESEGUITO ]"));
        QCOMPARE(d.txtCodice->text(), QStringLiteral("0"));
        // With the article cleared and the focus in the bar code, the next article can be scanned
        // at once.
        QCOMPARE(d.focusWidget(), d.txtBarCode);
        // The quantity and the combos stay for the next article.
        QCOMPARE(d.txtQta->text(), QStringLiteral("3"));
        // The message blinks on a timer, so the check keeps the event loop running until it stops,
        // for at most five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!d.blinking(), 5000);
        QVERIFY(!d.lblUpdated->isVisible());
        QCOMPARE(shop.count("SELECT COUNT(*) FROM tblMovMagazzino"), 0); // a row editor writes nothing
    }

    // From the quantity Tab goes to the unit and then to Esegui in every role, and from Esegui back to
    // the top: the keyboard path of a row never ends on Chiudi, which drops the row. The operation,
    // where the role lets it change, is visited before the article's figures.
    void tabFromTheQuantityEndsOnEsegui_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("operation");
        QTest::newRow("stand-alone posting") << 0 << 0;
        QTest::newRow("new document row") << 8 << 1;
        QTest::newRow("edited document row") << 8 << 2;
        QTest::newRow("supplier order row") << 7 << 1;
    }
    void tabFromTheQuantityEndsOnEsegui()
    {
        QFETCH(int, tipo);
        QFETCH(int, operation);
        Shop shop;
        frmCaricoScarico& d = shop.open(tipo, operation);
        // An article is chosen first so that Esegui, at the end of the path, has something to post
        // or hand over.
        d.fnCallFindRecord("IDArticolo", 1, true);
        const QStringList chain = tabChain(d.txtQta);
        QCOMPARE(chain.mid(0, 3), QStringList({"cmbUnitaDiMisura", "cmdEsegui", "txtCodice"}));
        // The chain starts at the quantity and runs round the whole dialog, so the part from
        // txtDescrizione on covers the fields that come before the quantity. The operation is
        // disabled for document rows and Tab then skips it.
        const QStringList before = chain.mid(chain.indexOf("txtDescrizione"));
        QCOMPARE(before.contains("cmbOperazione"), tipo == 0);
        if (tipo == 0) QVERIFY(before.indexOf("cmbOperazione") < before.indexOf("cmbMagazzino"));

        // The quantity, two Tabs and the space bar on the button.
        typeInto(d.txtQta, "2");
        QTest::keyClick(d.txtQta, Qt::Key_Tab);
        // The second Tab goes to whichever widget has the focus, not to a named one, so the test
        // follows the path the user really takes.
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        QCOMPARE(d.focusWidget(), d.cmdEsegui);
        QTest::keyClick(d.focusWidget(), Qt::Key_Space);
        // A document row arrives in either added or edited, depending on the operation, so the sum
        // is 1 for both. The stand-alone posting hands nothing to the host.
        QCOMPARE(shop.host.added.size() + shop.host.edited.size(), size_t(tipo == 0 ? 0 : 1));
        if (tipo == 0) QCOMPARE(Shop::disp(1, 1), 1.0); // 3 less the 2 unloaded
    }

    // Enter on a focused button presses it, in every role: Esegui posts or hands the row over, "?" opens
    // the help, Chiudi closes. Enter in the quantity still does nothing.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("operation");
        QTest::newRow("stand-alone posting") << 0 << 0;
        QTest::newRow("new document row") << 8 << 1;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, tipo);
        QFETCH(int, operation);
        Shop shop;
        // It receives the address that the help button would open, so the test can read the page
        // name without starting a browser.
        RecordingUrlOpener desktop;
        frmCaricoScarico& d = shop.open(tipo, operation);
        // Focus changes take effect in the active window, so the dialog is made active before the
        // focus is moved.
        QApplication::setActiveWindow(&d);
        d.fnCallFindRecord("IDArticolo", 1, true);
        typeInto(d.txtQta, "2");
        // In a QDialog, Enter in a line edit would normally press the default button. Unchanged
        // stock and an empty host show that the key did not reach Esegui.
        QTest::keyClick(d.txtQta, Qt::Key_Return);
        QCOMPARE(shop.host.added.size(), size_t(0));
        QCOMPARE(Shop::disp(1, 1), 3.0);

        d.cmdEsegui->setFocus();
        QTest::keyClick(d.cmdEsegui, Qt::Key_Return);
        QCOMPARE(shop.host.added.size(), size_t(tipo == 0 ? 0 : 1));
        // The stand-alone posting takes 2 of the 3 pieces from stock. The document row leaves the
        // stock at 3, as the dialog then only hands the row to its host.
        QCOMPARE(Shop::disp(1, 1), tipo == 0 ? 1.0 : 3.0);

        d.cmdAiuto->setFocus();
        // The keypad's Enter is a key code of its own, Key_Enter, so it is tried here next to the
        // Key_Return used for the other buttons.
        QTest::keyClick(d.cmdAiuto, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(desktop.opened[0].fileName(), QStringLiteral("carico_scarico.html"));

        QVERIFY(d.isVisible());
        d.cmdChiudi->setFocus();
        QTest::keyClick(d.cmdChiudi, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        // The count is the same as after Esegui, so closing did not hand the row over a second
        // time.
        QCOMPARE(shop.host.added.size(), size_t(tipo == 0 ? 0 : 1));
    }

    // The page chosen in the list takes the focus: the article list, or the first field of a row.
    void pagesTakeTheFocus()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open(8, 1);
        QApplication::setActiveWindow(&d);
        d.txtDescrizione->setFocus();
        choose(d.cmbScheda, QStringLiteral("Lista"));
        QCOMPARE(d.focusWidget(), d.grdMain);
        choose(d.cmbScheda, QStringLiteral("Anagrafica"));
        // cmbOperazione is disabled for a document row and cannot take the focus, so the first
        // usable field is the warehouse.
        QCOMPARE(d.focusWidget(), d.cmbMagazzino); // the operation is the document type's
    }

    // A click into a filled price box selects the price, so that the one typed replaces it.
    void aClickedPriceIsReplaced()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open(8, 1);
        choose(d.cmbListino, "2");
        d.fnCallFindRecord("IDArticolo", 1, true);
        QApplication::setActiveWindow(&d);
        QCOMPARE(d.txtPrzIVAEsclusaE->text(), QStringLiteral("100"));
        // The click lands four pixels from the left edge, where it would normally just place the
        // cursor. Without the selection the typed text would be inserted next to the old 100
        // instead of replacing it.
        QTest::mouseClick(d.txtPrzIVAEsclusaE, Qt::LeftButton, {},
                          QPoint(4, d.txtPrzIVAEsclusaE->height() / 2));
        QTest::keyClicks(d.txtPrzIVAEsclusaE, QStringLiteral("4,50"));
        QCOMPARE(d.txtPrzIVAEsclusaE->text(), QStringLiteral("4,50"));
        QCOMPARE(d.txtTotEuro->text(), QStringLiteral("5,49")); // 4,50 and 22 %, one piece
    }

    void editReturnsTheRowWithItsKeyAndCloses()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open(1, 2);
        // The row differs from the article's card in description, price and VAT, so values taken
        // again from the card would show in the checks below.
        DocRow row;
        row.sItemKey = QStringLiteral("ART01000000010000000103");
        row.IDArticolo = 1;
        row.sCodInterno = QStringLiteral("VIT004");
        row.sDescrizione = QStringLiteral("Vite M4 zincata");
        row.iMagazzino = 2;
        row.iListino = 1;
        row.curPrzIVAEsclusaE = *Decimal::parse(QStringLiteral("50"));
        row.IDAliquota = 2;
        row.IDSconto = 2;
        row.dSconto = Decimal::fromInt(15); // priced when the discount was 15 %
        row.iQuantita = Decimal::fromInt(4);
        // fnLetRiga hands the row to the dialog and fnShowRiga then puts it into the fields, so
        // the two are called in this order.
        d.fnLetRiga(row);
        d.fnShowRiga();
        // The row's own price survives the list's selection; the rest is worked out again.
        QCOMPARE(d.txtPrzIVAEsclusaE->text(), QStringLiteral("50"));
        QCOMPARE(d.txtDescrizione->text(), QStringLiteral("Vite M4 zincata"));
        // The price of 50 less today's 20 % is 40, with the 10 % of VAT key 2 it is 44, and four
        // pieces make 176. The 15 % stored in the row would have given 42,50.
        QCOMPARE(d.txtPrzUnitarioE->text(), QStringLiteral("40"));
        QCOMPARE(d.txtPrzIVAInclusaE->text(), QStringLiteral("44"));
        QCOMPARE(d.txtTotEuro->text(), QStringLiteral("176"));
        QCOMPARE(d.txtQtaDisp->text(), QStringLiteral("7"));
        d.cmdEsegui->click();
        QCOMPARE(shop.host.edited.size(), size_t(1));
        QVERIFY(shop.host.added.empty());
        // The key has to come back unchanged, as it is what ties the edited row to the one in the
        // document.
        QCOMPARE(shop.host.edited[0].sItemKey, row.sItemKey);
        QCOMPARE(shop.host.edited[0].element(11).toString(), QStringLiteral("44"));
        // Priced again from the discount table, it keeps the percentage of today.
        QCOMPARE(shop.host.edited[0].dSconto, std::optional(Decimal::fromInt(20)));
        QVERIFY(!d.isVisible());
        // Closing sets the role back to 0 and 0, the values of the stand-alone posting.
        QCOMPARE(d.Operation(), 0);
        QCOMPARE(d.TipoDocumento(), 0);
    }

    void aRowOfADeletedArticleShowsItsOwnValues()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open(1, 2);
        DocRow row;
        // The archive holds articles 1 and 2 only, so the lookup for 99 finds nothing and the
        // fields must be filled from the row itself.
        row.IDArticolo = 99;
        row.sCodInterno = QStringLiteral("OLD001");
        row.sDescrizione = QStringLiteral("Articolo tolto");
        row.curPrzIVAEsclusaE = Decimal::fromInt(20);
        row.IDAliquota = 1;
        row.iQuantita = Decimal::fromInt(2);
        d.fnLetRiga(row);
        d.fnShowRiga();
        QVERIFY(shop.prompt.shown.isEmpty()); // no error box
        QCOMPARE(d.txtCodice->text(), QStringLiteral("99"));
        QCOMPARE(d.txtCodInterno->text(), QStringLiteral("OLD001"));
        QCOMPARE(d.txtDescrizione->text(), QStringLiteral("Articolo tolto"));
        QCOMPARE(d.txtPrzIVAEsclusaE->text(), QStringLiteral("20"));
        // The prices are still worked out: 20 with 22 % VAT is 24,40, and two pieces make 48,80.
        // Only the stock figures, which would come from the card, fall back to 0.
        QCOMPARE(d.txtPrzIVAInclusaE->text(), QStringLiteral("24,4"));
        QCOMPARE(d.txtTotEuro->text(), QStringLiteral("48,8"));
        for (QLineEdit* b : {d.txtQtaDisp, d.txtQtaImp, d.txtQtaOrd, d.txtSitMag})
            QCOMPARE(b->text(), QStringLiteral("0"));
        QCOMPARE(d.articles().count(), 3 - 1); // every article listed again
        // The row can still be handed back, with its old article key, so a document keeps its row
        // after the article has gone.
        d.cmdEsegui->click();
        QCOMPARE(shop.host.edited.size(), size_t(1));
        QCOMPARE(shop.host.edited[0].IDArticolo, 99);
    }

    void barCodeFindsTheWholeCodeBeforeAPrefix()
    {
        Shop shop;
        // Both codes begin with 123. A search by prefix alone would have two candidates for the
        // first scan and could pick article 2.
        Shop::run("UPDATE tblMagazzino SET sBarCode = '1234' WHERE IDArticolo = 2");
        Shop::run("UPDATE tblMagazzino SET sBarCode = '123' WHERE IDArticolo = 1");
        frmCaricoScarico& d = shop.open();
        typeInto(d.txtBarCode, "123");
        QTest::keyClick(d.txtBarCode, Qt::Key_Return);
        QCOMPARE(d.txtCodice->text(), QStringLiteral("1"));
        QCOMPARE(d.txtBarCode->text(), QStringLiteral("123"));
        QCOMPARE(d.focusWidget(), d.txtQta);

        // The search for 123 must not narrow this one: article 2 has to be found although article
        // 1 is the one shown.
        typeInto(d.txtBarCode, "1234");
        QTest::keyClick(d.txtBarCode, Qt::Key_Enter);
        QCOMPARE(d.txtCodice->text(), QStringLiteral("2"));

        // A prefix only when no code is whole: the lowest matching code.
        typeInto(d.txtBarCode, "12");
        QTest::keyClick(d.txtBarCode, Qt::Key_Return);
        QCOMPARE(d.txtCodice->text(), QStringLiteral("1"));

        // Without a match the code goes back to 0 and the list holds both articles again, so a
        // failed scan does not leave an empty list behind.
        typeInto(d.txtBarCode, "9");
        QTest::keyClick(d.txtBarCode, Qt::Key_Return);
        QCOMPARE(d.txtCodice->text(), QStringLiteral("0"));
        QCOMPARE(d.articles().count(), 2);
    }

    void searchesByCodeAndDescription()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open();
        // The lower-case text must find VIT004, as the search ignores case. Shift with Enter
        // starts it, and so does the button beside the field.
        typeInto(d.txtCodInterno, "vit");
        QTest::keyClick(d.txtCodInterno, Qt::Key_Return); // a plain Enter is no search here
        QCOMPARE(d.txtCodice->text(), QStringLiteral("0"));
        QTest::keyClick(d.txtCodInterno, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(d.txtCodice->text(), QStringLiteral("1"));
        typeInto(d.txtDescrizione, "dado");
        d.imgEXEDescrizione->defaultAction()->trigger();
        QCOMPARE(d.txtCodice->text(), QStringLiteral("2"));
        typeInto(d.txtCodice, "1");
        QTest::keyClick(d.txtCodice, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(d.txtDescrizione->text(), QStringLiteral("Vite M4"));
        // A typed wildcard is a plain character.
        typeInto(d.txtDescrizione, "%");
        d.imgEXEDescrizione->defaultAction()->trigger();
        QCOMPARE(d.txtCodice->text(), QStringLiteral("0"));
        // Picking a row of the list shows its article and goes back to the fields.
        choose(d.cmbScheda, "Lista");
        QCOMPARE(d.pages->currentWidget(), d.grdMain);
        // The list is sorted by internal code, DAD004 before VIT004, so the second row is article
        // 1. Setting the current index does not activate a row, hence the signal emitted below.
        d.grdMain->setCurrentIndex(d.grdMain->model()->index(1, 0));
        emit d.grdMain->activated(d.grdMain->currentIndex());
        QCOMPARE(d.txtCodice->text(), QStringLiteral("1"));
        QCOMPARE(d.pages->currentWidget(), d.picCampi);
    }

    // On a large table, opening the dialog reads no count of the whole article table: its list is on the
    // page behind the fields; shown, the list counts its rows.
    void openingCountsNoRows()
    {
        Shop shop;
        // More articles than one page of the list holds, so that no page tells their number.
        for (int k = 3; k <= 80; ++k)
            Shop::article(k, QStringLiteral("Chiodo %1").arg(k), QStringLiteral("CHI%1").arg(k), 4);
        // The threshold is lowered to 2 so that 80 articles already count as a large table.
        DataSource::setKeysetThreshold(2);
        // The trace starts before the dialog is built, so it also covers what the constructor and
        // fnInit read.
        StatementTrace trace(Archive::archive());
        frmCaricoScarico& dlg = shop.open();
        // The counts are taken here, while the fields are in front. Showing the list afterwards
        // runs a count of its own, which must not be mixed with these.
        const QStringList counted = trace.wholeCounts(QStringLiteral("tblArticoli"));
        dlg.pages->setCurrentWidget(dlg.grdMain);
        const int shown = dlg.grdMain->model()->rowCount();
        // The threshold is shared by all data sources, so it is put back before the checks. A
        // failing check leaves the function at once and would carry the value 2 into the tests
        // that follow.
        DataSource::setKeysetThreshold(5000);
        QVERIFY2(counted.isEmpty(), qPrintable(counted.join(QLatin1Char('\n'))));
        QCOMPARE(shown, 80);
        QCOMPARE(trace.wholeCounts(QStringLiteral("tblArticoli")).size(), 1);
    }

    void eseguiRefusals()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open();
        d.cmdEsegui->click();
        QCOMPARE(shop.prompt.shown.size(), 1);
        // The title names the field that is missing. The list of boxes is emptied after each
        // refusal, so that a size of 1 refers to the latest click.
        QVERIFY2(shop.prompt.shown[0].title.contains(QStringLiteral("[Codice]")),
                 qPrintable(shop.prompt.shown[0].title));
        QCOMPARE(shop.prompt.shown[0].text, QStringLiteral("Uno o più campi obbligatori sono stati omessi!"));
        shop.prompt.shown.clear();

        d.fnCallFindRecord("IDArticolo", 2, true);
        // The article is now valid, so the refusal can only come from the quantity. Zero counts as
        // not filled in.
        d.txtQta->setText(QStringLiteral("0"));
        d.cmdEsegui->click();
        QCOMPARE(shop.prompt.shown.size(), 1);
        QVERIFY(shop.prompt.shown[0].title.contains(QStringLiteral("[Quantità]")));
        shop.prompt.shown.clear();

        // Article and quantity are both valid by now, which leaves the missing write right as the
        // reason for the refusal. The stock of 10 and the empty log confirm that none of the three
        // clicks wrote anything.
        session().bScrittura = false;
        d.txtQta->setText(QStringLiteral("2"));
        d.cmdEsegui->click();
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown[0].text,
                 QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!"));
        QCOMPARE(Shop::disp(2, 1), 10.0);
        QCOMPARE(shop.count("SELECT COUNT(*) FROM tblMovMagazzino"), 0);
    }

    void unloadMoreThanAvailableStopsAtZero()
    {
        Shop shop;
        frmCaricoScarico& d = shop.open();
        d.fnCallFindRecord("IDArticolo", 1, true);
        typeInto(d.txtQta, "5");
        d.cmdEsegui->click();
        QVERIFY(shop.prompt.shown.isEmpty());
        // Taking 5 from 3 gives 0, not -2. The log row still records the 5 pieces asked for, so
        // log and stock differ by the 2 that were not there.
        QCOMPARE(Shop::disp(1, 1), 0.0);
        QSqlQuery log =
            sqlExec(Archive::archive(), "SELECT IDArticolo, dtData, iQtaIn, iQtaOut, sDescrizione "
                                        "FROM tblMovMagazzino");
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toLongLong(), 1);
        QCOMPARE(log.value(1).toString(), QStringLiteral("2025-05-20 00:00:00"));
        // An unload has no incoming quantity; both NULL and 0 are accepted for it.
        QVERIFY(log.value(2).isNull() || log.value(2).toDouble() == 0.0);
        QCOMPARE(log.value(3).toDouble(), 5.0);
        QCOMPARE(log.value(4).toString(), QStringLiteral("Scarico Manuale"));
        // One posting must leave exactly one log row.
        QVERIFY(!log.next());
        QCOMPARE(d.lblUpdated->text(), QStringLiteral("[ ESEGUITO ]"));
        // Esegui again without an article is refused.
        d.cmdEsegui->click();
        QCOMPARE(shop.prompt.shown.size(), 1);
        QVERIFY2(shop.prompt.shown[0].title.contains(QStringLiteral("[Codice]")),
                 qPrintable(shop.prompt.shown[0].title));
    }

    void loadIntoWarehouseTwoRefreshesTheStockWindows()
    {
        Shop shop;
        registerCatalogueWindows();
        registerWindow(QStringLiteral("frmOperazioniMagazzino"), [] { return new FakeOperations; });
        // FakeOperations has no Q_OBJECT macro, so qobject_cast cannot be used on it. The
        // static_cast relies on the registration just above, which creates this very type.
        auto* operations = static_cast<FakeOperations*>(fnLoadForm(QStringLiteral("frmOperazioniMagazzino")));
        QVERIFY(fnOpenForm(QStringLiteral("frmArticoli")));
        auto* articles = qobject_cast<frmArticoli*>(fnFindForm(QStringLiteral("frmArticoli")));
        QVERIFY(articles);
        // The article window loads its card while warehouse 2 still holds 7 pieces. Without a
        // refresh after the posting it would keep that 7.
        articles->fnCallFindRecord(1);

        frmCaricoScarico& d = shop.open();
        d.fnCallFindRecord("IDArticolo", 1, true);
        choose(d.cmbOperazione, "Carico");
        choose(d.cmbMagazzino, "2");
        typeInto(d.txtQta, "4");
        d.cmdEsegui->click();
        // The 4 pieces are added to the 7 of warehouse 2, and warehouse 1 keeps its 3.
        QCOMPARE(Shop::disp(1, 2), 11.0);
        QCOMPARE(Shop::disp(1, 1), 3.0);
        QCOMPARE(shop.scalar("SELECT iQtaIn FROM tblMovMagazzino").toDouble(), 4.0);
        QCOMPARE(shop.scalar("SELECT sDescrizione FROM tblMovMagazzino").toString(),
                 QStringLiteral("Carico Manuale"));
        // The operations window is called exactly once, with 0, which asks for a fresh read and
        // names no article.
        QCOMPARE(operations->calls, QList<qint64>{0});
        // The article window reads its card again: a save there no longer finds it changed.
        QCOMPARE(articles->data().card().value("iQtaDisp2").toDouble(), 11.0);
        fnUnloadForm(operations);
    }

    void priceUpdates_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("field2");
        QTest::addColumn<qint64>("raw2");
        // Scarico on list 2 with 10 % off: the list price before the discount and the discounted price
        // with VAT; Carico: the unit price after the discount into the purchase price.
        QTest::newRow("Scarico") << "Scarico"
                                 << "curPrzIVAEsclusa2E" << qint64(10000000) << "curPrzIVAInclusa2E"
                                 << qint64(10980000);
        // The unit price of 90 becomes the purchase price, 9000000. The second field shows that a
        // load leaves list 2 alone, still at 122.
        QTest::newRow("Carico") << "Carico"
                                << "curPrzAcquistoE" << qint64(9000000) << "curPrzIVAInclusa2E"
                                << qint64(12200000);
    }
    void priceUpdates()
    {
        QFETCH(QString, operation);
        QFETCH(QString, field);
        QFETCH(QString, field2);
        Shop shop;
        frmCaricoScarico& d = shop.open();
        d.fnCallFindRecord("IDArticolo", 1, true);
        choose(d.cmbOperazione, operation);
        choose(d.cmbListino, "2");
        // The price is typed after the operation and the list have been chosen, so both data rows
        // start from 100 whatever price those choices brought up.
        typeInto(d.txtPrzIVAEsclusaE, "100");
        choose(d.cmbSconto, "10");
        typeInto(d.txtQta, "1");
        d.chkAggPrezzi->setChecked(true);
        d.cmdEsegui->click();
        QVERIFY(shop.prompt.shown.isEmpty());
        QTEST(shop.scalar(QStringLiteral("SELECT %1 FROM tblMagazzino WHERE IDArticolo = 1").arg(field))
                  .toLongLong(),
              "raw");
        QTEST(shop.scalar(QStringLiteral("SELECT %1 FROM tblMagazzino WHERE IDArticolo = 1").arg(field2))
                  .toLongLong(),
              "raw2");
        // The markups are not touched.
        QCOMPARE(shop.scalar("SELECT dRicListino1 FROM tblMagazzino WHERE IDArticolo = 1").toDouble(), 30.0);
    }

    void aFailingPostingWritesNothing_data()
    {
        QTest::addColumn<bool>("withoutCard");
        // The first case fails when the log row is inserted, the second because there is no card
        // to change. Neither may leave half a posting behind.
        QTest::newRow("log refused") << false;
        QTest::newRow("article without a card") << true;
    }
    void aFailingPostingWritesNothing()
    {
        QFETCH(bool, withoutCard);
        Shop shop;
        if (withoutCard)
            Shop::run("DELETE FROM tblMagazzino WHERE IDArticolo = 1");
        else
            Shop::run(
                "CREATE TRIGGER refuse BEFORE INSERT ON tblMovMagazzino BEGIN SELECT RAISE(ABORT, 'no'); "
                "END");
        frmCaricoScarico& d = shop.open();
        d.fnCallFindRecord("IDArticolo", 1, true);
        QVERIFY(shop.prompt.shown.isEmpty()); // an article without a card shows zeros
        QCOMPARE(d.txtQtaDisp->text(), withoutCard ? QStringLiteral("0") : QStringLiteral("3"));
        choose(d.cmbOperazione, "Carico");
        typeInto(d.txtQta, "2");
        // Price updating is switched on so that the rollback has to cover the purchase price as
        // well as the stock.
        d.chkAggPrezzi->setChecked(true);
        d.cmdEsegui->click();
        QCOMPARE(shop.prompt.shown.size(), 1);
        QVERIFY(shop.prompt.shown[0].text.startsWith(
            QStringLiteral("L'operazione richiesta non è stata effettuata!")));
        QVERIFY(d.lblUpdated->text() != QStringLiteral("[ ESEGUITO ]"));
        QCOMPARE(shop.count("SELECT COUNT(*) FROM tblMovMagazzino"), 0);
        // Without a card there is no stock or price to compare. With one, the stock is still 3
        // rather than 5, and the purchase price is still 8, stored as 800000.
        if (!withoutCard) {
            QCOMPARE(Shop::disp(1, 1), 3.0);
            QCOMPARE(
                shop.scalar("SELECT curPrzAcquistoE FROM tblMagazzino WHERE IDArticolo = 1").toLongLong(),
                800000);
        }
        // The article stays chosen, to try again.
        QCOMPARE(d.txtCodice->text(), QStringLiteral("1"));
    }

    void fromTheMenu()
    {
        Shop shop;
        registerWarehouseWindows();
        // fnOpenForm with fmModal returns only when the dialog has closed, so the steps are queued
        // beforehand and run while it is open. The last of them closes it; otherwise the call
        // would not return.
        shop.prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([](QDialog* dlg) {
            auto* d = qobject_cast<frmCaricoScarico*>(dlg);
            QVERIFY(d);
            // This is the bar code of article 2, which starts with 10 pieces. Unloading 2 leaves
            // the 8 checked below.
            typeInto(d->txtBarCode, "8001000000002");
            QTest::keyClick(d->txtBarCode, Qt::Key_Return);
            typeInto(d->txtQta, "2");
            d->cmdEsegui->click();
            d->cmdChiudi->click();
        }));
        QVERIFY(fnOpenForm(QStringLiteral("frmCaricoScarico"), fmModal));
        QCOMPARE(Shop::disp(2, 1), 8.0);
        // After closing, the window must be gone from the loaded forms, so that the menu opens a
        // new one next time.
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmCaricoScarico")));
    }
};

QTEST_MAIN(TestCaricoScarico)
#include "test_caricoscarico.moc"
