/*
 * Runs the list helpers against real widgets and checks what they leave behind: the rows, the
 * values stored with them, the selection and the keys. Combo boxes and lists are filled by hand or
 * from a small party table, then searched by id and by text through the same functions. The tree
 * tests look at keys built from a prefix, two ids and a counter, where the counter depends on the
 * keys already in the tree, so the order of making and adding items matters. Widgets are local to
 * each test, while the fill tests also rely on the shared config() for the path of their archive.
 */
#include "Archive.h"
#include "Config.h"
#include "ItemKeys.h"
#include "ListHelpers.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
// Parties with a category, for the fill tests.
QSqlDatabase partyArchive()
{
    // The path is read from config() at this moment, so the callers set up their TestProgramFolder
    // first.
    QSqlDatabase db = Archive::create(config().sDatabase);
    sqlExec(db,
            QStringLiteral("CREATE TABLE tblAnagrafiche (IDAnagrafica INTEGER PRIMARY KEY, sCognomeRS TEXT, "
                           "sNome TEXT, sCitta TEXT, IDCatAnagrafica INTEGER, dSconto REAL)"));
    // The gaps and odd values are deliberate: party 2 has no first name, party 3 no town, party 4
    // begins with a small letter, and the discounts have zero, one and three decimals. The
    // expected lists in fillCombo_data and the counts in the selection test depend on these rows
    // and their order.
    const QVariantList rows[] = {
        {1, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("Roma"), 1, 10.5},
        {2, QStringLiteral("Bianchi"), QVariant(), QStringLiteral("Milano"), 2, 0.0},
        {3, QStringLiteral("Verdi"), QStringLiteral("Anna"), QVariant(), 1, 22.0},
        {4, QStringLiteral("rossini"), QStringLiteral("Luca"), QStringLiteral("Pesaro"), 2, 3.125},
    };
    // Values are bound, so an empty QVariant arrives as NULL rather than as an empty text.
    for (const QVariantList& r : rows)
        sqlExec(db, QStringLiteral("INSERT INTO tblAnagrafiche VALUES (?, ?, ?, ?, ?, ?)"), r);
    return db;
}

QStringList texts(const QComboBox& cmb)
{
    QStringList out;
    for (int i = 0; i < cmb.count(); ++i)
        out << cmb.itemText(i);
    return out;
}

// The tree given to the constructor takes ownership of the item, so the returned pointer must not
// be deleted. The key goes into column 0 under kItemKeyRole, where the key helpers are expected to
// find it.
QTreeWidgetItem* addItem(QTreeWidget& lvw, const QString& key, const QString& text)
{
    auto* item = new QTreeWidgetItem(&lvw, QStringList{text});
    item->setData(0, kItemKeyRole, key);
    return item;
}
} // namespace

// QTest runs each private slot as a test, and one with a partner ending in _data once per row of
// that partner.
class TestListHelpers : public QObject
{
    Q_OBJECT

private slots:
    void alphabet_data()
    {
        QTest::addColumn<bool>("digits");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("lastValue");
        QTest::newRow("letters") << false << false << 26 << "A"
                                 << "Z" << 26;
        // The blank item shifts the rows but not the values: Z stands at row 26 and still has
        // value 26, as it has at row 25 without the blank.
        QTest::newRow("empty first") << false << true << 27 << ""
                                     << "Z" << 26;
        // Digits come after the letters, so the ten of them take the values 27 to 36 and "9" is
        // last.
        QTest::newRow("digits") << true << false << 36 << "A"
                                << "9" << 36;
        QTest::newRow("both") << true << true << 37 << ""
                              << "9" << 36;
    }
    void alphabet()
    {
        QFETCH(bool, digits);
        QFETCH(bool, empty);
        QComboBox cmb;
        // An item from before the fill: if the fill did not clear the box, each count would be one
        // too high and "old" would come first.
        cmb.addItem(QStringLiteral("old"), 99);
        fnFillAlphabet(&cmb, digits, empty);
        QTEST(cmb.count(), "count");
        QTEST(cmb.itemText(0), "first");
        QTEST(cmb.itemText(cmb.count() - 1), "last");
        QTEST(cmb.itemData(cmb.count() - 1).toInt(), "lastValue");
        QCOMPARE(cmb.itemData(0).toInt(), empty ? 0 : 1);
        // The lookup goes by value, not by row: C has value 3 at row 2 without the blank item and
        // at row 3 with it.
        QCOMPARE(fnGetComboText(&cmb, 3), QStringLiteral("C"));
    }

    void comboAndListValues()
    {
        QComboBox cmb;
        QListWidget lst;
        // An empty control answers 0, the same as one with items but no current one, so 0 cannot
        // serve as the id of a real record.
        QCOMPARE(fnGetComboID(&cmb), 0); // nothing to select
        QCOMPARE(fnGetComboID(&lst), 0);
        // Id 7 is given twice, at rows 0 and 2, so that the searches below must settle on the
        // first.
        for (auto [text, id] : {std::pair{"Cliente", 7}, {"Fornitore", 12}, {"Cliente bis", 7}}) {
            cmb.addItem(QString::fromLatin1(text), id);
            auto* item = new QListWidgetItem(QString::fromLatin1(text), &lst);
            // A list item keeps its id under kItemValueRole, whereas addItem puts the combo's id
            // in its default data role; the helpers have to read both.
            item->setData(kItemValueRole, id);
        }
        // A combo box makes its first item current by itself when it is filled from empty, so the
        // selection has to be removed to test the case of none.
        cmb.setCurrentIndex(-1);
        QCOMPARE(fnGetComboID(&cmb), 0);
        QCOMPARE(fnGetComboID(&lst), 0);
        // The casts give both pointers the one type that the braced list needs, and the helpers
        // tell the kinds of control apart from a plain QWidget.
        for (QWidget* ctl : {static_cast<QWidget*>(&cmb), static_cast<QWidget*>(&lst)}) {
            QCOMPARE(fnFindItemIndex(ctl, 7), 0);
            QCOMPARE(fnFindItemIndex(ctl, 12), 1);
            QCOMPARE(fnFindItemIndex(ctl, 5), -1);
            QCOMPARE(fnGetComboText(ctl, 7), QStringLiteral("Cliente"));
            QCOMPARE(fnGetComboText(ctl, 5), QString());
            // "for" finds "Fornitore" by its beginning, in any case. The call returns the row and
            // also makes it current, which the next line reads back as id 12.
            QCOMPARE(fnSelectString(ctl, QStringLiteral("for")), 1);
            QCOMPARE(fnGetComboID(ctl), 12);
            QCOMPARE(fnSelectString(ctl, QStringLiteral("Banca")), -1);
            QCOMPARE(fnGetComboID(ctl), 12); // no match keeps the selection
        }
        QLineEdit other;
        // A control that holds no items is answered with -1, as if nothing matched.
        QCOMPARE(fnSelectString(&other, QStringLiteral("x")), -1);
        QCOMPARE(fnFindItemIndex(&other, 7), -1);
    }

    // A sorted list orders texts, not numbers, in any case; the selection follows its item.
    void sortedItems()
    {
        QComboBox cmb;
        QListWidget lst;
        // "5" and "10" tell the two orders apart: as texts "10" comes first because '1' is before
        // '5', as numbers it would come last.
        for (auto [text, id] : {std::pair{"5", 1}, {"", 0}, {"10", 2}, {"bulloni", 3}, {"Anelli", 4}}) {
            cmb.addItem(QString::fromLatin1(text), id);
            auto* item = new QListWidgetItem(QString::fromLatin1(text), &lst);
            item->setData(kItemValueRole, id);
        }
        const QStringList sorted{"", "10", "5", "Anelli", "bulloni"};
        cmb.setCurrentIndex(0); // "5"
        fnSortItems(&cmb);
        QStringList texts;
        for (int i = 0; i < cmb.count(); ++i)
            texts << cmb.itemText(i);
        QCOMPARE(texts, sorted);
        // "5" moved from row 0 to row 2 and its id 1 is still the current one. Had the row number
        // been kept instead, the empty text with id 0 would be selected.
        QCOMPARE(fnGetComboID(&cmb), 1);

        cmb.setCurrentIndex(-1);
        fnSortItems(&cmb);
        QCOMPARE(cmb.currentIndex(), -1); // no selection stays none

        fnSortItems(&lst);
        QCOMPARE(lst.item(1)->text(), QStringLiteral("10"));
        // "bulloni" went from row 3 to row 4 and took its id along, so texts and values are moved
        // together.
        QCOMPARE(fnFindItemIndex(&lst, 3), 4);
        QCOMPARE(fnGetComboID(&lst), 0);
    }

    void fillCombo_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("filterField");
        QTest::addColumn<QVariant>("filterValue");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one field") << "sCognomeRS"
                                   << "" << QVariant()
                                   << QStringList{"", "Rossi", "Bianchi", "Verdi", "rossini"};
        // Fields are joined at "&", the second after a blank and the third in brackets. A NULL
        // gives no text but its separators stay, hence the two blanks in "Bianchi  [Milano]" and
        // the empty brackets after "Verdi Anna".
        QTest::newRow("name pair and bracketed town")
            << "sCognomeRS&sNome&sCitta"
            << "" << QVariant()
            << QStringList{"", "Rossi Mario [Roma]", "Bianchi  [Milano]", "Verdi Anna []",
                           "rossini Luca [Pesaro]"};
        // Category 2 belongs to parties 2 and 4; the query itself has no condition, so the filter
        // comes from the options alone.
        QTest::newRow("filtered by category")
            << "sCognomeRS"
            << "IDCatAnagrafica" << QVariant(2) << QStringList{"", "Bianchi", "rossini"};
        // Numbers get a decimal comma and lose zeros that say nothing: 22.0 becomes "22" and 3.125
        // becomes "3,125".
        QTest::newRow("percentages in the Italian form")
            << "dSconto"
            << "" << QVariant() << QStringList{"", "10,5", "0", "22", "3,125"};
    }
    void fillCombo()
    {
        QFETCH(QString, fields);
        QFETCH(QString, filterField);
        QFETCH(QVariant, filterValue);
        TestProgramFolder home;
        const QSqlDatabase db = partyArchive();
        QComboBox cmb;
        // Must be gone after the fill, which the search for 77 at the end confirms.
        cmb.addItem(QStringLiteral("stale"), 77);
        const DbError e =
            fnFillCombo(&cmb, db, QStringLiteral("SELECT * FROM tblAnagrafiche ORDER BY IDAnagrafica"),
                        QStringLiteral("IDAnagrafica"), fields,
                        {.filterField = filterField, .filterValue = filterValue, .addEmpty = true});
        QCOMPARE(e, DbError::None);
        QTEST(texts(cmb), "expected");
        // The blank first item reads as id 0, so choosing it looks the same to a caller as
        // choosing nothing.
        QCOMPARE(cmb.itemData(0).toLongLong(), 0);
        QCOMPARE(fnFindItemIndex(&cmb, 77), -1);
    }

    void fillComboSelectsAndReportsErrors()
    {
        TestProgramFolder home;
        const QSqlDatabase db = partyArchive();
        // The ids start at 1, so binding 0 lets all four parties through and binding 1 leaves
        // three.
        const QString sql =
            QStringLiteral("SELECT * FROM tblAnagrafiche WHERE IDAnagrafica > ? ORDER BY sCognomeRS");
        QComboBox cmb;
        // The two wishes disagree on purpose: id 3 is Verdi, while the text points to Rossi.
        QCOMPARE(fnFillCombo(&cmb, db, sql, "IDAnagrafica", "sCognomeRS",
                             {.values = {0}, .selectId = 3, .selectText = "Rossi"}),
                 DbError::None);
        QCOMPARE(fnGetComboID(&cmb), 3); // the id wins over the text
        QCOMPARE(fnFillCombo(&cmb, db, sql, "IDAnagrafica", "sCognomeRS",
                             {.values = {0}, .selectId = 9, .selectText = "ROSS"}),
                 DbError::None);
        QCOMPARE(cmb.currentText(),
                 QStringLiteral("Rossi")); // unknown id: the first item beginning with the text
        QCOMPARE(fnFillCombo(&cmb, db, sql, "IDAnagrafica", "sCognomeRS", {.values = {1}}), DbError::None);
        QCOMPARE(cmb.count(), 3); // the bound value filters

        QListWidget lst;
        // The error is returned to the caller, and the list is left without rows.
        QCOMPARE(
            fnFillCombo(&lst, db, QStringLiteral("SELECT * FROM tblMancante"), "IDAnagrafica", "sCognomeRS"),
            DbError::TableNotFound);
        QCOMPARE(lst.count(), 0);
    }

    void itemKeys()
    {
        QTreeWidget lvw;
        // The key is 3 + 2 + 8 + 8 + 4 characters: "ART", "01", 00000012, 00000000 and the counter
        // 0001.
        const QString first = fnMakeItemKey(&lvw, QStringLiteral("ART"), QStringLiteral("01"), 12, 0);
        QCOMPARE(first, QStringLiteral("ART0100000012000000000001"));
        QCOMPARE(first.size(), 25);
        addItem(lvw, first, QStringLiteral("Vite M6"));
        // The first key is in the tree by now, so the counter moves to 2. Making a key does not
        // reserve it: the same one comes out again two lines below, because this one was not
        // added.
        QCOMPARE(fnMakeItemKey(&lvw, "ART", "01", 12, 0), QStringLiteral("ART0100000012000000000002"));
        QCOMPARE(fnMakeItemKey(&lvw, "ART", "01", 13, 0), QStringLiteral("ART0100000013000000000001"));
        addItem(lvw, fnMakeItemKey(&lvw, "ART", "01", 12, 0), QStringLiteral("Vite M8"));
        addItem(lvw, fnMakeItemKey(&lvw, "ITM", "01", 345, 6789), QStringLiteral("Fattura 17"));
        QCOMPARE(fnItemKey(lvw.topLevelItem(1)), QStringLiteral("ART0100000012000000000002"));
        // The two text parts are joined in the order given, so a key may also begin with the
        // digits.
        QCOMPARE(fnMakeItemKey(&lvw, "01", "SOG", 5, 0), QStringLiteral("01SOG00000005000000000001"));

        // Positions 6 to 13 of the key hold the first id and the next eight the second, which the
        // extra argument asks for.
        QCOMPARE(fnGetItemID(lvw.topLevelItem(2)), 345);
        QCOMPARE(fnGetItemID(lvw.topLevelItem(2), true), 6789);
        QCOMPARE(fnGetItemID(nullptr), 0);
        // The first id only, not the whole tail of the key.
        QCOMPARE(fnFindItemIndex(&lvw, 345), 2);
        // Two rows carry id 12; the first one is found.
        QCOMPARE(fnFindItemIndex(&lvw, 12), 0);
        QCOMPARE(fnFindItemIndex(&lvw, 6789), -1);

        QVERIFY(!fnIsItemSelected(&lvw));
        // "m8" is inside "Vite M8", not at its start, so this search looks anywhere in the text,
        // unlike fnSelectString above.
        fnFindListItem(&lvw, QStringLiteral("m8"));
        QVERIFY(fnIsItemSelected(&lvw));
        QCOMPARE(lvw.currentItem(), lvw.topLevelItem(1));
        fnFindListItem(&lvw, QStringLiteral("bullone"));
        QCOMPARE(lvw.currentItem(), lvw.topLevelItem(1));
    }

    // A fill gives the keys that one fnMakeItemKey per item gives: over the keys the list held, with
    // gaps among them, the same ids many times, and items added with keys of their own.
    void keysOfAFill()
    {
        QTreeWidget lvw;
        // Counters 1 and 3 are taken, which leaves a gap at 2 that the first new key must fill.
        addItem(lvw, QStringLiteral("ART0100000012000000120001"), QStringLiteral("a"));
        addItem(lvw, QStringLiteral("ART0100000012000000120003"), QStringLiteral("b"));
        ItemKeyMaker keys(&lvw);
        // None of these keys is put into the tree, yet they do not repeat: the maker remembers
        // what it has given, which fnMakeItemKey does not.
        QStringList made;
        for (int i = 0; i < 3; ++i)
            made << keys.make("ART", "01", 12, 12);
        QCOMPARE(made, (QStringList{"ART0100000012000000120002", "ART0100000012000000120004",
                                    "ART0100000012000000120005"}));
        QCOMPARE(keys.make("ART", "01", 7, 7), QStringLiteral("ART0100000007000000070001"));
        // Reports a key that came from elsewhere. Counter 1 was given just before and 2 is now
        // taken, so 3 is next.
        keys.take(QStringLiteral("ART0100000007000000070002"));
        QCOMPARE(keys.make("ART", "01", 7, 7), QStringLiteral("ART0100000007000000070003"));
        QCOMPARE(keys.make("ITM", "01", 12, 12), QStringLiteral("ITM0100000012000000120001"));

        // Item by item, as the under-stock list adds rows with and without keys of their own: the same
        // keys as one look over the whole list per item.
        QTreeWidget one, all;
        // The tree behind this maker stays empty all through the loop, so its keys rest on make
        // and take alone.
        ItemKeyMaker filling(&all);
        // An empty text asks for a key. The third row brings counter 4 ahead of its turn, so the
        // run for id 5 goes 1, 2, 4, 3, 5.
        const QList<QPair<qint64, QString>> rows = {{5, {}}, {5, {}}, {5, "ART0100000005000000050004"},
                                                    {5, {}}, {5, {}}, {6, {}}};
        QStringList byLook, byFill;
        for (const auto& [id, own] : rows) {
            const QString looked = own.isEmpty() ? fnMakeItemKey(&one, "ART", "01", id, id) : own;
            // Added before the next turn, because fnMakeItemKey counts what it finds in the tree.
            addItem(one, looked, {});
            byLook << looked;
            byFill << (own.isEmpty() ? filling.make("ART", "01", id, id) : own);
            // Without this the fifth row would be given counter 4 a second time.
            if (!own.isEmpty()) filling.take(own);
        }
        QCOMPARE(byFill, byLook);
        QCOMPARE(byFill, (QStringList{"ART0100000005000000050001", "ART0100000005000000050002",
                                      "ART0100000005000000050004", "ART0100000005000000050003",
                                      "ART0100000005000000050005", "ART0100000006000000060001"}));
    }

    void treeGroupsByFirstLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("group");
        QTest::newRow("capital") << "Martello" << int('M');
        QTest::newRow("small letter") << "chiodi" << int('C');
        // Letters outside A to Z, digits and blanks share the group '1'; a leading blank is not
        // skipped, or " spazio" would land under S.
        QTest::newRow("accented") << "è una prova" << int('1');
        QTest::newRow("digit") << "3 viti" << int('1');
        QTest::newRow("blank") << " spazio" << int('1');
    }
    void treeGroupsByFirstLetter()
    {
        QFETCH(QString, text);
        QFETCH(int, group);
        QTreeWidget tvw;
        // The groups must stand before the article is added, since it is hung under the one for
        // its first letter. Each carries its character code as first id, so M is 77.
        QVERIFY(fnAddNode(&tvw, "ART", "00", '1', 0, QStringLiteral("[ ? ]")));
        for (char c = 'A'; c <= 'Z'; ++c)
            QVERIFY(fnAddNode(&tvw, "ART", "00", c, 0, QString(QChar(c))));
        QCOMPARE(tvw.topLevelItemCount(), 27);

        QVERIFY(fnAddNode(&tvw, "ART", "01", 40, 40, text));
        // nkGroup gives the key of the group that is already there; the normal kind would count on
        // to the next free one.
        QTreeWidgetItem* parent = fnFindNode(&tvw, fnMakeNodeKey(&tvw, "ART", "00", group, 0, nkGroup));
        QVERIFY(parent);
        QCOMPARE(parent->childCount(), 1);
        QTreeWidgetItem* node = parent->child(0);
        QCOMPARE(node->text(0), text);
        QVERIFY(fnIsGroupNode(parent));
        QVERIFY(!fnIsGroupNode(node));
        QCOMPARE(fnGetNodeID(node), 40);
        QCOMPARE(fnGetNodeID(parent), group);
    }

    void treeNodeKeys()
    {
        QTreeWidget tvw;
        // The only group in this tree, enough for both "Vite" nodes and missing for "Martello"
        // further down.
        fnAddNode(&tvw, "ART", "00", 'V', 0, QStringLiteral("V"));
        QVERIFY(!fnIsNodeSelected(&tvw));
        QVERIFY(fnAddNode(&tvw, "ART", "01", 7, 7, QStringLiteral("Vite")));
        QVERIFY(fnAddNode(&tvw, "ART", "01", 7, 7, QStringLiteral("Vite doppia")));
        const QString key1 = QStringLiteral("ART0100000007000000070001");
        const QString key2 = QStringLiteral("ART0100000007000000070002");
        QVERIFY(fnNodeExists(&tvw, key1));
        QVERIFY(fnNodeExists(&tvw, key2));
        // Children count too, and a group key is given without looking.
        QCOMPARE(fnMakeNodeKey(&tvw, "ART", "01", 7, 7), QStringLiteral("ART0100000007000000070003"));
        // Counter 1 comes back although it is in use.
        QCOMPARE(fnMakeNodeKey(&tvw, "ART", "01", 7, 7, nkGroup), key1);

        QVERIFY(fnRemoveNode(&tvw, key1));
        QVERIFY(!fnNodeExists(&tvw, key1));
        QVERIFY(fnRemoveNode(&tvw, key1));                      // a missing key is no failure
        QCOMPARE(fnMakeNodeKey(&tvw, "ART", "01", 7, 7), key1); // the freed counter is taken again

        tvw.setCurrentItem(fnFindNode(&tvw, key2));
        QVERIFY(fnIsNodeSelected(&tvw));
        // Group M is missing: the node is not added, and the fault is shown as the program's faults are.
        ScriptedPrompt prompt;
        // A failed add shows in three ways: false is returned, no node appears and one critical
        // box is recorded.
        QVERIFY(!fnAddNode(&tvw, "ART", "01", 8, 8, QStringLiteral("Martello")));
        QVERIFY(!fnNodeExists(&tvw, QStringLiteral("ART0100000008000000080001")));
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.at(0).icon, MsgIcon::Critical);
        QCOMPARE(prompt.shown.at(0).title, QStringLiteral("[ 35601 ]"));
        QCOMPARE(prompt.shown.at(0).text,
                 QStringLiteral("Elemento non trovato: il gruppo \"M\" non è nell'albero."));
    }
};

// Supplies the main function with a QApplication, which widgets need. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestListHelpers)
#include "test_listhelpers.moc"
