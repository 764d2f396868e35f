// The eight code-table windows on a real archive: new, save with the lowest free key, print rows,
// delete; their checks; the VAT-rate limit at New and inside the save, and that save waiting for a busy
// archive; deletes refused while a row is named elsewhere; the lookup by code, the designer and the
// keyboard; a click on every button; operations that follow their type whatever the language file
// calls them.
#include "Archive.h"
#include "CatalogueShop.h"
#include "CatalogueWindows.h"
#include "CodeTableDescriptor.h"
#include "Config.h"
#include "DesignerSpy.h"
#include "Language.h"
#include "OtherUser.h"
#include "Platform.h"
#include "PrintDatabase.h"
#include "RecordingUrlOpener.h"
#include "ReportEngine.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"
#include "WindowManager.h"
#include "frmAggiornaRecord.h"
#include "frmCerca.h"
#include "frmCodeTable.h"
#include "mdiMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>

using B = RecordButton;

namespace {

// The text is compared whole: alone for a save refused at the rate limit, and with the naming
// tables appended for a refused delete.
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");
const QString kOmitted = QStringLiteral("Uno o più campi obbligatori sono stati omessi!");

// The catalogue shop, with the rows of a code table.
struct Shop : CatalogueShop
{
    // Writes straight into the archive, past the window and its checks, which is how a test can
    // hold 5 VAT rates although New stops at 4. Only the key and the description are filled, so
    // the third value and the notes stay unset. The texts sort like their keys as long as the keys
    // have one digit; "Voce 10" would come before "Voce 2".
    void insert(const CodeTableDescriptor& d, const QList<qint64>& keys)
    {
        for (qint64 k : keys) {
            DbError err = DbError::None;
            sqlExec(
                Archive::archive(),
                QStringLiteral("INSERT INTO %1 (%2, sDescrizione) VALUES (?, ?)").arg(d.table, d.keyField),
                {k, QStringLiteral("Voce %1").arg(k)}, &err);
            // A failing QCOMPARE returns from insert alone: the test is marked as failed, but its
            // body goes on after the call.
            QCOMPARE(err, DbError::None);
        }
    }
    int count(const QString& table)
    {
        // A table name cannot be bound as a parameter, so it is joined to the statement; pass
        // names from a descriptor, not typed text.
        return sqlScalar(Archive::archive(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

// Brings the work area holding w to the front, the focus in w's grid, as the user finds the window.
void focusGrid(QWidget& host, frmCodeTable& w)
{
    // The order matters: a hidden window cannot become active, and focus given inside an inactive
    // window takes effect only once that window is activated. Shortcut tests call this before
    // sending keys.
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    w.grdMainTable->setFocus();
}

// Puts w in a work area like the main window's, where record windows live, and focuses its grid.
void showInWorkArea(QWidget& host, frmCodeTable& w)
{
    (new QVBoxLayout(&host))->addWidget(&w);
    // The layout has made w a child of host. In the tests host is declared before w, so w is
    // destroyed first and leaves its parent; the other way round host would delete an object that
    // lives on the stack.
    focusGrid(host, w);
}

bool enabled(frmCodeTable& w, RecordButton b)
{
    return w.button(b)->isEnabled();
}

// Fills the boxes directly, without focus or key strokes. The third text is dropped for a window
// that has no third box, where txtThird is null. The blanks around the note let a test see that
// the save trims it.
void typeRow(frmCodeTable& w, const QString& description, const QString& third)
{
    w.txtDescrizione->setText(description);
    if (w.txtThird) w.txtThird->setText(third);
    w.txtNote->setPlainText(QStringLiteral("  una nota  "));
}

} // namespace

// Qt Test runs each private slot in the order declared and calls the slot of the same name ending
// in _data first to get its rows. A test not declared here is not run. The class has no fields,
// and each test builds its own Shop, so tests hand nothing to each other through this object.
class TestCodeTables : public QObject
{
    Q_OBJECT

private slots:
    void everyWindow_data();
    void everyWindow();
    void boxesTakeTheLayoutWidths_data();
    void boxesTakeTheLayoutWidths();
    void gridCaptionsAreFixedTexts_data();
    void gridCaptionsAreFixedTexts();
    void misnamedPrintColumnEmptiesTheReport();
    void checks_data();
    void checks();
    void vatLimitAtNew_data();
    void vatLimitAtNew();
    void vatLimitInsideTheSave();
    void vatSaveWaitsForABusyArchive();
    void deleteRefusedWhileNamed();
    void lookupByCode();
    void designerAndPrintRight();
    void keyboard();
    void tabLeavesTheNotesBox();
    void leavingWithAPendingEditAsksFirst_data();
    void leavingWithAPendingEditAsksFirst();
    void everyButtonRunsItsActionOnClick();
    void shortcutsAreTheWindowsAndFollowTheActions();
    void operationsFollowTheirTypeNotTheirTexts_data();
    void operationsFollowTheirTypeNotTheirTexts();
    void buttonsStandInOrderWithTheirLanguageTexts();
    void narrowWindowShowsPicturesOnly();
    void helpPages();
    void openedByName();
};

// Makes one row per descriptor, so a new code table is tested without a change here unless it has
// a third value. A numeric third is typed as "22" and expected back as 22.0, a text third is "PZ",
// and a table with neither gets an empty text and an invalid QVariant.
void TestCodeTables::everyWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("printColumn"); // where the third value is printed
    // A window missing from this hash gets an empty column name, and its printed rows are then
    // read without the third value. A new table with a third value needs an entry, or "3:Alfa" is
    // compared with "3:Alfa:PZ" and the test fails.
    const QHash<QString, QString> printColumns{
        {QStringLiteral("frmAliquoteIVA"), QStringLiteral("Aliquota")},
        {QStringLiteral("frmUnitaDiMisura"), QStringLiteral("Abbreviazione")},
        {QStringLiteral("frmSconti"), QStringLiteral("Sconto")}};
    for (const CodeTableDescriptor& d : codeTables()) {
        QString third;
        QVariant stored;
        if (d.thirdNumeric) {
            third = QStringLiteral("22");
            stored = 22.0;
        } else if (d.hasThird()) {
            third = QStringLiteral("PZ");
            stored = QStringLiteral("PZ");
        }
        QTest::newRow(qPrintable(d.window)) << d.window << third << stored << printColumns.value(d.window);
    }
}

// Takes one window through its whole cycle, each step building on the last: keys 1, 2 and 4 leave
// a gap, the save fills it with 3, the print lists all four rows, and the delete removes the row
// that the print left shown.
void TestCodeTables::everyWindow()
{
    QFETCH(QString, window);
    QFETCH(QString, third);
    QFETCH(QVariant, stored);
    QFETCH(QString, printColumn);
    const CodeTableDescriptor& d = *codeTable(window);
    Shop shop;

    // An empty table: only new, help and close.
    {
        // The block ends this window before any row is inserted, so the second window is the one
        // that loads the filled table.
        frmCodeTable empty(d);
        empty.fnInit();
        QCOMPARE(empty.windowTitle(), lng(d.section, QStringLiteral("Titolo")));
        QCOMPARE(empty.minimumSize(), QSize(562, 500));
        QVERIFY(enabled(empty, B::Nuovo) && enabled(empty, B::Aiuto) && enabled(empty, B::Chiudi));
        QVERIFY(!enabled(empty, B::Modifica) && !enabled(empty, B::Stampa) && !enabled(empty, B::EXECodice));
    }

    // The gap at 3 tells the lowest free key from the highest plus one, which would be 5.
    shop.insert(d, {1, 2, 4});
    frmCodeTable w(d);
    w.fnInit();
    QCOMPARE(w.txtCodice->text(), QStringLiteral("1")); // "Voce 1" comes first by description
    QVERIFY(w.txtDescrizione->isReadOnly());

    // New, then save: the row takes the lowest free key.
    w.controller().press(B::Nuovo);
    // Throughout these tests Operation is 0 while browsing, 1 while adding and 2 while editing.
    QCOMPARE(w.Operation(), 1);
    QVERIFY(!w.txtDescrizione->isReadOnly());
    // With the grid disabled the user cannot move to another row while the boxes hold an unsaved
    // one.
    QVERIFY(!w.grdMainTable->isEnabled());
    QVERIFY(w.txtDescrizione->text().isEmpty());
    typeRow(w, QStringLiteral("  Alfa  "), third);
    // Answers are queued before the press, because the question is asked and answered inside
    // press, and the next line already checks the outcome.
    shop.prompt.answers.push_back(vbYes);
    w.controller().press(B::Salva);
    QCOMPARE(w.Operation(), 0);
    QSqlQuery q =
        sqlExec(Archive::archive(),
                QStringLiteral("SELECT sDescrizione, sNote FROM %1 WHERE %2 = 3").arg(d.table, d.keyField));
    // Finding a row under key 3 is what proves the choice of key; the values then show that the
    // blanks around "Alfa" and "una nota" were cut off.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Alfa"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("una nota"));
    if (d.hasThird())
        QCOMPARE(sqlScalar(
                     Archive::archive(),
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 3").arg(d.thirdField, d.table, d.keyField)),
                 stored);
    // The first row of the reloaded list is current, and its boxes show it, key included.
    QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Alfa"));
    // "Alfa" sorts before each "Voce", so the new row heads the list although its key is neither
    // the lowest nor the highest.
    QCOMPARE(w.txtCodice->text(), QStringLiteral("3"));

    // Print: every row in the list's order into the print table, the row shown is shown again.
    w.fnCallFindRecord(2);
    shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); }); // the preview
    w.controller().press(B::Stampa);
    // The scripted step is taken out when a dialog uses it, so an empty queue shows that the
    // preview opened. The size_t is there because QCOMPARE wants the same type on both sides.
    QCOMPARE(shop.prompt.dialogs.size(), size_t(0));
    // Without an ORDER BY the database may return rows in any order; rowid gives them as they were
    // written, and that order is what the test compares.
    QSqlQuery p =
        sqlExec(fnOpenPrintDatabase(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(d.printTable));
    QStringList printed;
    while (p.next()) {
        QCOMPARE(p.value(QStringLiteral("ID")), p.value(QStringLiteral("Codice")));
        QString row = p.value(QStringLiteral("Codice")).toString() + QLatin1Char(':') +
                      p.value(QStringLiteral("Descrizione")).toString();
        if (!printColumn.isEmpty()) row += QLatin1Char(':') + p.value(printColumn).toString();
        printed << row;
    }
    // The expected text follows the descriptor: 22.0 becomes "22", so a rate row reads
    // "3:Alfa:22", a unit row "3:Alfa:PZ", and a table without a third value just "3:Alfa".
    const QString t = d.hasThird() ? QLatin1String(":") + stored.toString() : QString();
    // Rows from insert have no third value, which reads as an empty text, yet the colon is still
    // added wherever a print column is named: "1:Voce 1:".
    const QString none = d.hasThird() ? QStringLiteral(":") : QString(); // rows stored without a third value
    QCOMPARE(printed, (QStringList{QStringLiteral("3:Alfa") + t, QStringLiteral("1:Voce 1") + none,
                                   QStringLiteral("2:Voce 2") + none, QStringLiteral("4:Voce 4") + none}));
    // Key 2 was chosen before printing because it is not the head of the list. A window that
    // merely reloaded would stand on "Alfa", key 3, as it did after the save.
    QCOMPARE(w.txtCodice->text(), QStringLiteral("2"));
    QVERIFY(llMain().fieldNames().contains(d.printPrefix + QStringLiteral("_Descrizione")));

    // Delete the row shown; its key is free again.
    shop.prompt.answers.push_back(vbYes);
    w.controller().press(B::Elimina);
    // Three seeded rows and one saved make four; the delete leaves three, and the next check makes
    // sure that the missing one is key 2.
    QCOMPARE(shop.count(d.table), 3);
    QVERIFY(!sqlScalar(Archive::archive(),
                       QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 2").arg(d.table, d.keyField))
                 .toBool());
    QCOMPARE(shop.prompt.unexpected, 0);
}

void TestCodeTables::boxesTakeTheLayoutWidths_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length"); // the most the box takes
    for (const CodeTableDescriptor& d : codeTables()) {
        // Kept as a QByteArray so that + joins it with the literal into a row name; Qt Test copies
        // the name, so the temporary may go.
        const QByteArray w = d.window.toLatin1();
        QTest::newRow(w + " description") << d.window << "txtDescrizione"
                                          << "sDescrizione" << 30;
        QTest::newRow(w + " notes") << d.window << "txtNote"
                                    << "sNote" << 255;
    }
    // The rates are numbers, whose fields have no width: their boxes keep two digits of their own.
    QTest::newRow("rate") << "frmAliquoteIVA"
                          << "txtAliquota"
                          << "dAliquota" << 2;
    QTest::newRow("discount") << "frmSconti"
                              << "txtSconto"
                              << "dSconto" << 2;
    QTest::newRow("abbreviation") << "frmUnitaDiMisura"
                                  << "txtAbbreviazione"
                                  << "sAbbreviazione" << 3;
}

// Types or sets more than a box may hold and checks what is left. Boxes are looked up by object
// name, and the type found decides the way: a line edit has a maximum length that can be read,
// while a plain text edit has none in Qt, so only its content can be checked.
void TestCodeTables::boxesTakeTheLayoutWidths()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(int, length);
    const CodeTableDescriptor& d = *codeTable(window);
    Shop shop;
    frmCodeTable w(d);
    w.fnInit();
    // A width of 0 stands for a number field, which has no width of its own; the expected length
    // is then checked on the box alone.
    const int width = fieldWidth(d.table, field);
    QVERIFY(width == length || width == 0); // a text field's width is the layout's
    w.controller().press(B::Nuovo);
    // The digit 7 is accepted by number boxes and text boxes alike, so only the length limit can
    // shorten the text. For a rate, 22 digits are typed and 2 stay; for a description, 50 are
    // typed and 30 stay.
    const QString tooLong(length + 20, QLatin1Char('7'));
    if (auto* line = w.findChild<QLineEdit*>(box)) {
        QCOMPARE(line->maxLength(), length);
        line->setFocus();
        QTest::keyClicks(line, tooLong);
        QCOMPARE(line->text().size(), length);
    } else {
        auto* memo = w.findChild<QPlainTextEdit*>(box);
        // Reached when no line edit has this name; a misspelled box name in the data ends here
        // instead of passing unnoticed.
        QVERIFY(memo);
        memo->setPlainText(tooLong);
        QCOMPARE(memo->toPlainText().size(), length);
    }
}

void TestCodeTables::gridCaptionsAreFixedTexts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("rates") << "frmAliquoteIVA" << QStringList{"Descrizione", "Aliquota"};
    QTest::newRow("units") << "frmUnitaDiMisura" << QStringList{"Descrizione", "Abbreviazione"};
    QTest::newRow("discounts") << "frmSconti" << QStringList{"Descrizione", "Sconto"};
    QTest::newRow("payment terms") << "frmPagamenti" << QStringList{"Descrizione"};
}

// The card's labels follow the language table; the grid's column captions stay as they are.
void TestCodeTables::gridCaptionsAreFixedTexts()
{
    QFETCH(QString, window);
    QFETCH(QStringList, captions);
    const CodeTableDescriptor& d = *codeTable(window);
    Shop shop;
    // Every label gets a word that differs from its grid caption, so a caption that followed the
    // language table would show up in the last comparison.
    QByteArray language = "[" + d.section.toUtf8() + "]\nDescrizione=Testo\nNote=Appunti\n";
    if (d.hasThird()) language += d.thirdLabel.toUtf8() + "=Valore\n";
    // The file has to be there before fnLoadLanguage reads it, and the language has to be loaded
    // before fnInit puts the texts on the labels.
    shop.folder.writeFile("Language.lng", language);
    fnLoadLanguage();
    frmCodeTable w(d);
    w.fnInit();
    // The reset stands before the checks because a failing QCOMPARE leaves the function at once
    // and would carry these texts into the next test. The labels already have their texts and keep
    // them.
    fnResetLanguage();
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblDescrizione"))->text(), QStringLiteral("Testo"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblNote"))->text(), QStringLiteral("Appunti"));
    if (d.hasThird())
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lbl") + d.thirdLabel)->text(),
                 QStringLiteral("Valore"));
    QStringList shown;
    // The captions are collected over all columns of the model, so a column too many fails the
    // comparison just as a wrong text does.
    for (int c = 0; c < w.grdMainTable->model()->columnCount(); ++c)
        shown << w.grdMainTable->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(shown, captions);
}

// A window that names a print column the table lacks prints nothing rather than a misplaced value,
// and says so; the rows of an earlier print do not show in its place.
void TestCodeTables::misnamedPrintColumnEmptiesTheReport()
{
    // Fills the row as the real window does and then, on request, sets one more value under a
    // column name that the print table does not have.
    struct Misnamed : frmCodeTable
    {
        using frmCodeTable::frmCodeTable;
        // Off for the first print, which puts two good rows into the print table; without them the
        // empty table after the second print would prove nothing.
        bool misname = false;
        void printRow(const QSqlRecord& row, PrintRow& print) override
        {
            frmCodeTable::printRow(row, print);
            // The name is one letter short of Aliquota, the real column. Correcting it would take
            // away the error this test is about.
            if (misname) print.set(QStringLiteral("Aliqota"), row.value(QStringLiteral("dAliquota")));
        }
    };
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmAliquoteIVA"));
    Shop shop;
    shop.insert(d, {1, 2});
    Misnamed w(d);
    w.fnInit();
    // Runs the query again at each call, since the two prints leave different contents in the
    // table.
    const auto printed = [] {
        return sqlScalar(fnOpenPrintDatabase(), QStringLiteral("SELECT COUNT(*) FROM tblAliquoteIVA"))
            .toInt();
    };
    shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); });
    w.controller().press(B::Stampa);
    QCOMPARE(printed(), 2);

    w.misname = true;
    // One message is expected for each of the two rows, announced before the press that causes it.
    // Qt Test fails the test when an announced message does not arrive, so this is a check as well
    // as a way to keep the log quiet.
    for (int i = 0; i < 2; ++i)
        QTest::ignoreMessage(QtCriticalMsg, "PrintRow: print table tblAliquoteIVA has no column Aliqota");
    shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); });
    w.controller().press(B::Stampa);
    QCOMPARE(printed(), 0);
    QCOMPARE(w.txtCodice->text(), QStringLiteral("1")); // the window stays on its row
}

// The stored value is read only for rows that are saved, so failing rows carry an empty QVariant.
// Saved rows must name a window with a third value, because the test reads that field and
// dereferences txtThird.
void TestCodeTables::checks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("failsOn"); // the label of the message; empty: saved
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("blank description") << "frmGruppiArticoli"
                                       << "   "
                                       << ""
                                       << "Descrizione" << QVariant();
    QTest::newRow("unit without abbreviation") << "frmUnitaDiMisura"
                                               << "Pezzi"
                                               << ""
                                               << "Abbreviazione" << QVariant();
    // With both boxes empty the first message must name the description, which fixes the order of
    // the checks.
    QTest::newRow("unit, both empty names the description") << "frmUnitaDiMisura"
                                                            << ""
                                                            << ""
                                                            << "Descrizione" << QVariant();
    // An empty number counts as 0 and is saved, unlike the empty abbreviation above, which is a
    // missing text.
    QTest::newRow("empty rate stores 0") << "frmAliquoteIVA"
                                         << "Esente"
                                         << ""
                                         << "" << QVariant(0.0);
    // The leading zero is lost on the way to a number: "05" is stored as 5.0, and the box reads
    // "5" after the save.
    QTest::newRow("rate 05 stores 5") << "frmSconti"
                                      << "Cinque"
                                      << "05"
                                      << "" << QVariant(5.0);
}

void TestCodeTables::checks()
{
    QFETCH(QString, window);
    QFETCH(QString, description);
    QFETCH(QString, third);
    QFETCH(QString, failsOn);
    QFETCH(QVariant, stored);
    const CodeTableDescriptor& d = *codeTable(window);
    Shop shop;
    frmCodeTable w(d);
    w.fnInit();
    w.controller().press(B::Nuovo);
    typeRow(w, description, third);
    // Queued for every row, but a failed check comes before the save question, so there the answer
    // stays unused and the single message shown is the refusal.
    shop.prompt.answers.push_back(vbYes);
    w.controller().press(B::Salva);
    if (!failsOn.isEmpty()) {
        // The message is titled with the field's label; nothing asked, nothing stored, still new.
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown[0].text, kOmitted);
        // Only the label is looked for, so the title may hold other text around it.
        QVERIFY(shop.prompt.shown[0].title.contains(failsOn));
        QCOMPARE(w.Operation(), 1);
        QCOMPARE(shop.count(d.table), 0);
        return;
    }
    QCOMPARE(w.Operation(), 0);
    // No key is needed in the query: the table was empty, so the row just saved is the only one.
    QCOMPARE(sqlScalar(Archive::archive(), QStringLiteral("SELECT %1 FROM %2").arg(d.thirdField, d.table)),
             stored);
    QCOMPARE(w.txtThird->text(), stored.toString());
}

// The three rows stand below, at and above the limit of four. The row with five makes sure that
// New stays off past the limit and not just when the count equals it.
void TestCodeTables::vatLimitAtNew_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("newEnabled");
    QTest::newRow("3 rows") << 3 << true;
    QTest::newRow("4 rows") << 4 << false;
    QTest::newRow("5 rows") << 5 << false;
}

void TestCodeTables::vatLimitAtNew()
{
    QFETCH(int, rows);
    QFETCH(bool, newEnabled);
    const CodeTableDescriptor& vat = *codeTable(QStringLiteral("frmAliquoteIVA"));
    Shop shop;
    QList<qint64> keys;
    for (int k = 1; k <= rows; ++k)
        keys << k;
    // The rows go in without the window, as New would not let the fifth one through.
    shop.insert(vat, keys);
    frmCodeTable w(vat);
    w.fnInit();
    QCOMPARE(enabled(w, B::Nuovo), newEnabled);
    // Rows past the limit stay editable and deletable.
    QVERIFY(enabled(w, B::Modifica) && enabled(w, B::Elimina));
    // The other tables know no limit.
    const CodeTableDescriptor& sconti = *codeTable(QStringLiteral("frmSconti"));
    // The same number of rows goes into the discounts, so the only difference between the two
    // windows is the table.
    shop.insert(sconti, keys);
    frmCodeTable other(sconti);
    other.fnInit();
    QVERIFY(enabled(other, B::Nuovo));

    // Only this row can show the change: from 4 a delete leads to 3, below the limit, from 5 it
    // would lead to 4, still at the limit, and with 3 New was enabled from the start.
    if (rows == 4) {
        // Deleting one row enables New again.
        shop.prompt.answers.push_back(vbYes);
        w.controller().press(B::Elimina);
        QVERIFY(enabled(w, B::Nuovo));
    }
}

// New is allowed at three rows, but a fourth arrives while the form is open. The count taken at
// New is out of date by then, so the save has to count again before it writes.
void TestCodeTables::vatLimitInsideTheSave()
{
    const CodeTableDescriptor& vat = *codeTable(QStringLiteral("frmAliquoteIVA"));
    Shop shop;
    shop.insert(vat, {1, 2, 3});
    frmCodeTable w(vat);
    w.fnInit();
    w.controller().press(B::Nuovo);
    typeRow(w, QStringLiteral("Quarta"), QStringLiteral("10"));

    // Another user stores the fourth rate from their own connection meanwhile.
    QVERIFY(
        OtherUser().exec(QStringLiteral("INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) "
                                        "VALUES (4, 'Altrui', 4)")));

    shop.prompt.answers.push_back(vbYes);
    w.controller().press(B::Salva);
    // Four rows are the seeded three and the other user's; a fifth would mean that the save relied
    // on the earlier count.
    QCOMPARE(shop.count(vat.table), 4);
    // The save question was shown first and answered Yes, so the refusal is the last message and
    // not the only one.
    QCOMPARE(shop.prompt.shown.last().text, kNotDone);
    QCOMPARE(w.Operation(), 1); // still adding: the user cancels

    // Cancelling asks a question of its own, which needs a second Yes.
    shop.prompt.answers.push_back(vbYes);
    w.controller().press(B::Annulla);
    QCOMPARE(w.Operation(), 0);
    QCOMPARE(shop.count(vat.table), 4);
}

// The save runs into an archive held by another connection and opens the retry window inside
// press. A timer in that window's event loop frees the archive after two attempts, a later attempt
// succeeds, the window closes and press returns.
void TestCodeTables::vatSaveWaitsForABusyArchive()
{
    const CodeTableDescriptor& vat = *codeTable(QStringLiteral("frmAliquoteIVA"));
    Shop shop;
    shop.insert(vat, {1});
    frmCodeTable w(vat);
    w.fnInit();
    w.controller().press(B::Nuovo);
    typeRow(w, QStringLiteral("Seconda"), QStringLiteral("10"));

    // Another user's save holds the archive until the retry window has tried twice.
    OtherUser other;
    // The hold must be in place before the save starts, or the save would go straight through and
    // no retry window would open.
    QVERIFY(other.hold());
    // The callback keeps a reference to the other connection. That is sound because the dialog
    // runs and closes within the press below, while that connection is still in scope.
    shop.prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([&other](QDialog* d) {
        auto* retry = qobject_cast<frmAggiornaRecord*>(d);
        QVERIFY(retry);
        // Shortens the pause between attempts to 10 ms so that the test does not wait for the
        // normal one.
        retry->setInterval(10);
        // Owned by the retry window, so the timer goes with it and cannot fire after the dialog is
        // gone.
        auto* watch = new QTimer(retry);
        QObject::connect(watch, &QTimer::timeout, retry, [&other, retry, watch] {
            if (retry->attempts() < 2) return;
            // Stopped before the commit, so a later tick cannot commit a second time.
            watch->stop();
            QVERIFY(other.commit());
        });
        watch->start(1);
    }));
    shop.prompt.answers.push_back(vbYes);
    w.controller().press(B::Salva);
    QCOMPARE(shop.prompt.dialogTitles, QStringList{"Aggiornamento dell'archivio in corso..."});
    QCOMPARE(shop.prompt.shown.size(), 1); // the save question alone: no "interrupted"
    QCOMPARE(w.Operation(), 0);
    // The row seeded at the start and the one saved after the wait; a retry that wrote twice would
    // give three.
    QCOMPARE(shop.count(vat.table), 2);
}

void TestCodeTables::deleteRefusedWhileNamed()
{
    const CodeTableDescriptor& vat = *codeTable(QStringLiteral("frmAliquoteIVA"));
    Shop shop;
    shop.insert(vat, {1});
    DbError err = DbError::None;
    sqlExec(Archive::archive(),
            QStringLiteral(
                "INSERT INTO tblArticoli (IDArticolo, sDescrizione, IDAliquota) VALUES (1, 'Vite', 1)"),
            {}, &err);
    // Checked because without the article nothing would name the rate, and the delete would
    // rightly succeed.
    QCOMPARE(err, DbError::None);
    frmCodeTable w(vat);
    w.fnInit();
    shop.prompt.answers.push_back(vbYes);
    w.controller().press(B::Elimina);
    // The question was answered Yes, so the refusal comes after it: the general text, a blank line
    // and the place where the record is used.
    QCOMPARE(shop.prompt.shown.last().text,
             kNotDone + QStringLiteral("\n\nIl record è utilizzato in: Articoli"));
    QCOMPARE(shop.prompt.shown.last().title, QStringLiteral("Aliquote IVA"));
    QCOMPARE(shop.count(vat.table), 1);
    QCOMPARE(w.txtCodice->text(), QStringLiteral("1"));
}

void TestCodeTables::lookupByCode()
{
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmPagamenti"));
    Shop shop;
    shop.insert(d, {1, 2, 3});
    frmCodeTable w(d);
    w.fnInit();
    QCOMPARE(w.button(B::EXECodice)->toolTip(), QStringLiteral("Seleziona [Codice]"));
    // The lookup dialog is modal and the click below does not return until it closes, so
    // everything done in it has to be scripted beforehand.
    shop.prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([](QDialog* dlg) {
        auto* cerca = qobject_cast<frmCerca*>(dlg);
        QVERIFY(cerca);
        QCOMPARE(cerca->SearchTable(), QStringLiteral("tblPagamenti"));
        cerca->txtCerca->setText(QStringLiteral("2"));
        cerca->cmdOK->click();
    }));
    QTest::mouseClick(w.button(B::EXECodice), Qt::LeftButton);
    // The window started on key 1, so key 2 can only come from the code typed in the dialog.
    QCOMPARE(w.txtCodice->text(), QStringLiteral("2"));
    QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Voce 2"));
}

void TestCodeTables::designerAndPrintRight()
{
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmAspetti"));
    Shop shop;
    shop.insert(d, {1, 2});
    const DesignerSpy designer;
    frmCodeTable w(d);
    w.fnInit();
    w.show();
    // Shift, Ctrl or Alt on the click opens the designer on the same project.
    for (Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        QTest::mouseClick(w.button(B::Stampa), Qt::LeftButton, m);
    // One entry for each of the three modifiers, all naming the same project file; the empty list
    // of dialog titles then shows that no preview opened as well.
    QCOMPARE(designer.files(), QStringList(3, QStringLiteral("aspetti.lst")));
    QVERIFY(shop.prompt.dialogTitles.isEmpty());

    // Without the print right: the refusal, no designer.
    session().bStampa = false;
    QTest::mouseClick(w.button(B::Stampa), Qt::LeftButton, Qt::ShiftModifier);
    // Still the three from before, so the refused click added none.
    QCOMPARE(designer.opened().size(), 3);
    QCOMPARE(shop.prompt.shown.last().text,
             QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!"));
}

void TestCodeTables::keyboard()
{
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmClassiArticoli"));
    Shop shop;
    shop.insert(d, {1, 2, 3});
    QWidget host;
    frmCodeTable w(d);
    w.fnInit();
    showInWorkArea(host, w);
    // Ctrl+Shift+0 moves to the last row and Ctrl+Shift+7 to the first. Going to the last row
    // first makes both moves visible, since the window opens on key 1.
    QTest::keyClick(w.grdMainTable, Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.txtCodice->text(), QStringLiteral("3"));
    QTest::keyClick(w.grdMainTable, Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.txtCodice->text(), QStringLiteral("1"));
    // Ctrl+Shift+P prints into the preview, never the designer, though Shift is held.
    const DesignerSpy designer;
    shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); });
    QTest::keyClick(w.grdMainTable, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(designer.isEmpty());
    // The scripted preview was used up, which proves that the key did print and was not just
    // ignored.
    QCOMPARE(shop.prompt.dialogs.size(), size_t(0));
    // Back from the preview, the window is active again with the focus where it was.
    host.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &host);
    w.grdMainTable->setFocus();
    // Ctrl+Alt+Shift does nothing; Ctrl+Shift+M edits, once.
    QTest::keyClick(w.grdMainTable, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QCOMPARE(w.Operation(), 0);
    QTest::keyClick(w.grdMainTable, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.Operation(), 2);
    // The description box filters by its tag: a box with "Standard" drops a character outside its set.
    w.txtDescrizione->setFocus();
    // Emptied first, because the box still holds the text of the row being edited, "Voce 1".
    w.txtDescrizione->clear();
    QTest::keyClicks(w.txtDescrizione, QStringLiteral("A~b"));
    QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Ab"));
    // Ctrl+Shift+A asks to cancel; the answer No keeps editing.
    shop.prompt.answers.push_back(vbNo);
    QTest::keyClick(w.txtDescrizione, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // The preview was a dialog and is not counted among the messages, so the cancel question is
    // the first one here.
    QCOMPARE(shop.prompt.shown.size(), 1);
    QCOMPARE(w.Operation(), 2);
}

// Tab in the notes box moves on to the next box, as in every other box; Shift+Tab comes back.
void TestCodeTables::tabLeavesTheNotesBox()
{
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmAliquoteIVA"));
    Shop shop;
    shop.insert(d, {1});
    QWidget host;
    frmCodeTable w(d);
    w.fnInit();
    showInWorkArea(host, w);
    w.controller().press(B::Modifica);
    QCOMPARE(w.Operation(), 2);
    w.txtNote->setFocus();
    QVERIFY(w.txtNote->hasFocus());
    QTest::keyClicks(w.txtNote, QStringLiteral("nota"));
    // A QPlainTextEdit by default takes Tab as a character of its text, so the box has to be told
    // to pass it on. The text is checked as well as the focus, since a tab could be inserted and
    // the focus still move.
    QTest::keyClick(w.txtNote, Qt::Key_Tab);
    QCOMPARE(w.txtNote->toPlainText(), QStringLiteral("nota"));
    QWidget* next = QApplication::focusWidget();
    QVERIFY(next && next != w.txtNote);
    // Qt reports Shift+Tab as Key_Backtab, so this is the key to send, and it goes to whichever
    // box received the focus.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(w.txtNote->hasFocus());
    QCOMPARE(w.txtNote->toPlainText(), QStringLiteral("nota"));
}

void TestCodeTables::leavingWithAPendingEditAsksFirst_data()
{
    QTest::addColumn<bool>("logOff"); // else the exit
    QTest::addColumn<int>("cancelAnswer");
    // The answers are cast to int because a value streamed into a data row must have exactly the
    // type declared for its column.
    QTest::newRow("exit, edit kept") << false << int(vbNo);
    QTest::newRow("exit, edit dropped") << false << int(vbYes);
    QTest::newRow("log-off, edit kept") << true << int(vbNo);
    QTest::newRow("log-off, edit dropped") << true << int(vbYes);
}

// Leaving the program or logging off while a code-table window is editing: after the exit or log-off
// question, the window's cancel question; No keeps the program, the user and the edit.
void TestCodeTables::leavingWithAPendingEditAsksFirst()
{
    // Runs four cases over one path: open a window, leave an edit pending, then exit or log off.
    // The first question is always answered Yes; the data decides the second, and with it whether
    // the window, the user and the program stay.
    QFETCH(bool, logOff);
    QFETCH(int, cancelAnswer);
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmSconti"));
    Shop shop;
    shop.insert(d, {1});
    // fnOpenForm finds a window by its registered name, so this comes before the first opening.
    registerCatalogueWindows();
    session().sNominativo = QStringLiteral("Mario Rossi");
    mdiMain main;
    main.fnInit();
    main.show();
    int logins = 0;
    // Stands in for the login dialog: it counts its calls and changes the user name, so the status
    // text shows whether a new login took place.
    main.setLoginProcedure([&logins] {
        ++logins;
        session().sNominativo = QStringLiteral("Anna Bianchi");
        return -1;
    });
    QVERIFY(fnOpenForm(d.window));
    // A QPointer turns null when its object is deleted; with it the test can tell a closed window
    // from one that was kept, where a plain pointer would dangle.
    QPointer<frmCodeTable> w = qobject_cast<frmCodeTable*>(frmCurrentChild());
    QVERIFY(w);
    w->controller().press(B::Modifica);
    QCOMPARE(w->Operation(), 2);
    w->txtDescrizione->setText(QStringLiteral("Sconto cambiato"));

    shop.prompt.answers = {vbYes, cancelAnswer};
    if (logOff)
        main.toolBarAction(QStringLiteral("mnuFLDisconnetti"))->trigger();
    else
        main.menuAction(QStringLiteral("mnuFLEsci"))->trigger();
    // Objects released with deleteLater go only when their event is delivered, and no event loop
    // runs here. Without this the closed window could still exist and the pointer would not be
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(shop.prompt.shown.size(), 2);
    QCOMPARE(shop.prompt.shown.at(0).text, logOff ? QStringLiteral("Confermi l'operazione?")
                                                  : QStringLiteral("Confermi l'uscita dall'applicazione?"));
    QCOMPARE(shop.prompt.shown.at(1).text,
             QStringLiteral("Confermi l'annullamento delle operazioni in corso?"));
    QCOMPARE(shop.prompt.shown.at(1).title, lng(d.section, QStringLiteral("Titolo")));
    const QString stored =
        sqlScalar(Archive::archive(),
                  QStringLiteral("SELECT sDescrizione FROM %1 WHERE %2 = 1").arg(d.table, d.keyField))
            .toString();
    QCOMPARE(stored, QStringLiteral("Voce 1")); // nothing was saved either way
    if (cancelAnswer == vbNo) {
        QVERIFY(w);
        QCOMPARE(frmCurrentChild(), w.data());
        QCOMPARE(w->Operation(), 2);
        QCOMPARE(w->txtDescrizione->text(), QStringLiteral("Sconto cambiato"));
        QVERIFY(main.isVisible() && !main.isEnding());
        QCOMPARE(logins, 0);
        QVERIFY(main.statusText().endsWith(QStringLiteral("Mario Rossi")));
    } else {
        QVERIFY(!w);
        QVERIFY(!frmCurrentChild());
        // Only the exit ends the program; a log-off keeps the main window running and calls the
        // login once.
        QCOMPARE(main.isEnding(), !logOff);
        QCOMPARE(logins, logOff ? 1 : 0);
        if (logOff) QVERIFY(main.statusText().endsWith(QStringLiteral("Anna Bianchi")));
    }
    // After the answer No the window is still open. It is closed here and its deferred deletion
    // carried out, so that the next data row starts without it.
    fnCloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A click on each button runs what the button stands for.
void TestCodeTables::everyButtonRunsItsActionOnClick()
{
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmPagamenti"));
    Shop shop;
    // Catches the address that the help button opens, so that no browser starts.
    RecordingUrlOpener urls;
    const auto description = [&d](qint64 key) {
        return sqlScalar(Archive::archive(),
                         QStringLiteral("SELECT sDescrizione FROM %1 WHERE %2 = ?").arg(d.table, d.keyField),
                         {key})
            .toString();
    };
    struct Case
    {
        RecordButton button;
        // May be left empty when the button already works in a freshly opened window; calling an
        // empty std::function throws, hence the test before the call in the loop.
        std::function<void(frmCodeTable&)> before; // brings the button to life, scripts the answers
        std::function<void(frmCodeTable&)> ran;    // what shows that its action ran
    };
    const QList<Case> cases{
        {B::Nuovo, {}, [](frmCodeTable& w) { QCOMPARE(w.Operation(), 1); }},
        {B::Modifica, {}, [](frmCodeTable& w) { QCOMPARE(w.Operation(), 2); }},
        {B::Annulla,
         [&shop](frmCodeTable& w) {
             // Annulla works only while a change is pending, so an edit is started first.
             w.controller().press(B::Modifica);
             shop.prompt.answers.push_back(vbYes);
         },
         [&shop](frmCodeTable& w) {
             QCOMPARE(shop.prompt.shown.last().text, lng(Lng::MessaggiDiConfema::Annulla));
             QCOMPARE(w.Operation(), 0);
         }},
        {B::Salva,
         [&shop](frmCodeTable& w) {
             w.controller().press(B::Modifica);
             w.txtDescrizione->setText(QStringLiteral("Cambiata"));
             shop.prompt.answers.push_back(vbYes);
         },
         [&description](frmCodeTable& w) {
             QCOMPARE(w.Operation(), 0);
             // The edit is on key 1, the row a fresh window stands on.
             QCOMPARE(description(1), QStringLiteral("Cambiata"));
         }},
        {B::Elimina, [&shop](frmCodeTable&) { shop.prompt.answers.push_back(vbYes); },
         [&shop, &d](frmCodeTable&) { QCOMPARE(shop.count(d.table), 2); }},
        {B::Stampa,
         [&shop](frmCodeTable&) {
             shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); }); // the preview
         },
         [&shop, &d](frmCodeTable&) {
             QCOMPARE(shop.prompt.dialogs.size(), size_t(0));
             // One printed row for each of the three rows the loop puts back before every case.
             QCOMPARE(sqlScalar(fnOpenPrintDatabase(), QStringLiteral("SELECT COUNT(*) FROM ") + d.printTable)
                          .toInt(),
                      3);
         }},
        {B::Primo, [](frmCodeTable& w) { w.controller().press(B::Ultimo); },
         [](frmCodeTable& w) { QCOMPARE(w.txtCodice->text(), QStringLiteral("1")); }},
        {B::Precedente, [](frmCodeTable& w) { w.controller().press(B::Ultimo); },
         [](frmCodeTable& w) { QCOMPARE(w.txtCodice->text(), QStringLiteral("2")); }},
        {B::Successivo, {}, [](frmCodeTable& w) { QCOMPARE(w.txtCodice->text(), QStringLiteral("2")); }},
        {B::Ultimo, {}, [](frmCodeTable& w) { QCOMPARE(w.txtCodice->text(), QStringLiteral("3")); }},
        {B::Aiuto,
         {},
         [&urls, &d](frmCodeTable&) {
             QCOMPARE(urls.opened.size(), 1);
             // Taking the address out leaves the recorder empty for whatever follows.
             QCOMPARE(QFileInfo(urls.opened.takeFirst().toLocalFile()).fileName(), d.helpPage);
         }},
        {B::Chiudi, {}, [](frmCodeTable& w) { QVERIFY(!w.isVisible()); }},
        {B::EXECodice,
         [&shop](frmCodeTable&) {
             shop.prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([](QDialog* dlg) {
                 auto* cerca = qobject_cast<frmCerca*>(dlg);
                 cerca->txtCerca->setText(QStringLiteral("3"));
                 cerca->cmdOK->click();
             }));
         },
         [](frmCodeTable& w) { QCOMPARE(w.txtCodice->text(), QStringLiteral("3")); }},
    };
    // A button added to the enum without a case of its own fails here.
    QCOMPARE(cases.size(), kRecordButtonCount);
    for (const Case& c : cases) {
        // Earlier cases change and delete rows, so each case starts again from the keys 1 to 3 and
        // with a new window.
        sqlExec(Archive::archive(), QStringLiteral("DELETE FROM ") + d.table);
        shop.insert(d, {1, 2, 3});
        frmCodeTable w(d);
        w.fnInit();
        w.show();
        if (c.before) c.before(w);
        // click() on a disabled button does nothing, so a wrong preparation is reported here under
        // the button's name instead of as a failed result.
        QVERIFY2(w.button(c.button)->isEnabled(), qPrintable(recordButtonKey(c.button)));
        w.button(c.button)->click();
        c.ran(w);
        // A check that fails inside a lambda leaves only that lambda, so the loop is still running
        // and can say which button it was.
        if (QTest::currentTestFailed())
            qWarning("after the %s button", qPrintable(recordButtonKey(c.button)));
        // An answer or dialog left over would be used by the next case and hide or cause an error
        // there.
        QVERIFY(shop.prompt.answers.empty() && shop.prompt.dialogs.empty());
    }
    QCOMPARE(shop.prompt.unexpected, 0);
}

// The Ctrl+Shift keys act on the window they are typed in, and only through an enabled action.
void TestCodeTables::shortcutsAreTheWindowsAndFollowTheActions()
{
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmPagamenti"));
    Shop shop;
    shop.insert(d, {1, 2, 3});
    QWidget host;
    frmCodeTable w(d);
    w.fnInit();
    showInWorkArea(host, w);
    const Qt::KeyboardModifiers cs = Qt::ControlModifier | Qt::ShiftModifier;

    // An action disabled by hand keeps its key from running it, though browsing would allow editing.
    w.action(B::Modifica)->setEnabled(false);
    QTest::keyClick(w.grdMainTable, Qt::Key_M, cs);
    QCOMPARE(w.Operation(), 0);
    // With the action enabled again the same key works, so it was the action that held it back and
    // not the focus or the key.
    w.action(B::Modifica)->setEnabled(true);
    QTest::keyClick(w.grdMainTable, Qt::Key_M, cs);
    QCOMPARE(w.Operation(), 2);

    // While editing, the keys of the disabled buttons do nothing.
    for (Qt::Key key :
         {Qt::Key_N, Qt::Key_E, Qt::Key_P, Qt::Key_C, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0})
        QTest::keyClick(w.txtDescrizione, key, cs);
    QCOMPARE(w.Operation(), 2);
    // Ctrl+Shift+0 was among the keys sent and would have moved to key 3.
    QCOMPARE(w.txtCodice->text(), QStringLiteral("1"));
    QVERIFY(w.isVisible());
    // Neither a delete question nor a print preview came up; Ctrl+Shift+A, whose button is enabled
    // during an edit, is then answered and ends it.
    QVERIFY(shop.prompt.shown.isEmpty() && shop.prompt.dialogTitles.isEmpty());
    shop.prompt.answers.push_back(vbYes);
    QTest::keyClick(w.txtDescrizione, Qt::Key_A, cs);
    QCOMPARE(w.Operation(), 0);

    // A key typed in another window is not this window's.
    QLineEdit elsewhere;
    // A window of its own, outside host, so the key reaches the same program but not the window
    // under test.
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    elsewhere.setFocus();
    QTest::keyClick(&elsewhere, Qt::Key_0, cs);
    QCOMPARE(w.txtCodice->text(), QStringLiteral("1"));
    focusGrid(host, w);
    QTest::keyClick(w.grdMainTable, Qt::Key_0, cs);
    QCOMPARE(w.txtCodice->text(), QStringLiteral("3"));
    // Ctrl+Shift with a keypad digit is no move.
    QTest::keyClick(w.grdMainTable, Qt::Key_7, cs | Qt::KeypadModifier);
    // The window was left on the last row, so a keypad 7 taken as a move to the first would show
    // 1.
    QCOMPARE(w.txtCodice->text(), QStringLiteral("3"));
    QCOMPARE(shop.prompt.unexpected, 0);
}

// New adds, Salva saves and Elimina deletes whatever the language file calls them.
void TestCodeTables::operationsFollowTheirTypeNotTheirTexts_data()
{
    // Raw bytes, as they are written to the language file.
    QTest::addColumn<QByteArray>("language");
    QTest::newRow("Elimina and Salva share one text")
        << QByteArray("[AGGIORNA RECORD]\nElimina=Operazione\nSalva=Operazione\n");
    QTest::newRow("blank entries") << QByteArray("[AGGIORNA RECORD]\nElimina=\nModifica=\nNuovo=\nSalva=\n");
    QTest::newRow("Nuovo=Eliminazione") << QByteArray("[AGGIORNA RECORD]\nNuovo=Eliminazione\n");
}

// Goes through New, save, edit, save and delete by clicking the buttons, and after each step
// compares the row count and the row itself, so an operation picked by its caption would add,
// change or remove the wrong thing.
void TestCodeTables::operationsFollowTheirTypeNotTheirTexts()
{
    QFETCH(QByteArray, language);
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmAspetti"));
    Shop shop;
    shop.folder.writeFile("Language.lng", language);
    fnLoadLanguage();
    shop.insert(d, {1, 2});
    // Hands back the QVariant and not its text, so that a row that no longer exists is null and
    // can be told from one with an empty description.
    const auto description = [&d](qint64 key) {
        return sqlScalar(Archive::archive(),
                         QStringLiteral("SELECT sDescrizione FROM %1 WHERE %2 = ?").arg(d.table, d.keyField),
                         {key});
    };
    frmCodeTable w(d);
    w.fnInit();

    w.button(B::Nuovo)->click();
    QCOMPARE(w.Operation(), 1);
    // Unchanged: New only opens an empty form, even when its caption says Eliminazione.
    QCOMPARE(shop.count(d.table), 2);
    w.txtDescrizione->setText(QStringLiteral("Nuova"));
    shop.prompt.answers.push_back(vbYes);
    w.button(B::Salva)->click();
    QCOMPARE(w.Operation(), 0);
    QCOMPARE(shop.count(d.table), 3);
    QCOMPARE(description(3).toString(), QStringLiteral("Nuova"));

    // After the save the list stands on "Nuova", key 3, which sorts before the other rows, so key
    // 1 has to be chosen explicitly.
    w.fnCallFindRecord(1);
    w.button(B::Modifica)->click();
    QCOMPARE(w.Operation(), 2);
    w.txtDescrizione->setText(QStringLiteral("Cambiata"));
    shop.prompt.answers.push_back(vbYes);
    w.button(B::Salva)->click();
    QCOMPARE(description(1).toString(), QStringLiteral("Cambiata"));
    QCOMPARE(shop.count(d.table), 3);

    w.fnCallFindRecord(2);
    shop.prompt.answers.push_back(vbYes);
    w.button(B::Elimina)->click();
    QCOMPARE(shop.count(d.table), 2);
    QVERIFY(description(2).isNull());
    // Only the three questions: no operation failed.
    QCOMPARE(shop.prompt.shown.size(), 3);
    QCOMPARE(shop.prompt.unexpected, 0);
    fnResetLanguage();
}

void TestCodeTables::helpPages()
{
    RecordingUrlOpener recorder;
    Shop shop;
    for (const CodeTableDescriptor& d : codeTables()) {
        frmCodeTable w(d);
        w.fnInit();
        w.controller().press(B::Aiuto);
        QCOMPARE(recorder.opened.size(), 1);
        // toLocalFile gives an empty text for an address that is not a local file, so the checks
        // below also require the page to be on disk.
        const QString page = recorder.opened.takeFirst().toLocalFile();
        QCOMPARE(QFileInfo(page).fileName(), d.helpPage);
        QFile f(page);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(d.helpPage));
        // The title is searched in the raw text of the page, so a page that splits it with markup
        // or writes a letter as an entity does not match.
        QVERIFY(QString::fromUtf8(f.readAll()).contains(lng(d.section, QStringLiteral("Titolo"))));
    }
}

void TestCodeTables::openedByName()
{
    Shop shop;
    // Only the discounts get a row, because only that window is put into editing below, and
    // Modifica needs a row to work on.
    shop.insert(*codeTable(QStringLiteral("frmSconti")), {1});
    registerCatalogueWindows();
    for (const CodeTableDescriptor& d : codeTables()) {
        QVERIFY(fnOpenForm(d.window));
        auto* w = qobject_cast<frmCodeTable*>(frmCurrentChild());
        QVERIFY(w);
        QCOMPARE(w->descriptor().window, d.window);
        QCOMPARE(w->windowTitle(), lng(d.section, QStringLiteral("Titolo"))); // fnInit ran
    }
    // A window with pending work is left only with the user's consent.
    fnOpenForm(QStringLiteral("frmSconti"));
    auto* w = qobject_cast<frmCodeTable*>(frmCurrentChild());
    w->controller().press(B::Modifica);
    shop.prompt.answers.push_back(vbNo);
    // The answer No makes the opening fail as a whole: the call returns false, and the same window
    // stays current with its edit.
    QVERIFY(!fnOpenForm(QStringLiteral("frmAspetti")));
    QCOMPARE(frmCurrentChild(), w);
    QCOMPARE(w->Operation(), 2);
    shop.prompt.answers.push_back(vbYes);
    // After the Yes the old window may be gone, so w is not used again.
    QVERIFY(fnOpenForm(QStringLiteral("frmAspetti")));
    fnCloseAllForms();
}

void TestCodeTables::buttonsStandInOrderWithTheirLanguageTexts()
{
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmSconti"));
    Shop shop;
    // Only one text is replaced; the other tool tips fall back to their built-in words, and the
    // expected list mixes both.
    shop.folder.writeFile("Language.lng", "[PULSANTI]\nNuovo=Aggiungi\n");
    fnLoadLanguage();
    frmCodeTable w(d);
    w.fnInit();
    fnResetLanguage();
    // Left to right as the layout places them.
    QList<QToolButton*> buttons;
    // Stops before EXECodice, which belongs to the code box and not to the row of buttons, leaving
    // twelve.
    for (int i = 0; i < int(B::EXECodice); ++i)
        buttons << w.button(B(i));
    // Sorted by position on the window, so the comparison below judges the layout and not the
    // order of the enum.
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    QStringList names, tips;
    QList<bool> enabled;
    for (QToolButton* b : buttons) {
        names << b->objectName();
        tips << b->toolTip();
        enabled << b->isEnabled();
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    }
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the macro.
    QCOMPARE(names, (QStringList{"imgNuovo", "imgModifica", "imgAnnulla", "imgSalva", "imgElimina",
                                 "imgStampa", "imgPrimo", "imgPrecedente", "imgSuccessivo", "imgUltimo",
                                 "imgAiuto", "imgChiudi"}));
    QCOMPARE(tips, (QStringList{"Aggiungi", "Modifica", "Annulla", "Salva", "Elimina", "Stampa", "Primo",
                                "Precedente", "Successivo", "Ultimo", "Aiuto", "Chiudi"}));
    // An empty table: new, help and close only.
    QCOMPARE(enabled,
             (QList<bool>{true, false, false, false, false, false, false, false, false, false, true, true}));
}

void TestCodeTables::narrowWindowShowsPicturesOnly()
{
    // At the smallest screen the captions would be cut ("El…na"): the buttons keep their pictures and
    // tool tips, and take their captions back when there is room.
    const CodeTableDescriptor& d = *codeTable(QStringLiteral("frmSconti"));
    Shop shop;
    frmCodeTable w(d);
    w.fnInit();
    // The same size as the minimum checked in everyWindow, so this is the narrowest the window can
    // get.
    w.resize(562, 500);
    w.show();
    // Lets the pending show and resize events through, since the button style is adapted to the
    // width that results from them.
    QCoreApplication::processEvents();
    QCOMPARE(w.button(B::Elimina)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Without a caption the tool tip is the only text left that names the button.
    QCOMPARE(w.button(B::Elimina)->toolTip(), QStringLiteral("Elimina"));
    w.resize(1200, 700);
    QCoreApplication::processEvents();
    QCOMPARE(w.button(B::Elimina)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// Supplies main with a QApplication and runs the class. The include after it brings in the moc
// code, which is needed because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestCodeTables)
#include "test_codetables.moc"
