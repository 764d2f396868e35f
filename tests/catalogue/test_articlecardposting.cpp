// A stock posting against the article window's card being edited at the same time: the posting changes
// the card, and the window's save of what it read is refused as another user's change.
#include "ArticleBackend.h"
#include "CatalogueShop.h"
#include "StockService.h"

class TestArticleCardPosting : public QObject
{
    Q_OBJECT

private slots:
    void cardEditBegunBeforeAPostingGetsChanged()
    {
        CatalogueShop shop;
        shop.run("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (1, 'Articolo')");
        shop.run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, iQtaDisp1) VALUES (1, 1, 10.0)");
        ArticleBackend editor;
        QVERIFY(editor.loadData());
        editor.bindStock(1);
        QCOMPARE(editor.recordOperation(RecordOp::Modifica), 1);
        editor.card().setValue("iScortaMinima", 4);

        StockMovement m;
        m.IDArticolo = 1;
        m.quantity = Decimal::fromInt(2);
        QVERIFY(StockService::post(m).cardChanged);

        QCOMPARE(editor.recordOperation(RecordOp::Salva), -1);
        QCOMPARE(shop.scalar("SELECT iQtaDisp1 FROM tblMagazzino WHERE IDArticolo = 1").toDouble(), 12.0);
        QVERIFY(shop.scalar("SELECT iScortaMinima FROM tblMagazzino WHERE IDArticolo = 1").isNull());
    }
};

QTEST_MAIN(TestArticleCardPosting)
#include "test_articlecardposting.moc"
