// The under-stock check over the catalogue and over a document's rows, and the list opened from the
// menu, whose Seleziona shows the article in the article window once the list has closed.
#include "ArticleShop.h"
#include "CatalogueWindows.h"
#include "Icons.h"
#include "WarehouseWindows.h"
#include "frmSottoscorta.h"
#include "mdiMain.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The stock card of one article. The fields are QVariant so that a case can leave a column empty:
// a default QVariant is bound as NULL, which the cases tell apart from a stored 0, and d1 to d3
// may hold fractions such as 1.5.
struct Card
{
    QVariant minimum, alarm, d1, d2, d3;
};

// The card's id is separate from its article's, and no article is created here, so a test can
// store a card that points to no article.
void card(qint64 id, qint64 article, const Card& c)
{
    CatalogueShop::run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, iScortaMinima, iScortaAllarme, "
                       "iQtaDisp1, iQtaDisp2, iQtaDisp3) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {id, article, c.minimum, c.alarm, c.d1, c.d2, c.d3});
}

// Card and article share the key, so the order of the cards is also the order of the codes COD1,
// COD2 and so on.
void articleWith(qint64 key, const Card& c)
{
    CatalogueShop::run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione) VALUES (?, ?, ?)",
                       {key, QStringLiteral("COD%1").arg(key), QStringLiteral("Articolo %1").arg(key)});
    card(key, key, c);
}

// The quantity is written with a decimal comma ("4,5") and must parse, because the result is
// dereferenced unchecked. No internal code is set on the row, which is why the list is expected to
// show the article key instead.
DocRow docRow(qint64 article, const char* quantity, const QString& key = {})
{
    DocRow r;
    r.sItemKey = key;
    r.IDArticolo = article;
    r.sDescrizione = QStringLiteral("Riga %1").arg(article);
    r.iQuantita = *Decimal::parse(QString::fromLatin1(quantity));
    return r;
}

struct Listed
{
    QString code, situation;
    bool alarm;
};

// Reads back what the user would see: the code from column 0, the situation from column 4 and the
// alarm from the icon. QIcon has no comparison, so both icons are drawn at 16 pixels and their
// images compared.
QList<Listed> listed(const frmSottoscorta& w)
{
    QList<Listed> out;
    const QIcon alarm = t4Icon(IconRole::ListArticleAlarm);
    for (int i = 0; i < w.lvwMain->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = w.lvwMain->topLevelItem(i);
        out.append(
            {item->text(0), item->text(4), item->icon(0).pixmap(16).toImage() == alarm.pixmap(16).toImage()});
    }
    return out;
}

} // namespace

// Each test builds its own shop first and its window after it, so the window is destroyed while
// the shop still exists.
class TestSottoscorta : public QObject
{
    Q_OBJECT

private slots:
    // One card per row; the catalogue list and a document row of quantity q against it.
    void bothLists_data()
    {
        // The expected situation is the sum of the three quantities, less the row's quantity in a
        // document, less the alarm level; the alarm icon goes with the negative ones.
        QTest::addColumn<QVariantList>("cardValues"); // minimum, alarm, available 1 to 3
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("catalogue"); // situation, "" when not listed
        QTest::addColumn<bool>("catalogueAlarm");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("documentAlarm");

        // 3 + 2 + 1 = 6 is under 10, and 6 - 4 leaves 2.
        QTest::newRow("under the minimum, above the alarm") << QVariantList{10, 4, 3, 2, 1} << "0"
                                                            << "2" << false << "2" << false;
        // 3 is under 10, and 3 - 4 gives -1, hence the alarm.
        QTest::newRow("under the alarm too") << QVariantList{10, 4, 3, 0, 0} << "0"
                                             << "-1" << true << "-1" << true;
        // The comparison is strict: 6 against 6 is not listed, while a row of 1 leaves 5, and 5 -
        // 2 = 3.
        QTest::newRow("equal to the minimum is enough") << QVariantList{6, 2, 3, 2, 1} << "1"
                                                        << "" << false << "3" << false;
        // 12 - 5 = 7 is under 8, and 7 - 2 = 5.
        QTest::newRow("a row takes it under") << QVariantList{8, 2, 12, 0, 0} << "5"
                                              << "" << false << "5" << false;
        QTest::newRow("empty quantities count as 0")
            << QVariantList{5, QVariant(), QVariant(), QVariant(), 1} << "0"
            << "1" << false << "1" << false;
        // An empty minimum acts as 0: a stock of 0 is not under it, but 0 - 4 = -4 is, and -4 - 3
        // = -7.
        QTest::newRow("no minimum: only a row beyond the stock")
            << QVariantList{QVariant(), 3, 0, 0, 0} << "4"
            << "" << false << "-7" << true;
        // 4,5 becomes 4 and 12 - 4 = 8 just meets the minimum; rounded up to 5 it would leave 7
        // and be listed.
        QTest::newRow("quantity rounded half to even, down") << QVariantList{8, 0, 12, 0, 0} << "4,5"
                                                             << "" << false << "" << false;
        // 5,5 becomes 6, so the situation is 12 - 6 = 6; rounded down it would be 7.
        QTest::newRow("quantity rounded half to even, up") << QVariantList{8, 0, 12, 0, 0} << "5,5"
                                                           << "" << false << "6" << false;
        // 1.5 + 1 + 0.25 = 2.75 is under 3, and 2.75 - 1 = 1.75, shown with a comma. Whole-number
        // sums would lose this.
        QTest::newRow("fractions of stock count") << QVariantList{3, 1, 1.5, 1, 0.25} << "0"
                                                  << "1,75" << false << "1,75" << false;
    }
    void bothLists()
    {
        QFETCH(QVariantList, cardValues);
        QFETCH(QString, q);
        QFETCH(QString, catalogue);
        QFETCH(bool, catalogueAlarm);
        QFETCH(QString, document);
        QFETCH(bool, documentAlarm);
        CatalogueShop shop;
        articleWith(1, {cardValues[0], cardValues[1], cardValues[2], cardValues[3], cardValues[4]});

        frmSottoscorta w;
        w.fnInit();
        w.fnSelectRecord();
        const QList<Listed> inCatalogue = listed(w);
        QCOMPARE(inCatalogue.size(), catalogue.isEmpty() ? 0 : 1);
        QCOMPARE(w.Sottoscorta(), !catalogue.isEmpty());
        if (!catalogue.isEmpty()) {
            QCOMPARE(inCatalogue[0].code, QStringLiteral("COD1"));
            QCOMPARE(inCatalogue[0].situation, catalogue);
            QCOMPARE(inCatalogue[0].alarm, catalogueAlarm);
        }

        // The same window is used again, so a size of 0 or 1 below also proves that the document's
        // rows replace the catalogue's list rather than add to it.
        w.fnShowRighe({docRow(1, q.toLatin1().constData(), QStringLiteral("ART01000000010000000107"))});
        const QList<Listed> inDocument = listed(w);
        QCOMPARE(inDocument.size(), document.isEmpty() ? 0 : 1);
        QCOMPARE(w.Sottoscorta(), !document.isEmpty());
        if (!document.isEmpty()) {
            QCOMPARE(inDocument[0].code, QStringLiteral("1")); // the row's article key
            QCOMPARE(inDocument[0].situation, document);
            QCOMPARE(inDocument[0].alarm, documentAlarm);
            // The row's key must come back unchanged from the item's user data, which ties a
            // listed line to its document row.
            QCOMPARE(w.lvwMain->topLevelItem(0)->data(0, Qt::UserRole).toString(),
                     QStringLiteral("ART01000000010000000107"));
            QCOMPARE(w.lvwMain->topLevelItem(0)->text(3), QStringLiteral("Riga 1"));
        }
    }

    void catalogueInCardOrderWithoutOrphans()
    {
        CatalogueShop shop;
        // Article 3 is stored before article 1, so the order expected below cannot be that of
        // insertion.
        articleWith(3, {10, 0, 1, 0, 0});
        articleWith(1, {10, 0, 2, 0, 0});
        card(9, 7, {10, 0, 0, 0, 0}); // a card whose article is gone
        // Enough stock, 5 against a minimum of 1: this one must stay out of the list.
        articleWith(2, {1, 0, 5, 0, 0});
        frmSottoscorta w;
        w.fnInit();
        w.fnSelectRecord();
        const QList<Listed> rows = listed(w);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].code, QStringLiteral("COD1"));
        QCOMPARE(rows[1].code, QStringLiteral("COD3"));
        QVERIFY(!w.pbrSelect->isVisible());
    }

    void documentRowsCountEachByItself()
    {
        CatalogueShop shop;
        articleWith(1, {6, 0, 12, 0, 0});
        frmSottoscorta w;
        w.fnInit();
        // Each row alone leaves 12 - 5 = 7, above the minimum of 6. Added together they would
        // leave 2 and be listed.
        w.fnShowRighe({docRow(1, "5"), docRow(1, "5")});
        QVERIFY(!w.Sottoscorta());
        // 12 - 7 = 5 and 12 - 8 = 4 are both under 6. Article 2 has no card, so its row is not
        // listed however large its quantity.
        w.fnShowRighe({docRow(1, "7"), docRow(2, "50"), docRow(1, "8")});
        QCOMPARE(w.lvwMain->topLevelItemCount(), 2);
        // An empty document must clear the two lines of the call before.
        w.fnShowRighe({});
        QVERIFY(!w.Sottoscorta());
    }

    void selezionaNeedsASelectedRow()
    {
        CatalogueShop shop;
        articleWith(1, {6, 0, 1, 0, 0});
        frmSottoscorta w;
        w.fnInit();
        w.fnSelectRecord();
        w.show();
        // With no row selected the click must neither close the window nor choose an article; 0
        // stands for no choice.
        w.cmdSeleziona->click();
        QVERIFY(w.isVisible());
        QCOMPARE(w.fnSelectedArticle(), 0);
        w.lvwMain->topLevelItem(0)->setSelected(true);
        w.cmdSeleziona->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.fnSelectedArticle(), 1);
    }

    void fromTheMenuSelezionaShowsTheArticleAfterTheListHasClosed()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"), QStringLiteral("VIT"), 10);
        ArticleShop::article(2, QStringLiteral("Dado"), QStringLiteral("DAD"), 1); // minimum 2
        registerCatalogueWindows();
        registerWarehouseWindows();
        mdiMain main;
        main.fnInit();
        main.show();
        // Starts true so that the test fails if the dialog step below never runs or gives up
        // early.
        bool articlesOpenWhileListed = true;
        // Plays the user while the list is open. It rejects unless exactly one article is listed,
        // the Dado with 1 in stock.
        shop.prompt.dialogs.push_back([&articlesOpenWhileListed](QDialog* dlg) {
            auto* w = qobject_cast<frmSottoscorta*>(dlg);
            if (!w || w->lvwMain->topLevelItemCount() != 1) return int(QDialog::Rejected);
            // Emitting the signal by hand selects nothing, unlike a real double click, so this one
            // arrives with an empty selection.
            emit w->lvwMain->itemDoubleClicked(w->lvwMain->topLevelItem(0), 0); // nothing selected yet
            w->lvwMain->topLevelItem(0)->setSelected(true);
            emit w->lvwMain->itemDoubleClicked(w->lvwMain->topLevelItem(0), 0);
            // Read after the choice but before the list's call has returned: the article window
            // must not be open yet.
            articlesOpenWhileListed = fnIsFormLoaded(QStringLiteral("frmArticoli"));
            return w->result();
        });
        main.toolBarAction(QStringLiteral("mnuMGSottoscorta"))->trigger();
        QCOMPARE(shop.prompt.dialogTitles, QStringList{QStringLiteral("Controllo Scorte")});
        QVERIFY(!articlesOpenWhileListed);
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmSottoscorta")));
        auto* articles = qobject_cast<frmArticoli*>(fnFindForm(QStringLiteral("frmArticoli")));
        QVERIFY(articles);
        // The article window must stand on the article chosen in the list, key 2, not on the first
        // one.
        QCOMPARE(articles->data().source().currentKey(), 2);
        fnCloseAllForms();
    }
};

// The windows and the icons' pixmaps need the QApplication that this macro creates. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSottoscorta)
#include "test_sottoscorta.moc"
