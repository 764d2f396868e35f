// An article's figures as the row dialog reads them from its card: each warehouse's quantities and
// situation, each list's price and the purchase price; zeros for empty fields and for an article
// without a card; a card that cannot be read says why.
#include "ArticleStock.h"
#include "BareShop.h"

class TestArticleStock : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFirstCard()
    {
        BareShop shop;
        BareShop::run("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (1, 'Vite')");
        BareShop::run(
            "INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode, iQtaDisp1, iQtaImp1, iQtaOrd1, "
            "iQtaDisp2, iQtaImp2, iQtaOrd2, curPrzAcquistoE, curPrzIVAEsclusa1E, curPrzIVAEsclusa3E) VALUES "
            "(5, 1, '8001', 7, 2, 1, 1, 4, 0, 800000, 1040000, 1250000), (6, 1, '9999', 99, 0, 0, 0, 0, 0, "
            "0, 0, "
            "0)");
        DbError err = DbError::None;
        const std::optional<ArticleStock> s = ArticleStock::read(Archive::archive(), 1, &err);
        QVERIFY(s);
        QCOMPARE(err, DbError::None);
        QCOMPARE(s->barCode, QStringLiteral("8001"));
        QCOMPARE(s->disp[0], Decimal::fromInt(7));
        QCOMPARE(s->situation(1), Decimal::fromInt(6));  // 7 - 2 + 1
        QCOMPARE(s->situation(2), Decimal::fromInt(-3)); // 1 - 4: under zero
        QCOMPARE(s->situation(3), Decimal());            // empty quantities count as 0
        QCOMPARE(s->purchasePrice, *Decimal::parse("8"));
        QCOMPARE(s->listPrice[0], *Decimal::parse("10,4"));
        QCOMPARE(s->listPrice[1], Decimal());
        QCOMPARE(s->listPrice[2], *Decimal::parse("12,5"));
    }

    void withoutACardAllZero()
    {
        BareShop shop;
        BareShop::run("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (2, 'Dado')");
        const std::optional<ArticleStock> s = ArticleStock::read(Archive::archive(), 2);
        QVERIFY(s);
        QVERIFY(s->barCode.isEmpty());
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(s->situation(n), Decimal());
        QCOMPARE(s->purchasePrice, Decimal());
    }

    void aCardThatCannotBeReadSaysWhy()
    {
        BareShop shop;
        BareShop::run("DROP TABLE tblMagazzino");
        DbError err = DbError::None;
        QString why;
        QVERIFY(!ArticleStock::read(Archive::archive(), 1, &err, &why));
        QVERIFY(err != DbError::None);
        QVERIFY(!why.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestArticleStock)
#include "test_articlestock.moc"
