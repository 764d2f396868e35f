// The till book on a real archive: the period from the first day to today, the sums and the balance, the
// checks in their order, new rows dated today, rows written by documents edited and deleted like any
// other, and the printed period with its header.
#include "Decimal.h"
#include "DocumentShop.h"
#include "ListHelpers.h"
#include "PrintDatabase.h"
#include "ReportEngine.h"
#include "TillShop.h"
#include "frmGestioneCassa.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

using B = RecordButton;

namespace {

// Drives a command the way a user would: the button must be enabled first, and the failure text
// names its key. QVERIFY2 returns from this helper alone, so after a failed check nothing is
// triggered but the calling test still runs on.
void press(frmGestioneCassa& w, RecordButton b)
{
    QVERIFY2(w.action(b)->isEnabled(), qPrintable(recordButtonKey(b)));
    w.action(b)->trigger();
}

// Reads column 1 of the grid's model from top to bottom, so comparing the list checks both which
// rows are shown and their order.
QStringList shownDescriptions(frmGestioneCassa& w)
{
    QStringList out;
    QAbstractItemModel* m = w.grdMainTable->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 1).data().toString();
    return out;
}

} // namespace

// Each test builds its own shop before the window, so the window is destroyed first and the
// archive outlives it. Rows go in before fnInit, which loads them; anything changed in the period
// boxes afterwards needs fnLoadData to take effect.
class TestGestioneCassa : public QObject
{
    Q_OBJECT

private slots:
    // From 01/01/2001 to today: a row dated after today shows once the end of the period moves; two rows of
    // one day stand in the order of their descriptions.
    void periodFromFirstDayToToday()
    {
        TillShop shop;
        // Amounts are passed in cents, Dare before Avere. This row lies one day before the period
        // and carries Dare 1,00, so letting it in would change the balance checked at the end.
        TillShop::tillRow(1, "2000-12-31", "Prima del periodo", 100, 0);
        TillShop::tillRow(2, "2001-01-01", "Primo giorno", 0, 100);
        // Zucchero has the lower key but must be listed after Caffè, so ordering by key within a
        // day would fail here.
        TillShop::tillRow(3, "2024-06-15", "Zucchero", 0, 200);
        TillShop::tillRow(4, "2024-06-15", "Caffè", 0, 300);
        TillShop::tillRow(5, "2024-06-16", "Domani", 0, 400);
        frmGestioneCassa w;
        w.fnInit();
        QCOMPARE(w.txtMovimentiDal->text(), QStringLiteral("01/01/2001"));
        QCOMPARE(w.txtMovimentiAl->text(), QStringLiteral("15/06/2024"));
        QVERIFY(w.txtMovimentiDal->isReadOnly() && w.txtMovimentiAl->isReadOnly());
        QCOMPARE(shownDescriptions(w), (QStringList{"Primo giorno", "Caffè", "Zucchero"}));
        // 1,00 + 2,00 + 3,00; the 4,00 dated tomorrow is still outside.
        QCOMPARE(w.txtAvereE->text(), QStringLiteral("6,00"));

        // The box is read-only for typing, but setText still works on it. The rows change only
        // with the fnLoadData that follows.
        w.txtMovimentiAl->setText(QStringLiteral("16/06/2024"));
        w.fnLoadData();
        QCOMPARE(shownDescriptions(w), (QStringList{"Primo giorno", "Caffè", "Zucchero", "Domani"}));
        QCOMPARE(w.txtAvereE->text(), QStringLiteral("10,00"));
        // Dare 0 less Avere 10,00. The row of 2000 would have made it -9,00.
        QCOMPARE(w.txtSituazioneEuro->text(), QStringLiteral("-10,00"));
    }

    // The period pickers work while browsing only, and the period is read again when the picker closes.
    void periodPickersWhileBrowsing()
    {
        TillShop shop;
        TillShop::tillRow(1, "2024-06-10", "Affitto", 50000, 0);
        frmGestioneCassa w;
        w.fnInit();
        QVERIFY(w.imgEXEMovimentiDal->isEnabled() && w.imgEXEMovimentiAl->isEnabled());
        // The picker for the row's own date works the other way round from the period pickers: off
        // while browsing, on while a row is being entered.
        QVERIFY(!w.imgEXEData->isEnabled());
        press(w, B::Nuovo);
        QVERIFY(!w.imgEXEMovimentiDal->isEnabled() && !w.imgEXEMovimentiAl->isEnabled());
        QVERIFY(w.imgEXEData->isEnabled());
        // Queued before the press because trigger runs the command to its end, including the
        // question it asks.
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Annulla);
        QVERIFY(w.imgEXEMovimentiAl->isEnabled());
    }

    // Dare 100 and Avere 250 give Situazione Euro -150; a period without rows shows empty sums and 0.
    void sumsAndBalance()
    {
        TillShop shop;
        TillShop::tillRow(1, "2024-03-01", "Fornitore", 10000, 0);
        TillShop::tillRow(2, "2024-03-02", "Vendite", 0, 25000);
        frmGestioneCassa w;
        w.fnInit();
        QCOMPARE(w.txtDareE->text(), QStringLiteral("100,00"));
        QCOMPARE(w.txtAvereE->text(), QStringLiteral("250,00"));
        QCOMPARE(w.txtSituazioneEuro->text(), QStringLiteral("-150,00"));

        // Moves the start past both rows, which leaves the period empty.
        w.txtMovimentiDal->setText(QStringLiteral("01/04/2024"));
        w.fnLoadData();
        QCOMPARE(w.grdMainTable->model()->rowCount(), 0);
        // Without rows the two sums are blank rather than 0,00, while the balance still shows a
        // figure.
        QCOMPARE(w.txtDareE->text(), QString());
        QCOMPARE(w.txtAvereE->text(), QString());
        QCOMPARE(w.txtSituazioneEuro->text(), QStringLiteral("0,00"));
        // With no row to act on, printing, editing and deleting are all disabled.
        QVERIFY(!w.action(B::Stampa)->isEnabled());
        QVERIFY(!w.action(B::Modifica)->isEnabled());
        QVERIFY(!w.action(B::Elimina)->isEnabled());
    }

    // The first two rows also carry bad values in later fields, so the title that appears shows
    // which check ran first. An empty date means the box keeps the date the window put there.
    void checksInTheirOrder_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("dare");
        QTest::addColumn<QString>("avere");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("title"); // empty: saved

        // A single blank counts as no description. Both amounts are wrong too, yet the description
        // must be the one reported.
        QTest::newRow("description first") << " "
                                           << "x"
                                           << "x"
                                           << ""
                                           << "Errore! [Descrizione]";
        QTest::newRow("dare not a number") << "Spesa"
                                           << "12a"
                                           << "x"
                                           << ""
                                           << "Errore! [Importo Dare]";
        QTest::newRow("avere not a number") << "Spesa"
                                            << ""
                                            << "1,2,3"
                                            << ""
                                            << "Errore! [Importo Avere]";
        // The date is a blank, not an empty string: the test skips an empty one and would leave
        // today's date in the box.
        QTest::newRow("date empty") << "Spesa"
                                    << ""
                                    << ""
                                    << " "
                                    << "Errore! [Data]";
        // Well formed, but February has no 31st, so a check of the pattern alone would let it
        // through.
        QTest::newRow("date not a date") << "Spesa"
                                         << ""
                                         << ""
                                         << "31/02/2024"
                                         << "Errore! [Data]";
        QTest::newRow("empty amounts become 0") << "Spesa"
                                                << ""
                                                << ""
                                                << "14/06/2024"
                                                << "";
        QTest::newRow("negative amounts accepted") << "Storno"
                                                   << "-5,5"
                                                   << "3"
                                                   << "14/06/2024"
                                                   << "";
    }

    // A rejected row must give exactly one message, leave the entry open and write nothing. An
    // accepted one must end the entry and store what was typed.
    void checksInTheirOrder()
    {
        QFETCH(QString, description);
        QFETCH(QString, dare);
        QFETCH(QString, avere);
        QFETCH(QString, date);
        QFETCH(QString, title);
        TillShop shop;
        frmGestioneCassa w;
        w.fnInit();
        press(w, B::Nuovo);
        QCOMPARE(w.txtData->text(), QStringLiteral("15/06/2024")); // a new row is dated today
        w.txtDescrizione->setText(description);
        w.txtImportoDareE->setText(dare);
        w.txtImportoAvereE->setText(avere);
        if (!date.isEmpty()) w.txtData->setText(date);
        // Only a row expected to pass gets an answer for the save question; a rejected one must
        // stop at its error message before that.
        if (title.isEmpty()) shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        if (!title.isEmpty()) {
            QCOMPARE(shop.prompt.shown.size(), 1);
            QCOMPARE(shop.prompt.shown.first().title, title);
            // Still 1, as during entry, so the user can correct the field; after a successful save
            // it is 0.
            QCOMPARE(w.Operation(), 1);
            QCOMPARE(TillShop::scalar("SELECT COUNT(*) FROM tblMovCassa").toInt(), 0);
            return;
        }
        QCOMPARE(w.Operation(), 0);
        QSqlQuery q = sqlExec(Archive::archive(), "SELECT dtData, sDescrizione, curImportoDareE, "
                                                  "curImportoAvereE, IDDocFiscale FROM tblMovCassa");
        QVERIFY(q.next());
        // The typed day differs from today's default, which shows that the box's value is stored,
        // turned from 14/06/2024 into year-first form.
        QCOMPARE(q.value(0).toString(), QStringLiteral("2024-06-14"));
        QCOMPARE(q.value(1).toString(), description);
        // Stored amounts count 100000 to the euro: -5,5 becomes -550000 and 3 becomes 300000.
        // Empty boxes are stored as 0.
        const qint64 dareUnits = dare.isEmpty() ? 0 : -550000, avereUnits = avere.isEmpty() ? 0 : 300000;
        QCOMPARE(q.value(2).toLongLong(), dareUnits);
        QCOMPARE(q.value(3).toLongLong(), avereUnits);
        // A row entered by hand belongs to no document, which is kept as key 0.
        QCOMPARE(q.value(4).toLongLong(), 0);
        // For the negative case -550000 - 300000 = -850000, shown as -8,50. The row's day falls
        // inside the open period, so the balance already includes it.
        QCOMPARE(w.txtSituazioneEuro->text(), (Decimal::fromRaw(dareUnits - avereUnits)).toString(2));
    }

    // A row written by a document is edited and deleted like any other; the document stays as it was.
    void documentRowsEditedAndDeleted()
    {
        TillShop shop;
        TillShop::run("INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDTipoDocFiscale, lNumero, dtData, "
                      "bDefinitivo, bMovCassa) VALUES (7, 10, 3, '2024-06-01', 1, 1)");
        // The last argument ties the row to document 7; the one before it, 0, means no party.
        TillShop::tillRow(1, "2024-06-01", "Vendita al Banco n. 3 del 01/06/2024", 0, 3000, 0, 7);
        frmGestioneCassa w;
        w.fnInit();
        press(w, B::Modifica);
        w.txtImportoAvereE->setText(QStringLiteral("31"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(TillShop::scalar("SELECT curImportoAvereE FROM tblMovCassa").toLongLong(), 3100000);
        // The edit must keep the link to the document, although only the amount was changed.
        QCOMPARE(TillShop::scalar("SELECT IDDocFiscale FROM tblMovCassa").toLongLong(), 7);
        QCOMPARE(w.txtAvereE->text(), QStringLiteral("31,00"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Elimina);
        QCOMPARE(TillShop::scalar("SELECT COUNT(*) FROM tblMovCassa").toInt(), 0);
        // Deleting the till row must not reopen the document: it is still final.
        QCOMPARE(
            TillShop::scalar("SELECT bDefinitivo FROM tblDocumentiFiscali WHERE IDDocFiscale = 7").toInt(),
            1);
        QCOMPARE(w.txtAvereE->text(), QString());
    }

    // The period's rows in their order with the party's name; the header carries the sums as numbers 2, 4
    // and 6 and the period as dates 1 and 2; the row shown before is shown again.
    void printedPeriod()
    {
        TillShop shop;
        TillShop::run("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sNome) VALUES (4, 'Bianchi', "
                      "'Anna')");
        TillShop::tillRow(1, "2024-03-01", "Fornitore", 10000, 0, 4);
        TillShop::tillRow(2, "2024-03-02", "Vendite", 0, 25000);
        // Dated after today, so it must be missing from the printed rows and sums.
        TillShop::tillRow(3, "2024-07-01", "Fuori periodo", 0, 99900);
        frmGestioneCassa w;
        w.fnInit();
        // The window opens on the first row, whose party is 4.
        QCOMPARE(fnGetComboID(w.cmbNominativo), 4);
        // Moves off the first row, so that a print which lost the position would show Fornitore
        // afterwards.
        press(w, B::Successivo);
        shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); }); // the preview
        press(w, B::Stampa);
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Vendite"));

        QSqlDatabase print = fnOpenPrintDatabase();
        QSqlQuery h =
            sqlExec(print, "SELECT numField1, numField2, numField3, numField4, numField5, numField6, "
                           "dtField1, dtField2 FROM tblAnagraficaDitta");
        QVERIFY(h.next());
        // Fields 1, 3 and 5 stay 0; the sums use the even ones.
        QCOMPARE(h.value(0).toDouble(), 0.0);
        QCOMPARE(h.value(1).toDouble(), 100.0);
        QCOMPARE(h.value(2).toDouble(), 0.0);
        QCOMPARE(h.value(3).toDouble(), 250.0);
        QCOMPARE(h.value(4).toDouble(), 0.0);
        QCOMPARE(h.value(5).toDouble(), -150.0);
        // Only the start is compared, so a time following the day does not matter.
        QVERIFY2(h.value(6).toString().startsWith("2001-01-01"), qPrintable(h.value(6).toString()));
        QVERIFY2(h.value(7).toString().startsWith("2024-06-15"), qPrintable(h.value(7).toString()));

        // Ordering by rowid gives the rows in the order they were written to the print table.
        QSqlQuery p =
            sqlExec(print, "SELECT ID, Data, Anagrafica, Descrizione FROM tblMovCassa ORDER BY rowid");
        QStringList rows;
        while (p.next())
            rows << QStringList{p.value(0).toString(), p.value(1).toString().left(10), p.value(2).toString(),
                                p.value(3).toString()}
                        .join('|');
        // The second row has no party, hence the empty part between two bars.
        QCOMPARE(rows, (QStringList{"1|2024-03-01|Bianchi Anna|Fornitore", "2|2024-03-02||Vendite"}));
        QVERIFY(!llMain().pages().pages.empty());
        // contains matches whole entries, so each word must be a text of its own on the first
        // page.
        const QStringList page = llMain().pages().pages.front().texts();
        for (const char* e : {"Fornitore", "Vendite", "Bianchi Anna"})
            QVERIFY2(page.contains(QString::fromUtf8(e)), e);
    }

    // The header takes the sums the window worked out, to the cent as they show, not their boxes' texts
    // read back: boxes whose texts are no plain numbers print the same sums.
    void printedSumsAreTheComputedOnes()
    {
        TillShop shop;
        TillShop::tillRow(1, "2024-03-01", "Incasso", 123456, 0);
        // 0,005 more: the sum shows and prints as 1.234,56, half to even.
        TillShop::run("UPDATE tblMovCassa SET curImportoDareE = curImportoDareE + 500");
        TillShop::tillRow(2, "2024-03-02", "Fornitore", 0, 200000);
        frmGestioneCassa w;
        w.fnInit();
        // The stored sum is 1234,565; rounding half up would show 1234,57.
        QCOMPARE(w.txtDareE->text(), QStringLiteral("1234,56"));
        // 1234,565 - 2000 = -765,435, which rounds half to even to -765,44, the same as
        // subtracting the rounded sums.
        QCOMPARE(w.txtSituazioneEuro->text(), QStringLiteral("-765,44"));
        // Overwritten after loading and before printing: a grouped figure with a currency sign, a
        // decimal point and an empty text. The header must still get 1234.56, 2000 and -765.44.
        w.txtDareE->setText(QStringLiteral("1.234,56 €"));
        w.txtAvereE->setText(QStringLiteral("2000.00"));
        w.txtSituazioneEuro->setText(QString());
        shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); }); // the preview
        press(w, B::Stampa);

        QSqlQuery h =
            sqlExec(fnOpenPrintDatabase(), "SELECT numField2, numField4, numField6 FROM tblAnagraficaDitta");
        QVERIFY(h.next());
        QCOMPARE(h.value(0).toDouble(), 1234.56);
        QCOMPARE(h.value(1).toDouble(), 2000.0);
        QCOMPARE(h.value(2).toDouble(), -765.44);
    }

    // Final counter sales saved by the document store with "Movimenta Cassa": an amount due of 30 shows
    // as Avere 30, one of -5 as Dare 5, once the period reaches their date.
    void documentSalesShowInTheTill()
    {
        DocumentShop shop;
        // Today is five days before the sales' date, so the window opens with a period that ends
        // too early to show them.
        Clock::Fixed today(QDate(2026, 3, 10));
        // Quantity times price gives 30 for the first sale and -5 for the second.
        for (auto [number, quantity, price] : {std::tuple{1, "1", "30"}, std::tuple{2, "-1", "5"}}) {
            Document d = DocumentShop::document(10, number, {DocumentShop::row(1, quantity, price)}, true,
                                                true, QDate(2026, 3, 15));
            SaveOutcome outcome;
            QCOMPARE(DocumentStore::save(d, &outcome), DbError::None);
            // The store reports that this save also wrote a till row.
            QVERIFY(outcome.tillRow);
        }
        frmGestioneCassa w;
        w.fnInit();
        QCOMPARE(w.grdMainTable->model()->rowCount(), 0);
        w.txtMovimentiAl->setText(QStringLiteral("15/03/2026"));
        w.fnLoadData();
        QCOMPARE(shownDescriptions(w), (QStringList{"Vendita al Banco n. 1 del 15/03/2026",
                                                    "Vendita al Banco n. 2 del 15/03/2026"}));
        QCOMPARE(w.txtAvereE->text(), QStringLiteral("30,00"));
        // The negative sale appears as a positive Dare; booked as a negative Avere it would have
        // left 25,00 there and Dare at zero.
        QCOMPARE(w.txtDareE->text(), QStringLiteral("5,00"));
        QCOMPARE(w.txtSituazioneEuro->text(), QStringLiteral("-25,00"));
    }
};

// The class is declared in this source file, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestGestioneCassa)
#include "test_gestionecassa.moc"
