// The promotions window on a real archive: its checks in their order, the discount list and the keys it
// keeps, cancel showing the first promotion, the date pickers, the printed list through the real
// renderer, and a delete that takes the promotion off its articles.
#include "CatalogueShop.h"
#include "CatalogueWindows.h"
#include "PrintDatabase.h"
#include "ReportEngine.h"
#include "ShellWindows.h"
#include "WindowManager.h"
#include "frmCalendar.h"
#include "frmPromozioni.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

using B = RecordButton;

namespace {

// Checks that the button is enabled before triggering its action, since a disabled QAction ignores
// trigger() and the test would go on with nothing pressed. On failure the key of the button is
// printed; the check returns from this helper only, while Qt Test still marks the running test as
// failed.
void press(frmPromozioni& w, RecordButton b)
{
    QVERIFY2(w.action(b)->isEnabled(), qPrintable(recordButtonKey(b)));
    w.action(b)->trigger();
}

// Three promotions by description A, B, C (keys 3, 1, 2) and three discounts 5, 10 and 22.
void fillShop()
{
    // The discounts are chosen so that text order and number order differ: as texts they sort 10,
    // 22, 5.
    CatalogueShop::run("INSERT INTO tblSconti (IDSconto, sDescrizione, dSconto) VALUES (1, 'Cinque', 5), "
                       "(2, 'Dieci', 10), (3, 'Ventidue', 22)");
    // The three rows cover the three cases of IDSconto: 2 is in tblSconti, 9 is not, and 0 stands
    // for no discount. The keys do not follow the descriptions, so an order by key and an order by
    // description cannot be mistaken for each other.
    CatalogueShop::run("INSERT INTO tblPromozioni (IDPromozione, sDescrizione, dtDal, dtAl, IDSconto) VALUES "
                       "(3, 'Autunno', '2024-09-01', '2024-11-30', 2), (1, 'Bianco', '2024-01-10', "
                       "'2024-01-31', 9), (2, 'Carnevale', '2024-02-01', '2024-02-13', 0)");
}

// Collects the item texts by index, so the result shows the order of the list as well as its
// content, the empty item included.
QStringList items(const QComboBox* cmb)
{
    QStringList out;
    for (int i = 0; i < cmb->count(); ++i)
        out << cmb->itemText(i);
    return out;
}

} // namespace

// In these tests the CatalogueShop is declared before the window, so it is built first and
// destroyed last, and the archive is there for as long as the window uses it.
class TestPromozioni : public QObject
{
    Q_OBJECT

private slots:
    // Several rows hold two errors at once: the message expected is that of the check that must
    // come first, which is how the order of the checks is tested.
    void checksInTheirOrder_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("title");

        const QString omitted = QStringLiteral("Uno o più campi obbligatori sono stati omessi!");
        const QString format = QStringLiteral("Il campo contiene un formato dati errato!");
        // Two blanks count as an empty description. Both dates are empty too, yet only the
        // description is named, so it is checked before them.
        QTest::newRow("description before the dates") << "  "
                                                      << ""
                                                      << "" << omitted << "Errore! [Descrizione]";
        QTest::newRow("first day empty") << "Estate"
                                         << ""
                                         << "31/08/2024" << omitted << "Errore! [Data dal]";
        // A year of two digits is not taken as a date. The last day is empty here, so the format
        // error on the first day shows that this box is checked completely before the next one is
        // looked at.
        QTest::newRow("first day no date") << "Estate"
                                           << "1/8/24"
                                           << "" << format << "Errore! [Data dal]";
        // One blank counts as an omitted date and not as a badly written one.
        QTest::newRow("last day empty") << "Estate"
                                        << "01/08/2024"
                                        << " " << omitted << "Errore! [Data al]";
        // The text has the right form, but 31 February does not exist, so it counts as a wrong
        // format.
        QTest::newRow("last day no date") << "Estate"
                                          << "01/08/2024"
                                          << "31/02/2024" << format << "Errore! [Data al]";
        // Both dates are good on their own and only their order is wrong, so the title names both
        // boxes.
        QTest::newRow("first day after the last") << "Estate"
                                                  << "02/08/2024"
                                                  << "01/08/2024"
                                                  << "Uno dei due campi contiene un valore non valido!"
                                                  << "Errore! [Data dal - Data al]";
        // Equal first and last days are accepted, and so are a day and month of one digit:
        // 1/8/2024 is the same day as 01/08/2024.
        QTest::newRow("one day") << "Estate"
                                 << "01/08/2024"
                                 << "1/8/2024"
                                 << ""
                                 << "";
        // As texts, 30/12/2024 sorts after 02/01/2025 and would be refused; as dates it comes
        // three days before.
        QTest::newRow("compared as dates, not texts") << "Capodanno"
                                                      << "30/12/2024"
                                                      << "02/01/2025"
                                                      << ""
                                                      << "";
    }

    // Fills the boxes of a new promotion and saves. A row with a message expects a refusal that
    // leaves the window adding and the table empty; a row without one expects a stored promotion.
    void checksInTheirOrder()
    {
        QFETCH(QString, description);
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QString, message);
        QFETCH(QString, title);
        CatalogueShop shop;
        frmPromozioni w;
        w.fnInit();
        press(w, B::Nuovo);
        w.txtDescrizione->setText(description);
        w.txtDataDal->setText(dal);
        w.txtDataAl->setText(al);
        // Only a save that passes the checks asks for confirmation, so the answer is queued for
        // those rows alone. It must be queued before the press, because the question is asked
        // while the action runs.
        if (message.isEmpty()) shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        if (!message.isEmpty()) {
            // One prompt means that the first failed check ends the save: neither a second error
            // nor the confirmation follows.
            QCOMPARE(shop.prompt.shown.size(), 1);
            QCOMPARE(shop.prompt.shown.first().text, message);
            QCOMPARE(shop.prompt.shown.first().title, title);
            // The window is still adding after the refusal, so the user can correct the box and
            // save again.
            QCOMPARE(w.Operation(), 1);
            QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblPromozioni").toInt(), 0);
            return;
        }
        QCOMPARE(w.Operation(), 0);
        // Reads the columns directly from the archive, because the boxes show dates day first
        // while the table holds ISO text: 1/8/2024 must be stored as 2024-08-01.
        QSqlQuery q = sqlExec(Archive::archive(), "SELECT dtDal, dtAl, IDSconto FROM tblPromozioni");
        QVERIFY(q.next());
        QCOMPARE(fnParseDayFirst(dal).toString(Qt::ISODate), q.value(0).toString());
        QCOMPARE(fnParseDayFirst(al).toString(Qt::ISODate), q.value(1).toString());
        QCOMPARE(q.value(2).toInt(), 0); // a new promotion saved without a discount
        // After the save the box shows the date with two digits for day and month, whatever the
        // stored form.
        QCOMPARE(w.txtDataDal->text(), fnParseDayFirst(dal).toString("dd/MM/yyyy"));
    }

    // The list holds the empty item, then the discounts by text; a key it lacks shows no item and is
    // kept; the empty item stores 0.
    void discountList()
    {
        CatalogueShop shop;
        fillShop();
        frmPromozioni w;
        w.fnInit();
        // The order is that of texts, so 5 comes last; sorted as numbers it would follow the empty
        // item.
        QCOMPARE(items(w.cmbSconto), (QStringList{"", "10", "22", "5"}));
        // The window opens on the first promotion by description, which has key 3, not on the
        // lowest key.
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Autunno"));
        QCOMPARE(w.cmbSconto->currentText(), QStringLiteral("10"));
        QVERIFY(!w.cmbSconto->isEnabled());

        w.fnCallFindRecord(1); // discount 9 is no longer in the table
        // No item selected (-1) is different from the empty item (index 0): the first stands for a
        // key the list cannot show, the second for no discount. Mixing them up would turn 9 into 0
        // at the next save.
        QCOMPARE(w.cmbSconto->currentIndex(), -1);
        press(w, B::Modifica);
        QVERIFY(w.cmbSconto->isEnabled());
        // Only the notes are changed, so the save has no reason to touch the discount, and 9 must
        // still be in the row afterwards.
        w.txtNote->setPlainText(QStringLiteral("solo bianco"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(shop.scalar("SELECT IDSconto FROM tblPromozioni WHERE IDPromozione = 1").toInt(), 9);

        w.fnCallFindRecord(3);
        press(w, B::Modifica);
        // Here the user picks the empty item on purpose, and the stored discount goes from 2 to 0.
        w.cmbSconto->setCurrentIndex(0);
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(shop.scalar("SELECT IDSconto FROM tblPromozioni WHERE IDPromozione = 3").toInt(), 0);
    }

    // A confirmed cancel drops the typed text and goes back to the first promotion, not to the one
    // that was being edited.
    void cancelShowsTheFirstPromotion()
    {
        CatalogueShop shop;
        fillShop();
        frmPromozioni w;
        w.fnInit();
        // Starts from the last promotion, since from the first one a return to the first could not
        // be told from staying in place.
        press(w, B::Ultimo);
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Carnevale"));
        press(w, B::Modifica);
        w.txtDescrizione->setText(QStringLiteral("Quaresima"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Annulla);
        QCOMPARE(w.Operation(), 0);
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Autunno"));
        // The row is read by its key, because the window now shows another promotion and can no
        // longer prove that the edit was dropped.
        QCOMPARE(shop.scalar("SELECT sDescrizione FROM tblPromozioni WHERE IDPromozione = 2").toString(),
                 QStringLiteral("Carnevale"));
    }

    // The pickers work only while adding or editing, each on its own box, starting from its date.
    void datePickers()
    {
        CatalogueShop shop;
        registerShellWindows();
        fillShop();
        frmPromozioni w;
        w.fnInit();
        QVERIFY(!w.imgEXEDataDal->isEnabled() && !w.imgEXEDataAl->isEnabled());
        press(w, B::Modifica);
        QVERIFY(w.imgEXEDataDal->isEnabled() && w.imgEXEDataAl->isEnabled());
        // The next month, then OK.
        shop.prompt.dialogs.push_back([](QDialog* d) {
            // This function plays the user in the calendar window: it receives the open dialog,
            // moves it one month on and returns the result that the caller sees as OK.
            auto* calendar = qobject_cast<frmCalendar*>(d);
            calendar->imgRight->click();
            calendar->accept();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(w.imgEXEDataAl, Qt::LeftButton);
        // The promotion ends on 30/11/2024, so one month on gives 30/12/2024. This proves that the
        // calendar started from the date in the box, and the next check that the other box was
        // left alone.
        QCOMPARE(w.txtDataAl->text(), QStringLiteral("30/12/2024"));
        QCOMPARE(w.txtDataDal->text(), QStringLiteral("01/09/2024"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Annulla);
        // Leaving the edit disables the pickers again.
        QVERIFY(!w.imgEXEDataAl->isEnabled());
    }

    // Every promotion in the list's order, with the discount as the list shows it, through the real
    // report engine; the promotion shown before is shown again.
    void printedList()
    {
        CatalogueShop shop;
        fillShop();
        frmPromozioni w;
        w.fnInit();
        // Moves to the second promotion, Bianco, so that the last checks can tell a restored
        // position from a window that simply went back to the first row.
        press(w, B::Successivo);
        shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); }); // the preview
        press(w, B::Stampa);
        // The rows are read from the print database in the order of rowid, which follows the order
        // in which the print wrote them.
        QSqlQuery p =
            sqlExec(fnOpenPrintDatabase(), "SELECT ID, Codice, DataDal, DataAl, Descrizione, Sconto "
                                           "FROM tblPromozioni ORDER BY rowid");
        QStringList printed;
        while (p.next()) {
            QStringList values;
            for (int c = 0; c < 6; ++c)
                values << p.value(c).toString();
            printed << values.join('|');
        }
        // Discount 2 is printed as its text, 10. Key 9, which has no discount row, and key 0 both
        // leave the last column empty, so those lines end with the separator.
        QCOMPARE(printed,
                 (QStringList{"3|3|2024-09-01|2024-11-30|Autunno|10", "1|1|2024-01-10|2024-01-31|Bianco|",
                              "2|2|2024-02-01|2024-02-13|Carnevale|"}));
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Bianco"));
        // Only one dialog was opened, the preview, which used up the one queued reply.
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
        QVERIFY(!llMain().pages().pages.empty());
        const QStringList page = llMain().pages().pages.front().texts();
        // The page shows other forms than the print table: 2024-09-01 becomes 01/09/2024 and the
        // discount 10 becomes 10,00.
        for (const char* e : {"Promozioni", "Autunno", "Carnevale", "01/09/2024", "13/02/2024", "10,00"})
            QVERIFY2(page.contains(QString::fromUtf8(e)), e);
    }

    void deleteTakesThePromotionOffItsArticles()
    {
        CatalogueShop shop;
        fillShop();
        CatalogueShop::run("INSERT INTO tblArticoli (IDArticolo, sDescrizione, IDPromozione) VALUES "
                           "(1, 'Vite', 3), (2, 'Dado', 1), (3, 'Rondella', 3)");
        frmPromozioni w;
        w.fnInit();
        // Makes sure that the promotion about to be deleted is key 3, the one carried by articles
        // 1 and 3.
        QCOMPARE(w.txtCodice->text(), QStringLiteral("3"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Elimina);
        QCOMPARE(shop.prompt.shown.size(), 1); // the question only
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblPromozioni").toInt(), 2);
        // Articles 1 and 3 lose the promotion and get 0, but stay in the table; article 2 carries
        // promotion 1 and must keep it.
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblArticoli WHERE IDPromozione = 0").toInt(), 2);
        QCOMPARE(shop.scalar("SELECT IDPromozione FROM tblArticoli WHERE IDArticolo = 2").toInt(), 1);
    }

    // Opens the window through its registered name, as opposed to building it directly, and looks
    // for its help page in the shop's folder.
    void openedByNameWithItsHelpPage()
    {
        CatalogueShop shop;
        // The registration has to come before fnOpenForm, which finds the window by its name.
        registerCatalogueWindows();
        QVERIFY(fnOpenForm(QStringLiteral("frmPromozioni")));
        auto* w = qobject_cast<frmPromozioni*>(frmCurrentChild());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Promozioni"));
        QFile page(shop.folder.file(QStringLiteral("HELP/promozioni.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(QStringLiteral("<h1>Promozioni</h1>")));
        // Closes the window while the shop still exists, since the shop is destroyed at the end of
        // this function.
        fnCloseAllForms();
    }
};

QTEST_MAIN(TestPromozioni)
#include "test_promozioni.moc"
