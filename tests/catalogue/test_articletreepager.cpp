// The navigation tree read a page at a time: each group's pages give exactly the articles the tree files
// under it, in the case-blind order of their descriptions; the pane shows the first page of each group at
// once, the others as the user scrolls through an open group; a saved article joins the pages at its
// place or waits for its page.
#include "ArticleShop.h"
#include "ArticleTreePager.h"
#include "CatalogueWindows.h"

#include <QScrollBar>
#include <algorithm>

using B = RecordButton;

namespace {

const QStringList kBeginnings{"ago",  "Ago", "AGO", "Èrba", "èrba", "erba", "",  "9 viti", "zeta",
                              "Zeta", "[x",  "ı",   "ſ",    "@",    "_",    "{", "ÿ",      "Ā"};

// Every article's description and key, as the tree files them: by group, then in the case-blind order.
QMap<char16_t, QList<qint64>> expectedGroups()
{
    QMap<char16_t, QList<qint64>> groups;
    QSqlQuery q =
        sqlExec(Archive::archive(), "SELECT IDArticolo, sDescrizione FROM tblArticoli ORDER BY sDescrizione "
                                    "COLLATE NOCASE, IDArticolo");
    while (q.next())
        groups[char16_t(fnNodeGroupID(q.value(1).toString()))] << q.value(0).toLongLong();
    return groups;
}

} // namespace

class TestArticleTreePager : public QObject
{
    Q_OBJECT

private slots:
    void pagesGiveTheGroupsArticles_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("pages of 3") << 3;
        QTest::newRow("all at once") << 500;
    }
    void pagesGiveTheGroupsArticles()
    {
        QFETCH(int, pageSize);
        ArticleShop shop;
        for (int k = 1; k <= 90; ++k)
            ArticleShop::article(k, kBeginnings.at(k % kBeginnings.size()) + QString::number(k % 7));
        const QMap<char16_t, QList<qint64>> expected = expectedGroups();
        ArticleTreePager pager;
        QList<char16_t> groups{ArticleTreePager::kOtherGroup};
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            groups << c;
        for (char16_t group : groups) {
            QList<qint64> got;
            QList<ArticleTreePager::Row> rows;
            while (pager.canFetchMore(group)) {
                const QList<ArticleTreePager::Row> page = pager.fetch(group, pageSize);
                QVERIFY(page.size() <= pageSize);
                for (const ArticleTreePager::Row& r : page) {
                    QCOMPARE(char16_t(fnNodeGroupID(r.description)), group);
                    got << r.key;
                }
                rows += page;
            }
            QCOMPARE(got, expected.value(group));
            QVERIFY(!pager.canFetchBefore(group));
            if (rows.isEmpty()) continue;
            // A stretch that begins in the middle: the pages before it give the rows before, in order, once.
            const qsizetype middle = rows.size() / 2;
            const ArticleTreePager::Row& start = rows.at(middle);
            pager.startAt(group, start.description, start.key);
            QVERIFY(!pager.hasReached(group, rows.at(0).description, rows.at(0).key) || middle == 0);
            QVERIFY(pager.hasReached(group, start.description, start.key));
            QList<qint64> before;
            while (pager.canFetchBefore(group)) {
                const QList<ArticleTreePager::Row> page = pager.fetchBefore(group, pageSize);
                QVERIFY(page.size() <= pageSize);
                QList<qint64> keys;
                for (const ArticleTreePager::Row& r : page)
                    keys << r.key;
                before = keys + before;
            }
            QCOMPARE(before, got.mid(0, middle));
            // A stretch that ends in the middle: the pages after it give the rest.
            pager.endAt(group, start.description, start.key);
            QList<qint64> after;
            while (pager.canFetchMore(group))
                for (const ArticleTreePager::Row& r : pager.fetch(group, pageSize))
                    after << r.key;
            QCOMPARE(after, got.mid(middle + 1));
        }
    }

    // A group far longer than the pane keeps: scrolled to its end a page at a time it holds a bounded
    // stretch of the group's articles, in order and each once; scrolled back up, the pages before come
    // back in order; at the group's head again it shows its first page.
    void aLongGroupKeepsAStretch()
    {
        ArticleShop shop;
        constexpr int kArticles = 1250;
        for (int k = 1; k <= kArticles; ++k)
            ArticleShop::article(k, QStringLiteral("Art %1").arg(k, 4, 10, QLatin1Char('0')));
        registerCatalogueWindows();
        shop.pane->resize(300, 400);
        shop.pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(shop.pane));
        QVERIFY(fnOpenForm(QStringLiteral("frmArticoli")));
        QTreeWidgetItem* a = shop.pane->node(fnBuildItemKey("ART", "00", 'A', 0, 1));
        QTreeWidget* tree = shop.pane->tvwMain();
        QScrollBar* bar = tree->verticalScrollBar();
        tree->expandItem(a);
        // The articles of the group's stretch, which must be consecutive articles, in order.
        const auto stretch = [&] {
            QList<int> numbers;
            for (int i = 0; i < a->childCount(); ++i)
                numbers << a->child(i)->text(0).mid(4).toInt();
            for (int i = 1; i < numbers.size(); ++i)
                if (numbers.at(i) != numbers.at(i - 1) + 1) return QList<int>{-1};
            return numbers;
        };
        int most = 0;
        for (int i = 0; i < 100 && shop.pane->canFetchMore(a); ++i) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            most = std::max(most, a->childCount());
            QVERIFY(stretch() != QList<int>{-1});
        }
        QVERIFY(!shop.pane->canFetchMore(a));
        QVERIFY2(most <= 600, qPrintable(QString::number(most)));
        QCOMPARE(stretch().constLast(), kArticles);
        QVERIFY(shop.pane->canFetchBefore(a));
        QCOMPARE(shop.pane->node(fnBuildItemKey("ART", "01", 1, 1, 1)), nullptr);

        // Up a little at a time: the first node of the stretch comes into view and the page before joins.
        int first = stretch().constFirst();
        for (int i = 0; i < 400 && first > 1 && shop.pane->canFetchBefore(a); ++i) {
            // The stretch's first node at the top of the view, the group's head just out of it.
            tree->scrollToItem(a->child(0), QAbstractItemView::PositionAtTop);
            QCoreApplication::processEvents();
            const QList<int> now = stretch();
            QVERIFY(now != QList<int>{-1});
            QVERIFY(now.constFirst() <= first);
            first = now.constFirst();
            QVERIFY(a->childCount() <= 600);
        }
        QCOMPARE(first, 1);
        QVERIFY(!shop.pane->canFetchBefore(a));
        QVERIFY(shop.pane->canFetchMore(a)); // the end was let go

        // From the end to the head: the group shows its first page again.
        for (int i = 0; i < 100 && shop.pane->canFetchMore(a); ++i) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QVERIFY(shop.pane->canFetchBefore(a));
        bar->setValue(0);
        QCoreApplication::processEvents();
        QVERIFY(!shop.pane->canFetchBefore(a));
        QCOMPARE(stretch().constFirst(), 1);
        QVERIFY(a->childCount() <= 600);
    }

    // A group longer than a page: its first page at once, the next ones as the user scrolls to its end;
    // a double-click on an article of a later page shows it.
    void theTreeGrowsAsTheUserScrolls()
    {
        ArticleShop shop;
        for (int k = 1; k <= 250; ++k)
            ArticleShop::article(k, QStringLiteral("Art %1").arg(k, 3, 10, QLatin1Char('0')));
        ArticleShop::article(251, QStringLiteral("Bullone"));
        registerCatalogueWindows();
        shop.pane->resize(300, 400);
        shop.pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(shop.pane));
        QVERIFY(fnOpenForm(QStringLiteral("frmArticoli")));
        auto& w = *qobject_cast<frmArticoli*>(frmCurrentChild());
        QTreeWidgetItem* a = shop.pane->node(fnBuildItemKey("ART", "00", 'A', 0, 1));
        QTreeWidgetItem* b = shop.pane->node(fnBuildItemKey("ART", "00", 'B', 0, 1));
        QCOMPARE(a->childCount(), 100);
        QVERIFY(shop.pane->canFetchMore(a));
        QCOMPARE(b->childCount(), 1);
        QVERIFY(!shop.pane->canFetchMore(b));
        QCOMPARE(a->child(99)->text(0), QStringLiteral("Art 100"));

        // A new article among the pages shown joins them at its place; one beyond them waits for its page.
        press(w, B::Nuovo);
        w.txtDescrizione->setText(QStringLiteral("art 0505"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(a->childCount(), 101);
        QCOMPARE(a->child(50)->text(0), QStringLiteral("art 0505"));
        press(w, B::Nuovo);
        w.txtDescrizione->setText(QStringLiteral("Art 999"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(a->childCount(), 101);
        QVERIFY(!shop.pane->node(fnBuildItemKey("ART", "01", 253, 253, 1)));

        QTreeWidget* tree = shop.pane->tvwMain();
        tree->expandItem(a);
        for (int i = 0; i < 10 && shop.pane->canFetchMore(a); ++i) {
            tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(a->childCount(), 252);
        QVERIFY(!shop.pane->canFetchMore(a));
        QCOMPARE(a->child(251)->text(0), QStringLiteral("Art 999"));
        QStringList texts;
        for (int i = 0; i < a->childCount(); ++i)
            texts << a->child(i)->text(0);
        QCOMPARE(texts.count(QStringLiteral("Art 250")), 1); // no article twice

        tree->setCurrentItem(shop.pane->node(fnBuildItemKey("ART", "01", 240, 240, 1)));
        shop.pane->tvwMain_DblClick();
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Art 240"));
    }
};

QTEST_MAIN(TestArticleTreePager)
#include "test_articletreepager.moc"
