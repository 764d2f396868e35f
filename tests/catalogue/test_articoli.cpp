// The article window on a real archive: pages and their shortcuts, a new article priced through the
// cascade, article and card saved as one unit (a lost update refused, an injected failure undone), the
// references of a delete, the label count, and the card and labels through the real renderer.
#include "ArticleShop.h"
#include "CatalogueWindows.h"
#include "DesignerSpy.h"
#include "PrintDatabase.h"
#include "RecordFinder.h"
#include "ReportEngine.h"
#include "ScreenFit.h"
#include "StatementTrace.h"

#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using B = RecordButton;

namespace {

const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");
const QString kChanged = QStringLiteral("Record non trovato in archivio!");

QWidget* currentPage(frmArticoli& w)
{
    return w.picAnagrafica->parentWidget()
               ? qobject_cast<QStackedWidget*>(w.picAnagrafica->parentWidget())->currentWidget()
               : nullptr;
}

// A window that stands for the bulk operations' window: it records the calls it receives.
class OperationsWindow : public QWidget, public RecordFinder
{
public:
    QList<qint64> calls;
    void fnCallFindRecord(qint64 lID) override { calls << lID; }
};

} // namespace

class TestArticoli : public QObject
{
    Q_OBJECT

private slots:
    void emptyCatalogue()
    {
        ArticleShop shop;
        frmArticoli w;
        w.fnInit();
        QCOMPARE(w.windowTitle(), QStringLiteral("Articoli"));
        QVERIFY(w.txtDescrizione->text().isEmpty());
        for (B b : {B::Nuovo, B::Aiuto, B::Chiudi})
            QVERIFY(w.action(b)->isEnabled());
        for (B b : {B::Modifica, B::Elimina, B::Stampa, B::Primo, B::Ultimo, B::EXECodice})
            QVERIFY(!w.action(b)->isEnabled());
        QVERIFY(!w.stock->findBarCode->isEnabled() && !w.imgEXECodInterno->isEnabled());
        QVERIFY(!w.data().card().fieldNames().isEmpty() && w.data().card().count() == 0); // bound, no row
        QVERIFY(!w.data().log().fieldNames().isEmpty() && w.data().log().count() == 0);
        QCOMPARE(shop.pane->tvwMain()->topLevelItemCount(), 27); // the groups alone
    }

    // Five pages, chosen in the list or with Ctrl+Shift and 1 to 5, browsing and editing alike, each
    // taking the focus to its first box.
    void pagesAndTheirShortcuts()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"));
        frmArticoli w;
        w.fnInit();
        QStringList names;
        for (int i = 0; i < w.cmbScheda->count(); ++i)
            names << w.cmbScheda->itemText(i);
        QCOMPARE(names,
                 (QStringList{"Anagrafica", "Lista", "Listini", "Magazzino", "Movimenti di Magazzino"}));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QList<QWidget*> pages{w.picAnagrafica, w.picLista, w.stock->listini, w.stock->magazzino,
                                    w.grdMovimenti->parentWidget()};
        for (bool editing : {false, true}) {
            if (editing) press(w, B::Modifica);
            for (int n = 5; n >= 1; --n) {
                QTest::keyClick(w.focusWidget(), Qt::Key(Qt::Key_0 + n),
                                Qt::ControlModifier | Qt::ShiftModifier);
                QCOMPARE(currentPage(w), pages.at(n - 1));
                QCOMPARE(w.cmbScheda->currentIndex(), n - 1);
                // The focus goes with the page: keys typed next never reach a box of the page before.
                QWidget* focus = w.focusWidget();
                QVERIFY2(focus == pages.at(n - 1) || pages.at(n - 1)->isAncestorOf(focus),
                         qPrintable(focus ? focus->objectName() : QString()));
            }
        }
        // Prices typed on Listini go into the purchase price, a bar code on Magazzino into its box.
        QTest::keyClick(w.focusWidget(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.focusWidget(), w.stock->txtPrzAcquistoE);
        QTest::keyClicks(w.focusWidget(), QStringLiteral("8"));
        QTest::keyClick(w.focusWidget(), Qt::Key_4, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.focusWidget(), w.stock->txtBarCode);
        QTest::keyClicks(w.focusWidget(), QStringLiteral("8001234567890"));
        QCOMPARE(w.stock->txtPrzAcquistoE->text(), QStringLiteral("8"));
        QCOMPARE(w.stock->txtBarCode->text(), QStringLiteral("8001234567890"));
        QVERIFY(w.stock->txtScortaAllarme->text().isEmpty());
        QCOMPARE(w.stock->txtRicListino[0]->text(), QStringLiteral("30"));
        // Chosen in the list, the page takes the focus as well.
        w.cmbScheda->setCurrentIndex(2);
        emit w.cmbScheda->activated(2);
        QCOMPARE(w.focusWidget(), w.stock->txtPrzAcquistoE);
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Annulla);
    }

    // The list is counted when its page shows: opened on the card, and with a letter chosen there, the
    // grid holds no rows; shown, it holds the set's rows with the current article selected; hidden again,
    // none.
    void theListIsCountedWhenShown()
    {
        ArticleShop shop;
        for (int k = 1; k <= 6; ++k)
            ArticleShop::article(k, QStringLiteral("%1 articolo %2").arg(k % 2 ? "Vite" : "Dado").arg(k));
        frmArticoli w;
        w.fnInit();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAbstractItemModel* grid = w.grdMainTable->model();
        QCOMPARE(grid->rowCount(), 0);
        const int letter = w.cmbSelezione->findText(QStringLiteral("V"));
        w.cmbSelezione->setCurrentIndex(letter);
        emit w.cmbSelezione->activated(letter);
        press(w, B::Ultimo);
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Vite articolo 5"));
        QCOMPARE(grid->rowCount(), 0);
        w.selectPage(1);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(w.grdMainTable->currentIndex().row(), 2);
        QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("Vite articolo 1"));
        w.selectPage(0);
        QCOMPARE(grid->rowCount(), 0);
    }

    // On a large table, the moves on the card page read no count of the whole table: nothing shown needs
    // it; the list, once shown, does.
    void movesOnTheCardCountNoRows()
    {
        ArticleShop shop;
        // More articles than one page of the list holds, so that no page tells their number.
        for (int k = 1; k <= 80; ++k)
            ArticleShop::article(k, QStringLiteral("Articolo %1").arg(k, 2, 10, QLatin1Char('0')));
        DataSource::setKeysetThreshold(2);
        StatementTrace trace(Archive::archive());
        frmArticoli w;
        w.fnInit();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList shown;
        for (B b : {B::Ultimo, B::Primo, B::Successivo, B::Ultimo, B::Precedente}) {
            press(w, b);
            shown << w.txtDescrizione->text();
        }
        const QStringList counted = trace.wholeCounts(QStringLiteral("tblArticoli"));
        w.selectPage(1);
        const int rows = w.grdMainTable->model()->rowCount();
        DataSource::setKeysetThreshold(5000);
        QCOMPARE(shown,
                 (QStringList{"Articolo 80", "Articolo 01", "Articolo 02", "Articolo 80", "Articolo 79"}));
        QVERIFY2(counted.isEmpty(), qPrintable(counted.join(QLatin1Char('\n'))));
        QCOMPARE(rows, 80);
        QCOMPARE(trace.wholeCounts(QStringLiteral("tblArticoli")).size(), 1);
    }

    // On a laptop's screen with larger text the bar code shows its 13 digits.
    void barCodeShowsWholeOnALaptop()
    {
        const LargerFont larger(14);
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"));
        QWidget host;
        auto* w = new frmArticoli;
        (new QVBoxLayout(&host))->addWidget(w);
        w->fnInit();
        host.resize(kLaptopWorkArea);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        w->selectPage(3);
        QCOMPARE(w->stock->txtBarCode->text(), QStringLiteral("8001000000001"));
        QVERIFY(showsWholeText(w->stock->txtBarCode));
    }

    // A new article priced on Listini: the cascade while typing, one rounding, the rate taking no part
    // until a price is typed; saved with its card and filed in the tree.
    void newArticleWithPrices()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"));
        frmArticoli w;
        w.fnInit();
        w.selectPage(2);
        press(w, B::Nuovo);
        QCOMPARE(currentPage(w), w.picAnagrafica); // new brings the card forward
        QVERIFY(w.stock->txtPrzAcquistoE->text().isEmpty());
        QVERIFY(!w.grdMovimenti->isEnabled() && !shop.pane->tvwMain()->isEnabled());
        w.txtDescrizione->setText(QStringLiteral("  Bullone M8  "));
        w.cmbAliquotaIVA->setCurrentIndex(fnFindItemIndex(w.cmbAliquotaIVA, 1)); // 22
        w.selectPage(2);
        StockCardPages& s = *w.stock;
        type(s.txtRicListino[0], QStringLiteral("30"));
        type(s.txtPrzAcquistoE, QStringLiteral("8"));
        QCOMPARE(s.txtPrzIVAEsclusaE[0]->text(), QStringLiteral("10,4"));
        QCOMPARE(s.txtPrzIVAInclusaE[0]->text(), QStringLiteral("12,688"));
        QCOMPARE(s.txtPrzIVAInclusaE[1]->text(), QStringLiteral("9,76")); // no markup: the price as bought
        type(s.txtPrzIVAInclusaE[0], QStringLiteral("12,2"));
        QCOMPARE(s.txtPrzIVAEsclusaE[0]->text(), QStringLiteral("10"));
        QCOMPARE(s.txtRicListino[0]->text(), QStringLiteral("25"));
        // Another rate changes no price.
        w.cmbAliquotaIVA->setCurrentIndex(fnFindItemIndex(w.cmbAliquotaIVA, 2));
        QCOMPARE(s.txtPrzIVAInclusaE[0]->text(), QStringLiteral("12,2"));
        // List 3: a computed markup shows whole in its box of three (33,333375 rounded half to even), and
        // typing stops at three.
        type(s.txtPrzIVAEsclusaE[2], QStringLiteral("10,66667"));
        QCOMPARE(s.txtRicListino[2]->text(), QStringLiteral("33,33338"));
        QTest::keyClick(s.txtRicListino[2], Qt::Key_End);
        QTest::keyClick(s.txtRicListino[2], Qt::Key_5);
        QCOMPARE(s.txtRicListino[2]->text(), QStringLiteral("33,33338"));
        type(s.txtRicListino[2], QStringLiteral("1234"));
        QCOMPARE(s.txtRicListino[2]->text(), QStringLiteral("123"));

        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(w.Operation(), 0);
        QCOMPARE(shop.count("SELECT IDArticolo FROM tblArticoli WHERE sDescrizione = 'Bullone M8'"), 2);
        QSqlQuery q = sqlExec(
            Archive::archive(),
            "SELECT IDMagArticolo, curPrzAcquistoE, dRicListino1, curPrzIVAEsclusa1E, "
            "curPrzIVAInclusa1E, curPrzIVAInclusa2E, dRicListino3 FROM tblMagazzino WHERE IDArticolo = 2");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toLongLong(), 800000);
        QCOMPARE(q.value(2).toDouble(), 25.0);
        QCOMPARE(q.value(3).toLongLong(), 1000000);
        QCOMPARE(q.value(4).toLongLong(), 1220000);
        QCOMPARE(q.value(5).toLongLong(), 976000);
        QCOMPARE(q.value(6).toDouble(), 123.0);
        QVERIFY(!q.next()); // one card
        QCOMPARE(shop.groupOf(2), QStringLiteral("B"));
        QVERIFY(shop.pane->tvwMain()->isEnabled());
    }

    // The card is written only if it still holds what was read when editing began.
    void lostUpdate_data()
    {
        QTest::addColumn<bool>("posted");
        QTest::newRow("a posting meanwhile") << true;
        QTest::newRow("no posting") << false;
    }
    void lostUpdate()
    {
        QFETCH(bool, posted);
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"));
        frmArticoli w;
        w.fnInit();
        press(w, B::Modifica);
        w.txtDescrizione->setText(QStringLiteral("Vite autofilettante"));
        type(w.stock->txtPrzAcquistoE, QStringLiteral("9"));
        OtherUser other;
        if (posted) postStock(other, 1, 5);
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(w.Operation(), 0);
        const QString description = ArticleShop::scalar("SELECT sDescrizione FROM tblArticoli").toString();
        const qint64 price = ArticleShop::scalar("SELECT curPrzAcquistoE FROM tblMagazzino").toLongLong();
        if (posted) {
            QCOMPARE(shop.lastMessage(), kChanged);
            QCOMPARE(description, QStringLiteral("Vite"));
            QCOMPARE(price, 800000);
            QCOMPARE(ArticleShop::scalar("SELECT iQtaDisp1 FROM tblMagazzino").toDouble(), 15.0);
            QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblMovMagazzino"), 1);
            QCOMPARE(w.stock->txtQtaDisp[0]->text(), QStringLiteral("15")); // the reload shows the posting
            QCOMPARE(w.data().log().count(), 1);
        } else {
            QCOMPARE(shop.prompt.shown.size(), 1); // the question only
            QCOMPARE(description, QStringLiteral("Vite autofilettante"));
            QCOMPARE(price, 900000);
            QCOMPARE(ArticleShop::scalar("SELECT iQtaDisp1 FROM tblMagazzino").toDouble(), 10.0);
        }
    }

    // The second write fails inside the unit of work: nothing changes, the window stays as it was.
    void injectedFailure_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("save of a new article") << "new"
                                               << "BEFORE INSERT ON tblMagazzino";
        QTest::newRow("save of an edited article") << "edit"
                                                   << "BEFORE UPDATE ON tblMagazzino";
        QTest::newRow("delete") << "delete"
                                << "BEFORE DELETE ON tblMovMagazzino";
    }
    void injectedFailure()
    {
        QFETCH(QString, operation);
        QFETCH(QString, trigger);
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"));
        ArticleShop::run(
            "INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, iQtaIn) VALUES (1, 1, 10)");
        ArticleShop::run("CREATE TRIGGER injected " + trigger +
                         " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END");
        const auto snapshot = [] {
            QStringList rows;
            for (const char* sql : {"SELECT * FROM tblArticoli", "SELECT * FROM tblMagazzino",
                                    "SELECT * FROM tblMovMagazzino"}) {
                QSqlQuery q = sqlExec(Archive::archive(), QString::fromLatin1(sql));
                while (q.next()) {
                    QStringList values;
                    for (int c = 0; c < q.record().count(); ++c)
                        values << q.value(c).toString();
                    rows << values.join('|');
                }
            }
            return rows;
        };
        const QStringList before = snapshot();
        frmArticoli w;
        w.fnInit();
        int state = 0;
        if (operation == "delete") {
            shop.prompt.answers.push_back(vbYes);
            press(w, B::Elimina);
        } else {
            press(w, operation == "new" ? B::Nuovo : B::Modifica);
            state = w.Operation();
            w.txtDescrizione->setText(QStringLiteral("Dado"));
            type(w.stock->txtQtaDisp[1], QStringLiteral("4"));
            shop.prompt.answers.push_back(vbYes);
            press(w, B::Salva);
        }
        QCOMPARE(shop.prompt.shown.last().text, kNotDone + QStringLiteral("\n\nscrittura rifiutata"));
        QCOMPARE(shop.prompt.shown.last().title, QStringLiteral("Articoli"));
        QCOMPARE(snapshot(), before);
        QCOMPARE(w.Operation(), state); // still adding or editing, the typed values kept
        if (state) {
            QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Dado"));
            QCOMPARE(w.stock->txtQtaDisp[1]->text(), QStringLiteral("4"));
            // Once the archive takes the card, the same save goes through.
            ArticleShop::run("DROP TRIGGER injected");
            shop.prompt.answers.push_back(vbYes);
            press(w, B::Salva);
            QCOMPARE(w.Operation(), 0);
            QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblMagazzino WHERE iQtaDisp2 = 4"), 1);
        } else {
            QCOMPARE(shop.groupOf(1), QStringLiteral("V"));
        }
    }

    // A text a number box cannot store stops the save before the question and before any write.
    void textThatCannotBeStored()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"));
        frmArticoli w;
        w.fnInit();
        press(w, B::Modifica);
        w.txtDescrizione->setText(QStringLiteral("Vite lunga"));
        w.stock->txtPrzIVAEsclusaE[1]->setText(QStringLiteral("1,2,3"));
        press(w, B::Salva);
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown.first().text, QStringLiteral("Il campo contiene un formato dati errato!"));
        QCOMPARE(shop.prompt.shown.first().title,
                 QStringLiteral("Errore! [Listino 2 - Prezzo I.V.A. Esclusa]"));
        QCOMPARE(w.Operation(), 2);
        QCOMPARE(ArticleShop::scalar("SELECT sDescrizione FROM tblArticoli").toString(),
                 QStringLiteral("Vite"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Annulla);
    }

    // An article edited without a card gets one; a quantity typed by hand is stored and logs nothing.
    void cardOfAnEditedArticle()
    {
        ArticleShop shop;
        ArticleShop::run("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (4, 'Chiodo')");
        ArticleShop::article(1, QStringLiteral("Vite"));
        frmArticoli w;
        w.fnInit();
        w.fnCallFindRecord(4);
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Chiodo"));
        QVERIFY(w.stock->txtQtaDisp[1]->text().isEmpty());
        press(w, B::Modifica);
        type(w.stock->txtQtaDisp[1], QStringLiteral("50"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(ArticleShop::count(
                     "SELECT COUNT(*) FROM tblMagazzino WHERE IDArticolo = 4 AND iQtaDisp2 = 50 AND "
                     "iQtaDisp1 = 0 AND IDMagArticolo = 2"),
                 1);
        QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblMovMagazzino"), 0);

        // An edit keeps what no box shows (the category of the card).
        w.fnCallFindRecord(1);
        press(w, B::Modifica);
        type(w.stock->txtQtaDisp[1], QStringLiteral("3"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(ArticleShop::count(
                     "SELECT COUNT(*) FROM tblMagazzino WHERE IDArticolo = 1 AND IDCategoria = 7 AND "
                     "iQtaDisp2 = 3 AND iQtaDisp1 = 10"),
                 1);
    }

    // The card's quantities take three decimals, as a document row's: a fourth typed or pasted is refused,
    // so the save stores what the box shows. A quantity shown by the program (a negative stock) stays
    // editable.
    void stockQuantitiesTakeThreeDecimals()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"), {}, -5);
        frmArticoli w;
        w.fnInit();
        w.fnCallFindRecord(1);
        QCOMPARE(w.stock->txtQtaDisp[0]->text(), QStringLiteral("-5"));
        press(w, B::Modifica);
        for (QLineEdit* box : {w.stock->txtScortaMinima, w.stock->txtScortaAllarme, w.stock->txtQtaDisp[1],
                               w.stock->txtQtaImp[2], w.stock->txtQtaOrd[0]}) {
            type(box, QStringLiteral("1,12345"));
            QCOMPARE(box->text(), QStringLiteral("1,123"));
            box->selectAll();
            box->insert(QStringLiteral("2,5555")); // a paste or a drop
            QCOMPARE(box->text(), QStringLiteral("1,123"));
        }
        w.stock->txtQtaDisp[0]->end(false);
        QTest::keyClicks(w.stock->txtQtaDisp[0], QStringLiteral(",25"));
        QCOMPARE(w.stock->txtQtaDisp[0]->text(), QStringLiteral("-5,25"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(ArticleShop::count(
                     "SELECT COUNT(*) FROM tblMagazzino WHERE IDArticolo = 1 AND iScortaMinima = 1.123 AND "
                     "iScortaAllarme = 1.123 AND iQtaDisp2 = 1.123 AND iQtaImp3 = 1.123 AND iQtaOrd1 = 1.123 "
                     "AND iQtaDisp1 = -5.25"),
                 1);
    }

    // An article that a document row names stays; another goes with its card and log, and its node.
    void deleteAndItsReferences()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Ago"));
        ArticleShop::article(2, QStringLiteral("Bullone"));
        ArticleShop::run(
            "INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, iQtaIn) VALUES (1, 1, 3), (2, 2, 1)");
        ArticleShop::run(
            "INSERT INTO tblRighe (IDRiga, IDDocFiscale, IDArticolo, sDescrizione) VALUES (1, 1, 2, "
            "'Bullone')");
        frmArticoli w;
        w.fnInit();
        w.fnCallFindRecord(2);
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Elimina);
        QCOMPARE(shop.prompt.shown.last().text,
                 kNotDone + QStringLiteral("\n\nIl record è utilizzato in: Righe dei Documenti"));
        QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblMagazzino WHERE IDArticolo = 2"), 1);
        QCOMPARE(shop.groupOf(2), QStringLiteral("B"));

        w.fnCallFindRecord(1);
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Elimina);
        QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblArticoli"), 1);
        QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblMagazzino WHERE IDArticolo = 1"), 0);
        QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblMovMagazzino WHERE IDArticolo = 1"), 0);
        QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblMovMagazzino"), 1);
        QVERIFY(shop.groupOf(1).isEmpty());
    }

    // After a save, the bulk operations' window, when loaded, reads its stock again.
    void saveRefreshesTheOperationsWindow()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"));
        OperationsWindow* operations = nullptr;
        registerWindow(QStringLiteral("frmOperazioniMagazzino"), [&operations] {
            operations = new OperationsWindow;
            return operations;
        });
        fnLoadForm(QStringLiteral("frmOperazioniMagazzino"));
        frmArticoli w;
        w.fnInit();
        press(w, B::Modifica);
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(operations->calls, QList<qint64>{0});
        fnUnloadForm(operations);
    }

    void labelCount_data()
    {
        QTest::addColumn<QString>("answer"); // a null text: cancelled
        QTest::addColumn<int>("labels");
        QTest::addColumn<bool>("refused"); // more than 999: the format message
        QTest::newRow("3") << "3" << 3 << false;
        QTest::newRow("2,5 to even") << "2,5" << 2 << false;
        QTest::newRow("3,5 to even") << "3,5" << 4 << false;
        QTest::newRow("leading number") << " 2 etichette" << 2 << false;
        QTest::newRow("0") << "0" << 0 << false;
        QTest::newRow("empty") << "" << 0 << false;
        QTest::newRow("-2") << "-2" << 0 << false;
        QTest::newRow("abc") << "abc" << 0 << false;
        QTest::newRow("cancelled") << QString() << 0 << false;
        QTest::newRow("1000") << "1000" << 0 << true;
        QTest::newRow("a million") << "1000000" << 0 << true;
        QTest::newRow("999,5 to even") << "999,5" << 0 << true;
    }
    // The labels go as many rows, with ID from the key on, to the label project through the renderer;
    // a count above 999 is refused and prints nothing.
    void labelCount()
    {
        QFETCH(QString, answer);
        QFETCH(int, labels);
        QFETCH(bool, refused);
        ArticleShop shop;
        ArticleShop::article(5, QStringLiteral("Vite"));
        frmArticoli w;
        w.fnInit();
        w.show();
        fnPrintAddRow(PrintRow(QStringLiteral("tblArticoli")).set("ID", 99), true); // an earlier print
        shop.prompt.texts.push_back(answer);
        if (labels > 0) {
            shop.prompt.dialogs.push_back([](QDialog* d) { return d->accept(), int(QDialog::Accepted); });
            shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); }); // the preview
        }
        w.selectPage(3);
        QTest::mouseClick(w.stock->imgEXEStampaEtichette, Qt::LeftButton);
        QCOMPARE(shop.prompt.dialogTitles.size(), labels > 0 ? 2 : 0);
        QCOMPARE(shop.prompt.shown.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(shop.prompt.shown.first().text,
                     QStringLiteral("Il campo contiene un formato dati errato!"));
            QVERIFY(shop.prompt.shown.first().title.contains(QStringLiteral("Etichette")));
        }
        QList<qint64> ids;
        QSqlQuery q = sqlExec(fnOpenPrintDatabase(), "SELECT ID FROM tblArticoli ORDER BY rowid");
        while (q.next())
            ids << q.value(0).toLongLong();
        QList<qint64> expected;
        for (int i = 0; i < labels; ++i)
            expected << 5 + i;
        QCOMPARE(ids, labels > 0 ? expected : QList<qint64>{99});
        if (labels > 0) {
            const QStringList page = llMain().pages().pages.front().texts();
            QCOMPARE(page.count(QStringLiteral("Vite")), labels);
            QCOMPARE(page.count(QStringLiteral("€ 12,69")), labels);
        }
    }

    // The card: one row of the article shown, read from its boxes, through the real renderer; Shift,
    // Ctrl or Alt open the designer on either project.
    void printedCardAndDesigner()
    {
        ArticleShop shop;
        ArticleShop::article(3, QStringLiteral("Vite"), QStringLiteral("VT-8"));
        ArticleShop::article(4, QStringLiteral("Zeppa"));
        frmArticoli w;
        w.fnInit();
        w.show();
        shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); }); // the preview
        press(w, B::Stampa);
        QSqlQuery q =
            sqlExec(fnOpenPrintDatabase(),
                    "SELECT ID, Codice, CodiceInterno, Descrizione, Classe, Gruppo, UnitaDiMisura, "
                    "AliquotaIVA, Promozione, Note, BarCode, ScortaMinima, QuantitaDisponibile1, "
                    "PrezzoAcquistoE, RicaricoListino1, PrezzoIVAEsclusa1E, PrezzoIVAInclusa1E FROM "
                    "tblArticoli");
        QVERIFY(q.next());
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values << q.value(c).toString();
        QCOMPARE(values.join('|'), QStringLiteral("3|3|VT-8|Vite|Ferramenta|Viteria|PZ|22|Estate|nota|"
                                                  "8001000000003|2|10|800000|30|1040000|1268800"));
        QVERIFY(!q.next());
        const QStringList page = llMain().pages().pages.front().texts();
        for (const char* e : {"Scheda articolo", "Vite", "VT-8", "Estate", "€ 12,69", "€ 8,00"})
            QVERIFY2(page.contains(QString::fromUtf8(e)), e);

        const DesignerSpy designer;
        QTest::mouseClick(w.button(B::Stampa), Qt::LeftButton, Qt::ShiftModifier);
        w.selectPage(3);
        shop.prompt.texts.push_back(QStringLiteral("2"));
        QTest::mouseClick(w.stock->imgEXEStampaEtichette, Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(designer.files(), (QStringList{"articolie.lst", "articolo.lbl"}));
    }

    void openedByNameWithItsHelpPage()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"));
        registerCatalogueWindows();
        QVERIFY(fnOpenForm(QStringLiteral("frmArticoli")));
        auto* w = qobject_cast<frmArticoli*>(frmCurrentChild());
        QVERIFY(w);
        QCOMPARE(w->txtDescrizione->text(), QStringLiteral("Vite"));
        QCOMPARE(shop.groupOf(1), QStringLiteral("V")); // fnInit filled the tree
        QFile page(shop.folder.file(QStringLiteral("HELP/articoli.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(QStringLiteral("<h1>Articoli</h1>")));
    }
};

QTEST_MAIN(TestArticoli)
#include "test_articoli.moc"
