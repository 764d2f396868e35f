// The document search and the duplication on a real archive: the search criteria joined with AND, the
// chosen document handed to the document window, an order copied into a transport document and a transport
// document into a deferred invoice with their rows and note, the number check of the shared series, the
// rights, and a failure while copying rows that leaves no copy.
#include "DocumentCopy.h"
#include "DocumentShop.h"
#include "KeyboardPaths.h"
#include "ListHelpers.h"
#include "RecordFinder.h"
#include "frmCercaDocumenti.h"
#include "frmDuplicaDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Expected text for a number already taken and also for one below the highest of its series: in
// checks() number 3 gets it although no document has that number.
const QString kDuplicate =
    QStringLiteral("Numero e anno di competenza del documento già presenti in archivio!");
// The single text expected in rightsRequired(), whichever of the two rights is missing.
const QString kRefused = QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!");

// Stands in for the document window: it keeps a list of the keys handed over, so a test sees a
// missing call, a wrong key and a second call alike.
struct Finder : RecordFinder
{
    QList<qint64> found;
    void fnCallFindRecord(qint64 lID) override { found << lID; }
};

// Stores a document through the store; its key.
qint64 store(int type, qint64 number, const QDate& date, std::vector<DocRow> rows, bool final = false,
             const QString& note = {})
{
    // The document is built in memory first. The note is set on its header before the save, so the
    // stored record already carries it.
    Document d = DocumentShop::document(type, number, std::move(rows), final, false, date);
    d.header.sNote = note;
    SaveOutcome outcome;
    const DbError err = DocumentStore::save(d, &outcome);
    // A failed save ends the whole run, because QCOMPARE and QVERIFY contain a plain return and
    // can't be used in a function that returns a value.
    if (err != DbError::None) qFatal("save failed");
    // On a new archive the keys come out as 1, 2, 3 in the order of the calls; many expected
    // values below rely on that.
    return outcome.key;
}

// The documents, their rows and what the copy must not touch, as text.
QString tablesOf(const QString& table, const QString& columns, const QString& where = {})
{
    // Sorted by the first selected column, so two dumps of equal data are equal text. The three
    // texts go in with one arg call, so a percent sign inside one of them is not taken for a
    // placeholder.
    QSqlQuery q = sqlExec(Archive::archive(),
                          QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY 1").arg(columns, table, where));
    QStringList out;
    while (q.next()) {
        QStringList values;
        // One line per record, fields joined with a bar. NULL and an empty string both come out as
        // nothing between two bars, and a table without records gives an empty string.
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        out << values.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

// The search dialog over two documents, shown, handing the chosen one to finder.
struct SearchDialog
{
    // The order of the members matters: the shop is built first and destroyed last, so the archive
    // is there for the window's whole life, and finder outlives the window that was given its
    // address.
    DocumentShop shop;
    Finder finder;
    frmCercaDocumenti w;

    SearchDialog()
    {
        // These get the keys 1 and 2, which the tests expect in finder.found. They have no rows,
        // since the search shows header data only.
        store(1, 7, QDate(2004, 1, 1), {});
        store(2, 8, QDate(2004, 6, 30), {});
        // The receiver is set before the dialog is shown, so a document can be opened as soon as a
        // search has listed it.
        w.setSourceForm(&finder);
        w.fnInit();
        w.show();
    }
};

// The duplication dialog over a final customer order, shown.
struct DuplicateDialog
{
    // Declared before the window so that the archive exists when the window is built and until it
    // is gone.
    DocumentShop shop;
    frmDuplicaDocumento w;

    DuplicateDialog()
    {
        // Number 4 of 2004, with one row of article 1. Number 15, used by the keyboard test, is
        // therefore free.
        const qint64 order = store(6, 4, QDate(2004, 3, 1), {DocumentShop::row(1, "2")}, true);
        w.setOperation(1);
        w.fnInit(order);
        w.show();
    }
};

// The list as shown, one string for each top-level row in display order: key, type name, number
// and date, such as "1|Fattura Immediata|7|01/01/2004".
QStringList listed(const frmCercaDocumenti& w)
{
    QStringList out;
    for (int i = 0; i < w.lvwMain->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = w.lvwMain->topLevelItem(i);
        out << QStringList{it->text(0), it->text(1), it->text(2), it->text(3)}.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and runs it once for each row of the slot with the
// same name plus _data. Each test builds its own DocumentShop, directly or through one of the
// dialog structs, so keys start again at 1 and no test depends on another.
class TestDuplicaDocumento : public QObject
{
    Q_OBJECT

private slots:
    // Type 0 and empty texts mean that the criterion is not given. The expected keys follow the
    // order in which search() stores its five documents.
    void search_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("no criterion: every document") << 0LL << ""
                                                      << "" << QStringList{"1", "2", "3", "4", "5"};
        // Tests both ends of the year: 01/01/2004 and 31/12/2004 are found, 31/12/2003 (key 5) and
        // 01/01/2005 (key 4) are not.
        QTest::newRow("a year: its documents only") << 0LL << ""
                                                    << "2004" << QStringList{"1", "2", "3"};
        // Number 7 belongs to key 1, type 1 of 2004, and to key 4, type 8 of 2005.
        QTest::newRow("a number, no type: every type") << 0LL << "7"
                                                       << "" << QStringList{"1", "4"};
        QTest::newRow("the type names one type") << 2LL << ""
                                                 << "" << QStringList{"2"};
        QTest::newRow("type, number and year") << 1LL << "7"
                                               << "2004" << QStringList{"1"};
        // Each criterion matches some document, but no document matches all three: number 7 of
        // 2005 has type 8. Criteria joined with OR would list several here.
        QTest::newRow("nothing matches") << 1LL << "7"
                                         << "2005" << QStringList{};
    }

    // The criteria given, joined with AND; each found document as key, type name, number and date.
    void search()
    {
        QFETCH(qint64, type);
        QFETCH(QString, number);
        QFETCH(QString, year);
        QFETCH(QStringList, found);
        DocumentShop shop;
        // Keys 1 to 5 in this order. The dates lie on the edges of the years, and number 7 occurs
        // under two types.
        store(1, 7, QDate(2004, 1, 1), {});
        store(2, 8, QDate(2004, 6, 30), {});
        store(6, 9, QDate(2004, 12, 31), {});
        store(8, 7, QDate(2005, 1, 1), {});
        store(1, 10, QDate(2003, 12, 31), {});
        frmCercaDocumenti w;
        w.fnInit();
        // The empty first entry is how the user searches without a type.
        QCOMPARE(w.cmbTipoDocumento->itemText(0), QString());
        // Nothing is listed before the first search, so there is nothing to open.
        QVERIFY(!w.cmdApri->isEnabled());
        // The entry is looked up by its type number, so the test does not depend on the order of
        // the list.
        w.cmbTipoDocumento->setCurrentIndex(fnFindItemIndex(w.cmbTipoDocumento, type));
        w.txtNumero->setText(number);
        w.txtAnno->setText(year);
        w.cmdCerca->click();
        QStringList keys;
        // Only the first field, the key, is compared for every data row; the other columns are
        // checked once below.
        for (const QString& item : listed(w))
            keys << item.section('|', 0, 0);
        QCOMPARE(keys, found);
        QCOMPARE(w.cmdApri->isEnabled(), !found.isEmpty());
        // True only for the data row with type, number and year, which leaves document 1 alone in
        // the list.
        if (found == QStringList{"1"})
            QCOMPARE(listed(w).first(), QStringLiteral("1|Fattura Immediata|7|01/01/2004"));
    }

    // Apri without a selection does nothing; a double-click hands the document to the document window and
    // closes the dialog.
    void openHandsTheDocumentOver()
    {
        SearchDialog d;
        frmCercaDocumenti& w = d.w;
        Finder& finder = d.finder;
        w.cmdCerca->click();
        // The search has filled the list but no row has been chosen, so this click must neither
        // call finder nor close the dialog.
        w.cmdApri->click();
        QVERIFY(finder.found.isEmpty());
        QVERIFY(w.isVisible());
        QTreeWidgetItem* second = w.lvwMain->topLevelItem(1);
        w.lvwMain->setCurrentItem(second);
        // The signal is emitted directly, which spares the test from computing mouse coordinates.
        // The row is made current first, as a real double-click would do.
        emit w.lvwMain->itemDoubleClicked(second, 1);
        QCOMPARE(finder.found, QList<qint64>{2});
        QVERIFY(!w.isVisible());
    }

    // From the keyboard: Tab into the list chooses its current row, which Apri opens, and Enter on a row
    // opens it; Enter in a box searches (Cerca), opening nothing.
    void keyboardOpensTheMarkedRow_data()
    {
        // The keys are sent one by one, each to the widget that has the focus at that moment, so
        // Tab and Backtab decide where the following keys arrive.
        QTest::addColumn<QList<int>>("keys"); // after a search, from the year box
        QTest::addColumn<bool>("apri");       // then Apri is pressed
        QTest::addColumn<QList<qint64>>("found");
        QTest::newRow("Tab into the list, Apri") << QList<int>{Qt::Key_Tab} << true << QList<qint64>{1};
        QTest::newRow("Tab, Down, Apri") << QList<int>{Qt::Key_Tab, Qt::Key_Down} << true << QList<qint64>{2};
        QTest::newRow("Tab, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << false << QList<qint64>{1};
        QTest::newRow("Tab, Down, Enter of the keypad")
            << QList<int>{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Enter} << false << QList<qint64>{2};
        // Backtab returns from the list to the year box, so Enter arrives there although a row of
        // the list was marked before. An empty found means the dialog stays open.
        QTest::newRow("Enter in a box searches")
            << QList<int>{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Backtab, Qt::Key_Return} << false
            << QList<qint64>{};
    }
    void keyboardOpensTheMarkedRow()
    {
        QFETCH(QList<int>, keys);
        QFETCH(bool, apri);
        QFETCH(QList<qint64>, found);
        SearchDialog d;
        frmCercaDocumenti& w = d.w;
        // Without an active window QApplication::focusWidget() may be null, and the key clicks
        // below would have no target.
        QApplication::setActiveWindow(&w);
        w.cmdCerca->click();
        QCOMPARE(w.lvwMain->topLevelItemCount(), 2);
        // The starting point of the key sequences: one Tab from here must reach the list.
        w.txtAnno->setFocus();
        // A document stored meanwhile: a search again lists it.
        store(6, 9, QDate(2004, 12, 31), {});
        // The focus widget is asked for again at each key, because the key before may have moved
        // it. Key_Enter is the keypad's key and carries the keypad modifier, while Key_Return does
        // not.
        for (const int key : keys) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            if (key == Qt::Key_Tab) QCOMPARE(QApplication::focusWidget(), w.lvwMain);
        }
        QCoreApplication::processEvents();
        // Checked only while the dialog is still open, that is in the Apri cases: the current row
        // must also be the one selected row. After Enter on a row the dialog has already closed.
        if (!found.isEmpty() && w.isVisible())
            QCOMPARE(w.lvwMain->selectedItems(), QList<QTreeWidgetItem*>{w.lvwMain->currentItem()});
        if (apri) w.cmdApri->click();
        QCOMPARE(d.finder.found, found);
        // The dialog closes exactly when a document was handed over.
        QCOMPARE(w.isVisible(), found.isEmpty());
        // Three rows prove that Enter searched again: the first search listed two, and the third
        // document was stored after it.
        if (found.isEmpty()) QCOMPARE(w.lvwMain->topLevelItemCount(), 3);
    }

    // A customer order copied into a transport document 15 of 10/05/2004: a new document, not final, with
    // the order's rows under new keys and its totals; the order, the stock, the log and the till as they
    // were.
    void orderIntoTransportDocument()
    {
        DocumentShop shop;
        // Takes document key 1 and row key 1. The order then gets document key 2 and row keys 2
        // and 3, which leaves 3 for the copy and 4 and 5 for its rows.
        const qint64 other = store(8, 1, QDate(2004, 2, 1), {DocumentShop::row(3, "1")});
        const qint64 order =
            store(6, 4, QDate(2004, 3, 1), {DocumentShop::row(1, "2"), DocumentShop::row(2, "1")}, true);
        // Read after the final order is stored, so whatever that save wrote is already included
        // and a later difference can only come from the copy.
        const QString untouched =
            tablesOf("tblMagazzino", "*") + tablesOf("tblMovMagazzino", "*") + tablesOf("tblMovCassa", "*");
        const QString source =
            tablesOf("tblDocumentiFiscali", "*", QStringLiteral("WHERE IDDocFiscale = %1").arg(order));
        frmDuplicaDocumento w;
        w.setOperation(1);
        w.fnInit(order);
        // The dialog starts with the type of its source, and unlike the search it has no empty
        // type; number and date must be typed.
        QCOMPARE(w.cmbTipoDoc->currentText(), QStringLiteral("Ordine Cliente"));
        QVERIFY(w.cmbTipoDoc->findText(QString()) < 0);
        QVERIFY(w.txtNumero->text().isEmpty() && w.txtData->text().isEmpty());
        w.cmbTipoDoc->setCurrentIndex(fnFindItemIndex(w.cmbTipoDoc, 8));
        w.txtNumero->setText(QStringLiteral("15"));
        w.txtData->setText(QStringLiteral("10/05/2004"));
        // The answer is queued before the click, because the confirmation is asked while click()
        // is still running.
        shop.prompt.answers.push_back(vbYes);
        w.cmdSalva->click();
        QCOMPARE(shop.prompt.shown.size(), 2);
        QCOMPARE(shop.prompt.shown.at(0).text, QStringLiteral("Confermi l'operazione?"));
        QCOMPARE(shop.prompt.shown.at(0).title, QStringLiteral("Duplica Documento"));
        QCOMPARE(shop.prompt.shown.at(1).text, QStringLiteral("Operazione effettuata con successo."));
        QCOMPARE(shop.prompt.shown.at(1).title, QStringLiteral("Duplica Documento"));

        // The copy is the newest document, so it has the highest key.
        const qint64 copy =
            DocumentShop::scalar("SELECT MAX(IDDocFiscale) FROM tblDocumentiFiscali").toLongLong();
        QCOMPARE(copy, 3);
        // Both sides are read from the database. The right side puts the expected new type,
        // number, date and cleared flags as constants into the SELECT on the order, and takes only
        // the holder and the amount due from it. The order's final flag thus becomes 0 in the
        // copy.
        QCOMPARE(tablesOf("tblDocumentiFiscali",
                          "IDTipoDocFiscale, lNumero, dtData, bDefinitivo, bMovCassa, "
                          "bStornato, IDIntestatario, curImpDovutoE",
                          QStringLiteral("WHERE IDDocFiscale = %1").arg(copy)),
                 tablesOf("tblDocumentiFiscali",
                          "8, 15, '2004-05-10', 0, 0, 0, IDIntestatario, curImpDovutoE",
                          QStringLiteral("WHERE IDDocFiscale = %1").arg(order)));
        // The rows: the order's, with the smallest free keys (1 is the other document's).
        QCOMPARE(tablesOf("tblRighe", "IDRiga, IDArticolo, iQuantita, curTotaleE",
                          QStringLiteral("WHERE IDDocFiscale = %1").arg(copy)),
                 QStringLiteral("4|1|2|2440000\n5|2|1|1220000"));
        // The whole source record, compared with its state before the copy.
        QCOMPARE(tablesOf("tblDocumentiFiscali", "*", QStringLiteral("WHERE IDDocFiscale = %1").arg(order)),
                 source);
        QCOMPARE(tablesOf("tblMagazzino", "*") + tablesOf("tblMovMagazzino", "*") +
                     tablesOf("tblMovCassa", "*"),
                 untouched);
        // The document is needed only for the keys it occupies; its own key is not used.
        Q_UNUSED(other);
    }

    // From the keyboard: Tab from the date goes to Salva, then Annulla, then "?"; Tab from the date and
    // Enter saves the copy.
    void tabFromTheDateThenEnterSaves()
    {
        DuplicateDialog t;
        frmDuplicaDocumento& w = t.w;
        // The focus checks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The chain goes once round the dialog and ends at the box where it began, so it also
        // shows that no other control takes the focus by Tab.
        QCOMPARE(tabChain(w.txtData),
                 (QStringList{"cmdSalva", "cmdAnnulla", "cmdAiuto", "cmbTipoDoc", "txtNumero", "txtData"}));
        QTest::keyClicks(w.txtNumero, QStringLiteral("15"));
        w.txtData->setText(QStringLiteral("10/05/2004"));
        w.txtData->setFocus();
        QTest::keyClick(w.txtData, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.cmdSalva);
        // Queued before Enter, since the confirmation appears while that key click is being
        // handled.
        t.shop.prompt.answers.push_back(vbYes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The confirmation and one more message after it. The count below then shows that exactly
        // one document with number 15 was stored.
        QCOMPARE(t.shop.prompt.shown.size(), 2);
        QCOMPARE(t.shop.prompt.shown.at(0).text, QStringLiteral("Confermi l'operazione?"));
        QCOMPARE(DocumentShop::scalar("SELECT COUNT(*) FROM tblDocumentiFiscali WHERE lNumero = 15").toInt(),
                 1);
    }

    // A dialog of fixed size: the progress bar of the copy takes no room it did not have.
    void keepsItsSize()
    {
        DuplicateDialog t;
        frmDuplicaDocumento& w = t.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QSize before = w.size();
        // The bar is shown by hand, without a copy, and the events are processed so that a layout
        // change would take effect before the size is compared.
        w.pbrSave->show();
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), before);
        // Equal minimum and maximum sizes are what makes the dialog fixed.
        QCOMPARE(w.minimumSize(), w.maximumSize());
    }

    // A copy into type 3 refers to its source in its note.
    void intoDeferredInvoiceRefersToItsSource()
    {
        DocumentShop shop;
        // The note "consegna" is there to show what happens to an existing note: type 3 replaces
        // it, type 9 keeps it.
        const qint64 ddt = store(8, 4, QDate(2004, 3, 1), {DocumentShop::row(1, "1")}, false, "consegna");
        DocumentCopyOutcome outcome;
        // Calls the copy without the window. The request holds the source's key, then the type,
        // number and date of the new document.
        QCOMPARE(fnDuplicaDocumento({ddt, 3, 1, QDate(2004, 3, 31)}, &outcome), DbError::None);
        // The reference is made of the source's type name, number and date, not those of the new
        // invoice.
        QCOMPARE(DocumentShop::scalar("SELECT sNote FROM tblDocumentiFiscali WHERE IDDocFiscale = ?",
                                      {outcome.key})
                     .toString(),
                 QStringLiteral("Rif. Documento di Trasporto n. 4 del 01/03/2004"));
        QCOMPARE(DocumentShop::scalar("SELECT COUNT(*) FROM tblRighe WHERE IDDocFiscale = ?", {outcome.key})
                     .toInt(),
                 1);
        // Another type keeps the note.
        QCOMPARE(fnDuplicaDocumento({ddt, 9, 1, QDate(2004, 3, 31)}, &outcome), DbError::None);
        // The outcome was filled again by the second copy, so its key now names the document of
        // type 9.
        QCOMPARE(DocumentShop::scalar("SELECT sNote FROM tblDocumentiFiscali WHERE IDDocFiscale = ?",
                                      {outcome.key})
                     .toString(),
                 QStringLiteral("consegna"));
    }

    // All rows work against one source, type 2 number 5 of 10/01/2004. An expected text means a
    // refusal with that title; an empty one means that the copy is made.
    void checks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("text"); // empty: copied
        QTest::addColumn<QString>("title");

        const QString omitted = QStringLiteral("Uno o più campi obbligatori sono stati omessi!");
        // The date is empty too, yet the title names Numero: the number is checked first.
        QTest::newRow("number empty") << 1 << ""
                                      << "" << omitted << "Errore! [Numero]";
        // Zero counts as omitted, also with blanks around it.
        QTest::newRow("number 0") << 1 << " 0 "
                                  << "01/02/2004" << omitted << "Errore! [Numero]";
        QTest::newRow("date empty") << 1 << "6"
                                    << " " << omitted << "Errore! [Data]";
        // The date has the right form but the day does not exist, so the message is about the
        // format and not about an omitted field.
        QTest::newRow("date no date") << 1 << "6"
                                      << "31/02/2004"
                                      << "Il campo contiene un formato dati errato!"
                                      << "Errore! [Data]";
        QTest::newRow("equal number of the type")
            << 2 << "5"
            << "01/02/2004" << kDuplicate << "Errore! [Fattura Accompagnatoria n. 5 - 2004]";
        // The title names the type asked for, Fattura Immediata, and not the type 2 document that
        // holds the number.
        QTest::newRow("type 2's number blocks type 1")
            << 1 << "5"
            << "01/02/2004" << kDuplicate << "Errore! [Fattura Immediata n. 5 - 2004]";
        // Number 3 is free, but the series has already reached 5 in 2004. The later date in
        // December does not help, as the check goes by year.
        QTest::newRow("below the series' highest")
            << 3 << "3"
            << "01/12/2004" << kDuplicate << "Errore! [Fattura Differita n. 3 - 2004]";
        // Leading zeros are dropped: "006" is 6, which is above 5, and is stored as 6.
        QTest::newRow("above the series' highest") << 1 << "006"
                                                   << "01/02/2004"
                                                   << ""
                                                   << "";
        // The numbers start afresh each year, so 5 is free in 2005.
        QTest::newRow("the same number another year") << 1 << "5"
                                                      << "01/02/2005"
                                                      << ""
                                                      << "";
        QTest::newRow("the same number in another series") << 6 << "5"
                                                           << "01/02/2004"
                                                           << ""
                                                           << "";
    }

    // The checks in their order; the number check is the shared series' (types 1 to 3 share one).
    void checks()
    {
        QFETCH(int, type);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, text);
        QFETCH(QString, title);
        DocumentShop shop;
        // The only document in the archive, so 5 is the highest number of its series for 2004.
        const qint64 source = store(2, 5, QDate(2004, 1, 10), {DocumentShop::row(1, "1")});
        frmDuplicaDocumento w;
        w.fnInit(source);
        w.cmbTipoDoc->setCurrentIndex(fnFindItemIndex(w.cmbTipoDoc, type));
        w.txtNumero->setText(number);
        w.txtData->setText(date);
        // Only an accepted input reaches the confirmation; a refused one shows its error and asks
        // nothing.
        if (text.isEmpty()) shop.prompt.answers.push_back(vbYes);
        w.cmdSalva->click();
        if (!text.isEmpty()) {
            QCOMPARE(shop.prompt.shown.size(), 1);
            QCOMPARE(shop.prompt.shown.first().text, text);
            QCOMPARE(shop.prompt.shown.first().title, title);
            QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 1);
            return;
        }
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 2);
        // The copy has key 2, after the source. Going through toInt() turns "006" into the "6"
        // expected in the table.
        QCOMPARE(
            DocumentShop::scalar("SELECT lNumero FROM tblDocumentiFiscali WHERE IDDocFiscale = 2").toString(),
            QString::number(number.toInt()));
    }

    // A number taken after the window's check: the check inside the copy refuses it and writes nothing.
    void numberTakenMeanwhile()
    {
        // Type 2 is asked for with number 9, which a type 1 document of the same year holds. The
        // copy function is called directly, so the window's own check takes no part and only the
        // inner one can refuse.
        DocumentShop shop;
        const qint64 source = store(8, 5, QDate(2004, 1, 10), {DocumentShop::row(1, "1")});
        store(1, 9, QDate(2004, 1, 20), {});
        DocumentCopyOutcome outcome;
        // The refusal is reported as a broken rule, and the outcome tells which rule it was.
        QCOMPARE(fnDuplicaDocumento({source, 2, 9, QDate(2004, 3, 1)}, &outcome), DbError::RuleRefused);
        QCOMPARE(outcome.refusal, DocumentCopyRefusal::NumberTaken);
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 2);
        // The one row is the source's: the refused copy left none behind.
        QCOMPARE(DocumentShop::count("tblRighe"), 1);
    }

    // Without the write or the documents right: the refusal, the window closes, nothing is copied.
    void rightsRequired_data()
    {
        // Each data row takes away one right and leaves the other, so each is shown to be required
        // by itself.
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("documents");
        QTest::newRow("no write right") << false << true;
        QTest::newRow("no documents right") << true << false;
    }

    void rightsRequired()
    {
        QFETCH(bool, write);
        QFETCH(bool, documents);
        DocumentShop shop;
        // Stored before the rights are changed, so that preparing the source does not depend on
        // them.
        const qint64 source = store(8, 5, QDate(2004, 1, 10), {DocumentShop::row(1, "1")});
        session().bScrittura = write;
        session().bDocumenti = documents;
        frmDuplicaDocumento w;
        w.fnInit(source);
        // Shown so that the last check means something: a window never shown would be invisible
        // anyway.
        w.show();
        w.txtNumero->setText(QStringLiteral("6"));
        w.txtData->setText(QStringLiteral("01/02/2004"));
        w.cmdSalva->click();
        // One message only: the refusal comes in place of the confirmation, which is why no answer
        // is queued.
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown.first().text, kRefused);
        QVERIFY(!w.isVisible());
        QCOMPARE(DocumentShop::count("tblDocumentiFiscali"), 1);
    }

    // A failure at the second row leaves no new document and no row.
    void failureWhileCopyingRows()
    {
        DocumentShop shop;
        const qint64 source =
            store(8, 5, QDate(2004, 1, 10), {DocumentShop::row(1, "1"), DocumentShop::row(2, "3")});
        // Created after the source is stored, since the trigger would also stop the source's own
        // row of article 2. In the copy, the row of article 1 goes in first and the next insert
        // fails, so there is something to undo.
        DocumentShop::run("CREATE TRIGGER guasto BEFORE INSERT ON tblRighe WHEN NEW.IDArticolo = 2 "
                          "BEGIN SELECT RAISE(ABORT, 'disco guasto'); END");
        // Taken with the trigger in place, so the two dumps can differ only by what the copy
        // leaves.
        const QString before = DocumentShop::dump();
        frmDuplicaDocumento w;
        w.fnInit(source);
        w.txtNumero->setText(QStringLiteral("6"));
        w.txtData->setText(QStringLiteral("01/02/2004"));
        shop.prompt.answers.push_back(vbYes);
        w.cmdSalva->click();
        QCOMPARE(shop.prompt.shown.size(), 2);
        // The confirmation comes first, then the error. Only the start of its text is compared,
        // because details of the failure may follow.
        QVERIFY(shop.prompt.shown.at(1).text.startsWith(
            QStringLiteral("L'operazione richiesta non è stata effettuata!")));
        // Compares dumps of the archive instead of counting records, so it would also show changes
        // other than a leftover document or row.
        QCOMPARE(DocumentShop::dump(), before);
    }
};

// Supplies main() with the QApplication that the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestDuplicaDocumento)
#include "test_duplicadocumento.moc"
