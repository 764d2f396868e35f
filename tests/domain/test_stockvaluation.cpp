// The stock valuation: a card's available quantity over its three warehouses (empty ones as 0, read
// exactly, not as the engine's sum of REAL values), times its purchase price and its list prices, over
// the cards that have stock; the SQL form of the available quantity agrees with the card's.
#include "BareShop.h"
#include "FieldValue.h"
#include "StockValuation.h"

class TestStockValuation : public QObject
{
    Q_OBJECT

private slots:
    void valuesTheCardsWithStock()
    {
        BareShop shop;
        BareShop::run("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (1, 'Vite')");
        // Card: available 1..3, purchase, lists 1..3 (amounts in 1/100000).
        BareShop::run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, iQtaDisp1, iQtaDisp2, iQtaDisp3, "
                      "curPrzAcquistoE, curPrzIVAEsclusa1E, curPrzIVAEsclusa2E, curPrzIVAEsclusa3E) VALUES "
                      "(1, 1, 1.5, NULL, 0.25, 800000, 1040000, NULL, 1250000), " // 1,75 in stock
                      "(2, 1, 0.1, 0.2, NULL, 300000, 0, 0, 0), "                 // 0,3: no binary tail
                      "(3, 1, 2, -2, 0, 100000, 100000, 100000, 100000), "        // nothing left
                      "(4, 1, -1, NULL, NULL, 100000, 100000, 100000, 100000), "  // below zero
                      "(5, 1, NULL, NULL, NULL, 100000, 100000, 100000, 100000)");
        const struct
        {
            const char* available;
            bool counted;
        } expected[] = {{"1,75", true}, {"0,3", true}, {"0", false}, {"-1", false}, {"0", false}};

        QSqlQuery cards = sqlExec(Archive::archive(), QStringLiteral("SELECT *, %1 FROM tblMagazzino m "
                                                                     "ORDER BY IDMagArticolo")
                                                          .arg(fnAvailableStockSql(QStringLiteral("m"))));
        ValuationTotals totals;
        for (const auto& e : expected) {
            QVERIFY(cards.next());
            const QSqlRecord record = cards.record();
            const StockCardValue card = StockCardValue::fromCard(record);
            const Decimal available = *Decimal::parse(QString::fromLatin1(e.available));
            QCOMPARE(card.available, available);
            // The engine's sum, as a quantity field keeps it, is the same figure.
            QCOMPARE(fnStoredReal(record.value(record.count() - 1), 3), available);
            QCOMPARE(totals.add(card), e.counted);
        }
        QVERIFY(!cards.next());
        // 1,75 × 8 + 0,3 × 3; 1,75 × 10,4; lists 2 empty; 1,75 × 12,5.
        QCOMPARE(totals.purchase, *Decimal::parse("14,9"));
        QCOMPARE(totals.list1, *Decimal::parse("18,2"));
        QCOMPARE(totals.list2, Decimal());
        QCOMPARE(totals.list3, *Decimal::parse("21,875"));
    }
};

QTEST_GUILESS_MAIN(TestStockValuation)
#include "test_stockvaluation.moc"
