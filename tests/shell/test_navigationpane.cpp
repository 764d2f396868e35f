// The navigation pane's tree through its key index: nodes added one by one or in bulk get the keys and
// the places the list helpers give them, and removing a node frees its keys.
#include "ItemKeys.h"
#include "TestSupport.h"
#include "frmTView.h"

#include <QTreeWidget>
#include <QtTest>

namespace {

const QString kArt = QStringLiteral("ART");
const QString kGroup = QStringLiteral("00");
const QString kArticle = QStringLiteral("01");

// The 27 group nodes of the article tree: "[ ? ]" for "1", then A to Z.
template <class AddGroup> void addGroups(AddGroup add)
{
    add(u'1', QStringLiteral("[ ? ]"));
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        add(c, QString(QChar(c)));
}

// Every node as "parent key > key text", in tree order.
QStringList shape(const QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree->topLevelItem(i);
        out << fnItemKey(group) + QLatin1Char(' ') + group->text(0);
        for (int j = 0; j < group->childCount(); ++j)
            out << fnItemKey(group) + QStringLiteral(" > ") + fnItemKey(group->child(j)) + QLatin1Char(' ') +
                       group->child(j)->text(0);
    }
    return out;
}

} // namespace

class TestNavigationPane : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnMissingLanguageEntries(); }

    void placement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("group");
        QTest::newRow("capital") << "Ago" << int('A');
        QTest::newRow("small letter") << "ago" << int('A');
        QTest::newRow("accented") << "è…" << int('1');
        QTest::newRow("digit") << "9…" << int('1');
        QTest::newRow("sign") << "[x" << int('1');
    }

    // One node, through the pane's index, lands where the list helper puts it, with the same key.
    void placement()
    {
        QFETCH(QString, text);
        QFETCH(int, group);
        frmTView pane;
        QTreeWidget plain;
        addGroups([&](char16_t c, const QString& t) {
            QVERIFY(pane.fnAddNode(kArt, kGroup, c, 0, t));
            QVERIFY(fnAddNode(&plain, kArt, kGroup, c, 0, t));
        });
        QVERIFY(pane.fnAddNode(kArt, kArticle, 40, 40, text));
        QVERIFY(fnAddNode(&plain, kArt, kArticle, 40, 40, text));
        QCOMPARE(shape(pane.tvwMain()), shape(&plain));

        QTreeWidgetItem* node = pane.node(QStringLiteral("ART0100000040000000400001"));
        QVERIFY(node && node->parent());
        QCOMPARE(fnGetNodeID(node->parent()), qint64(group));
        QCOMPARE(node->text(0), text);
    }

    // The bulk fill gives the same tree as one fnAddNode per row, repeated ids included.
    void bulkFillMatchesOneByOne()
    {
        const QList<frmTView::NodeRow> rows{{3, 3, QStringLiteral("Ago")}, {1, 1, QStringLiteral("ago")},
                                            {2, 2, QStringLiteral("è…")},  {5, 5, QStringLiteral("9…")},
                                            {4, 4, QStringLiteral("[x")},  {3, 3, QStringLiteral("Ago bis")},
                                            {6, 6, QStringLiteral("Zeta")}};
        frmTView bulk;
        frmTView single;
        addGroups([&](char16_t c, const QString& t) {
            bulk.fnAddNode(kArt, kGroup, c, 0, t);
            single.fnAddNode(kArt, kGroup, c, 0, t);
        });
        QCOMPARE(bulk.fnAddNodes(kArt, kArticle, rows), int(rows.size()));
        for (const frmTView::NodeRow& r : rows)
            QVERIFY(single.fnAddNode(kArt, kArticle, r.lID1, r.lID2, r.sText));
        QCOMPARE(shape(bulk.tvwMain()), shape(single.tvwMain()));
        QVERIFY(bulk.node(QStringLiteral("ART0100000003000000030002"))); // the second node of id 3
    }

    void removingFreesTheKeys()
    {
        frmTView pane;
        addGroups([&](char16_t c, const QString& t) { pane.fnAddNode(kArt, kGroup, c, 0, t); });
        const QString key = QStringLiteral("ART0100000007000000070001");
        QVERIFY(pane.fnAddNode(kArt, kArticle, 7, 7, QStringLiteral("Vite")));
        QVERIFY(pane.fnRemoveNode(key));
        QVERIFY(!pane.node(key));
        QVERIFY(pane.fnRemoveNode(key)); // a missing key is no failure
        // Filed again under its new first letter, with the freed key.
        QVERIFY(pane.fnAddNode(kArt, kArticle, 7, 7, QStringLiteral("Bullone")));
        QCOMPARE(pane.node(key)->parent()->text(0), QStringLiteral("B"));

        // A group goes with its children; nothing of them stays in the index.
        QVERIFY(pane.fnRemoveNode(fnBuildItemKey(kArt, kGroup, 'B', 0, 1)));
        QVERIFY(!pane.node(key));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no group node"));
        QVERIFY(!pane.fnAddNode(kArt, kArticle, 8, 8, QStringLiteral("Bulino")));

        pane.fnClear();
        QCOMPARE(pane.tvwMain()->topLevelItemCount(), 0);
        QVERIFY(!pane.node(fnBuildItemKey(kArt, kGroup, 'A', 0, 1)));
    }
};

QTEST_MAIN(TestNavigationPane)
#include "test_navigationpane.moc"
