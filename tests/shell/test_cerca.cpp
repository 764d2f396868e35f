// The find-by-code dialog: what the typed text searches, prefix matches with the user's wildcards
// taken literally, silent misses, the call-back and the close.
#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "RecordFinder.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"
#include "frmCerca.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Drives the search dialog at three levels: fnCercaValue, which turns typed text into a value,
// fnCercaFind, which turns a value into a record key, and frmCerca, which joins the two behind its
// OK button. Host stands in for the window that opened the dialog and records the keys handed
// back, so an empty list means no call-back. Tests that search make a TestProgramFolder first,
// then the archive, then any dialog, and locals are destroyed in the reverse order. The expected
// keys all rest on the articles in kRows.
struct Host : RecordFinder
{
    QList<qint64> calls;
    void fnCallFindRecord(qint64 lID) override { calls << lID; }
};

// Articles with internal codes that hold wildcards, quotes, an accented capital and a double s.
// Codes in small letters sort among the capitals; two codes equal but for case sort by key.
const QList<QPair<int, QString>> kRows = {
    {12, "ZZ-9"},   {3, "AB-2"},     {7, "AB-1"},  {9, "A%C"},   {10, "AXC"}, {11, "O'BRIEN"}, {13, "A_D"},
    {14, "ÈLLE-1"}, {15, "STRASSE"}, {16, "zb-1"}, {17, "ZC-1"}, {19, "DUP"}, {18, "dup"}};

// A small archive holding those articles.
QSqlDatabase makeArchive()
{
    QSqlDatabase db = Archive::create(config().sDatabase);
    sqlExec(db,
            QStringLiteral("CREATE TABLE tblArticoli (IDArticolo INTEGER PRIMARY KEY, sCodInterno TEXT)"));
    // The rows go in neither by key nor by code: AB-2 comes before AB-1, and DUP with key 19
    // before dup with key 18. A search that relied on insertion order would therefore return the
    // wrong article.
    for (const auto& r : kRows)
        sqlExec(db, QStringLiteral("INSERT INTO tblArticoli VALUES (?, ?)"), {r.first, r.second});
    return db;
}

// Opened as the article window opens it on its key (or on another field of the articles).
void openOnKeys(frmCerca& dlg, Host& host, const QString& field = QStringLiteral("IDArticolo"),
                short valType = vtLong)
{
    // The dialog calls back through this pointer, so the tests declare the host before the dialog
    // and it outlives it. fnInit comes last, when source, fields, table and value type are set.
    dlg.setSourceForm(&host);
    dlg.setMainField(QStringLiteral("IDArticolo"));
    dlg.setSearchField(field);
    dlg.setSearchTable(QStringLiteral("tblArticoli"));
    dlg.setValType(valType);
    dlg.fnInit();
}

} // namespace

class TestCerca : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, since dialogFlow compares captions and messages with their
    // Italian texts.
    void initTestCase() { fnResetLanguage(); }

    void valueTable_data()
    {
        QTest::addColumn<int>("valType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");   // the box afterwards
        QTest::addColumn<QVariant>("value"); // invalid: missing
        QTest::newRow("long") << 3 << "12"
                              << "12" << QVariant(qint64(12));
        // Blanks in front are skipped and reading stops at the first character that is no digit,
        // so " 12abc" gives 12 and the box is rewritten to match.
        QTest::newRow("long, leading digits") << 3 << " 12abc"
                                              << "12" << QVariant(qint64(12));
        QTest::newRow("long, no digits") << 3 << "abc"
                                         << "0" << QVariant();
        // Zero counts as missing, so a text without digits, which also becomes 0, needs no case of
        // its own.
        QTest::newRow("long, zero") << 3 << "0"
                                    << "0" << QVariant();
        QTest::newRow("long, empty") << 3 << "   "
                                     << "0" << QVariant();
        QTest::newRow("long, sign is no digit") << 3 << "-5"
                                                << "0" << QVariant();
        // The number is above 2147483647, the largest signed 32-bit value. It counts as missing,
        // but the box keeps the digits instead of going to 0.
        QTest::newRow("long, past 32 bits") << 3 << "99999999999"
                                            << "99999999999" << QVariant();
        QTest::newRow("string, trimmed") << 8 << "  AB  "
                                         << "AB" << QVariant(QStringLiteral("AB"));
        QTest::newRow("string, blanks") << 8 << "   "
                                        << "" << QVariant();
    }
    void valueTable()
    {
        QFETCH(int, valType);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        // fnCercaValue also rewrites its first argument, so typed holds the new text of the box
        // after this call.
        const auto got = fnCercaValue(typed, short(valType));
        QCOMPARE(typed, text);
        // An invalid QVariant in the row stands for a missing value, and the next check reads the
        // result only when there is one.
        QCOMPARE(got.has_value(), value.isValid());
        if (got) QCOMPARE(*got, value);
    }

    void find_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("valType");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("found"); // 0: none
        QTest::newRow("key") << "IDArticolo" << 3 << QVariant(7) << qint64(7);
        QTest::newRow("missing key") << "IDArticolo" << 3 << QVariant(8) << qint64(0);
        // Both AB-2 (key 3) and AB-1 (key 7) begin with AB. The order of the codes decides, not
        // the lower key, so 7 is expected.
        QTest::newRow("prefix, first in code order") << "sCodInterno" << 8 << QVariant("AB") << qint64(7);
        QTest::newRow("prefix, any case") << "sCodInterno" << 8 << QVariant("ab-2") << qint64(3);
        QTest::newRow("accented capital typed small") << "sCodInterno" << 8 << QVariant("èll") << qint64(14);
        // The sharp s folds to a double s, so "straß" is compared as "strass" and begins STRASSE.
        QTest::newRow("sharp s") << "sCodInterno" << 8 << QVariant("straß") << qint64(15);
        QTest::newRow("typed % is literal") << "sCodInterno" << 8 << QVariant("A%") << qint64(9);
        // As a wildcard the underscore would also match A%C, which sorts before A_D, and the
        // result would be 9 instead of 13.
        QTest::newRow("typed _ is literal") << "sCodInterno" << 8 << QVariant("A_") << qint64(13);
        QTest::newRow("quote searched as typed") << "sCodInterno" << 8 << QVariant("O'B") << qint64(11);
        QTest::newRow("injection attempt") << "sCodInterno" << 8 << QVariant("' OR 1=1 --") << qint64(0);
        QTest::newRow("no match") << "sCodInterno" << 8 << QVariant("Q") << qint64(0);
        // zb-1, ZC-1 and ZZ-9 all match. In byte order capitals come before small letters and ZC-1
        // would be first; ignoring case, zb-1 with key 16 is.
        QTest::newRow("first ignoring case, not in byte order")
            << "sCodInterno" << 8 << QVariant("Z") << qint64(16);
        QTest::newRow("equal but for case: the lowest key")
            << "sCodInterno" << 8 << QVariant("Du") << qint64(18);
    }
    void find()
    {
        QFETCH(QString, field);
        QFETCH(int, valType);
        QFETCH(QVariant, value);
        QFETCH(qint64, found);
        TestProgramFolder folder;
        const QSqlDatabase db = makeArchive();
        // The names are the field whose value is returned, the field searched and the table. The
        // prefix rows search sCodInterno and still get an IDArticolo back.
        const auto got = fnCercaFind(
            db, {QStringLiteral("IDArticolo"), field, QStringLiteral("tblArticoli"), short(valType)}, value);
        // 0 can stand for no match because no article in kRows has that key.
        QCOMPARE(got.value_or(0), found);
    }

    // Table and field names cannot be bound as SQL parameters the way values can, so fnCercaFind
    // has to refuse names that are not those of a real table and its own fields.
    void namesComeFromTheLayout_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("table");
        QTest::newRow("statement in the table") << "IDArticolo"
                                                << "IDArticolo"
                                                << "tblArticoli; DROP TABLE x";
        QTest::newRow("expression as field") << "IDArticolo"
                                             << "1=1 OR IDArticolo"
                                             << "tblArticoli";
        QTest::newRow("field of another table") << "IDArticolo"
                                                << "sComune"
                                                << "tblArticoli";
        QTest::newRow("unknown table") << "IDArticolo"
                                       << "IDArticolo"
                                       << "tblNessuna";
    }
    void namesComeFromTheLayout()
    {
        QFETCH(QString, main);
        QFETCH(QString, search);
        QFETCH(QString, table);
        TestProgramFolder folder;
        const QSqlDatabase db = makeArchive();
        // Key 7 exists in kRows, so an empty result comes from the refused names and not from a
        // value that matches nothing.
        QVERIFY(!fnCercaFind(db, {main, search, table, vtLong}, 7));
        // All the articles must still be there after the refused search.
        QCOMPARE(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM tblArticoli")).toInt(), kRows.size());
    }

    void dialogFlow()
    {
        TestProgramFolder folder;
        // The returned handle is not needed: the dialog is given no database and reaches the
        // archive by itself.
        makeArchive();
        ScriptedPrompt prompt;
        Host host;
        frmCerca dlg;
        openOnKeys(dlg, host);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Cerca"));
        // The dialog is not shown yet, so isVisible would be false for any button. isVisibleTo
        // tells whether this one would appear along with the dialog.
        QVERIFY(!dlg.cmdAiuto->isVisibleTo(&dlg));
        // show returns at once, unlike exec, so the test can go on to type and click.
        dlg.show();

        // Missing value: the standard message titled with the label, the dialog stays.
        dlg.txtCerca->setText(QStringLiteral("abc"));
        // "abc" has no digits and becomes 0, which counts as a missing value, so the click ends in
        // the message and not in a search.
        dlg.cmdOK->click();
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].text, QStringLiteral("Uno o più campi obbligatori sono stati omessi!"));
        QVERIFY(prompt.shown[0].title.contains(QStringLiteral("Cerca")));
        QVERIFY(dlg.isVisible());

        // Not found: silent, still open.
        dlg.txtCerca->setText(QStringLiteral("8"));
        dlg.cmdOK->click();
        // The count is still 1 from the step before, which shows that the miss added no message.
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(host.calls.isEmpty());
        QVERIFY(dlg.isVisible());

        // Found: call-back with the key, then closed.
        dlg.txtCerca->setText(QStringLiteral("12abc"));
        // The search uses the number read from the text, 12, and that key is in kRows.
        dlg.cmdOK->click();
        QCOMPARE(host.calls, QList<qint64>{12});
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // A paste as long as the box holds searches the whole text, a letter that folds far into it included:
    // found when an article's code begins with it, silent when none does.
    void aPasteAsLongAsTheBoxSearchesItsText()
    {
        TestProgramFolder folder;
        QSqlDatabase db = makeArchive();
        frmCerca probe;
        // The limit is read from a dialog that is never shown, so the test follows the box if its
        // length changes.
        const int limit = probe.txtCerca->maxLength();
        // limit - 2 letters plus two more fill the box exactly. U+017F is the long s, which folds
        // to a plain s, so the code can be found by typing S in that place.
        const QString code = QString(limit - 2, QLatin1Char('W')) + QChar(0x017F) + QLatin1Char('Z');
        sqlExec(db, QStringLiteral("INSERT INTO tblArticoli VALUES (40, ?)"), {code});
        ScriptedPrompt prompt;
        Host host;
        frmCerca dlg;
        openOnKeys(dlg, host, QStringLiteral("sCodInterno"), vtString);
        dlg.show();
        // This text differs from the code only in its last letter, y for Z. A search that dropped
        // the end of the text would find article 40 here.
        dlg.txtCerca->setText(QString(limit - 2, QLatin1Char('w')) + QStringLiteral("sy"));
        dlg.cmdOK->click();
        QVERIFY(host.calls.isEmpty());
        QVERIFY(dlg.isVisible());
        dlg.txtCerca->selectAll();
        // insert replaces the selected text and obeys the maximum length as a paste does; the size
        // check below confirms that nothing was cut off.
        dlg.txtCerca->insert(QString(limit - 2, QLatin1Char('w')) + QStringLiteral("SZ"));
        QCOMPARE(dlg.txtCerca->text().size(), limit);
        dlg.cmdOK->click();
        QCOMPARE(host.calls, QList<qint64>{40});
        QVERIFY(prompt.shown.isEmpty());
    }

    void escapeClosesWithoutCallBack()
    {
        TestProgramFolder folder;
        makeArchive();
        Host host;
        frmCerca dlg;
        openOnKeys(dlg, host);
        dlg.show();
        // 7 is the key of an article, so OK would have called back; the empty list below is due to
        // Escape alone.
        dlg.txtCerca->setText(QStringLiteral("7"));
        // A line edit does not use Escape itself, so the key passes up to the dialog, which closes
        // as rejected.
        QTest::keyClick(dlg.txtCerca, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QVERIFY(host.calls.isEmpty());
    }
};

// The dialogs are widgets and need a QApplication, which the main function generated here creates
// before the tests run.
QTEST_MAIN(TestCerca)
#include "test_cerca.moc"
