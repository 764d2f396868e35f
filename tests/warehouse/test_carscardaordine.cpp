// The posting of orders into stock on a real archive: the card and the log row of each case, the list of
// open orders, Salva following the order's party, one posting when two users post at once, and a failure
// midway that leaves everything as it was.
#include "BulkShop.h"
#include "ListHelpers.h"
#include "OrderPosting.h"
#include "frmCarScarDaOrdine.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <latch>
#include <thread>

namespace {

// The dialog's messages are compared word for word with these texts. kNotDone is matched only as a
// prefix, so the failure message may go on after it.
const QString kDone = QStringLiteral("Operazione effettuata con successo.");
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");
const QString kRefused = QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!");

// The two flags are QVariant so that a test can store NULL with QVariant() as well as 0 or 1. The
// party is written as a bare number: no tblAnagrafiche row is made here, so 0 or an unknown key
// gives an order whose party can't be found.
void order(qint64 id, int type, qint64 number, const QString& isoDate, qint64 party, QVariant final = 1,
           QVariant posted = 0)
{
    BulkShop::run("INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDTipoDocFiscale, lNumero, dtData, "
                  "IDIntestatario, bDefinitivo, bStornato) VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {id, type, number, isoDate, party, final, posted});
}

// The warehouse number, 1 to 3, decides which iQtaDisp, iQtaImp and iQtaOrd columns of the card
// the posting touches, so it must match the one given to card().
void row(qint64 id, qint64 document, qint64 article, int warehouse, double q)
{
    BulkShop::run("INSERT INTO tblRighe (IDRiga, IDDocFiscale, IDArticolo, IDMagazzino, iQuantita) "
                  "VALUES (?, ?, ?, ?, ?)",
                  {id, document, article, warehouse, q});
}

// A card of article in warehouse w with available, committed and ordered quantities.
void card(qint64 article, int w, double a, double c, double o)
{
    // The article is created along with its card and both share one key, so call this once per
    // article. The number w is put into the column names, and the other warehouses' quantities are
    // left out of the insert.
    BulkShop::run("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, 'Articolo')", {article});
    BulkShop::run(
        QStringLiteral("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, iQtaDisp%1, iQtaImp%1, "
                       "iQtaOrd%1) VALUES (?, ?, ?, ?, ?)")
            .arg(w),
        {article, article, a, c, o});
}

// Gives "available/committed/ordered" for one warehouse, or "none" when the article has no card.
// Whole numbers print without decimals, so 13.0 reads "13" and 2.5 reads "2.5"; an empty quantity
// would read "0".
QString cardText(qint64 article, int w)
{
    QSqlQuery q = sqlExec(Archive::archive(),
                          QStringLiteral("SELECT iQtaDisp%1, iQtaImp%1, iQtaOrd%1 FROM tblMagazzino "
                                         "WHERE IDArticolo = ?")
                              .arg(w),
                          {article});
    if (!q.next()) return QStringLiteral("none");
    return QStringLiteral("%1/%2/%3")
        .arg(q.value(0).toDouble())
        .arg(q.value(1).toDouble())
        .arg(q.value(2).toDouble());
}

// One "article|date|in|out|description" entry per movement in key order, joined by ";". With no
// movements the result is an empty string, which the customer cases expect. The date is cut to its
// first ten characters, so a time part would not matter.
QString logText()
{
    QSqlQuery q =
        sqlExec(Archive::archive(),
                "SELECT IDArticolo, dtData, iQtaIn, IFNULL(iQtaOut, 0), sDescrizione FROM tblMovMagazzino "
                "ORDER BY IDMovMagazzino");
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(q.value(0).toString(), q.value(1).toString().left(10))
                   .arg(q.value(2).toDouble())
                   .arg(q.value(3).toDouble())
                   .arg(q.value(4).toString());
    return out.join(QLatin1Char(';'));
}

// The first name is fixed, so a party created as "Rossi" appears in the window as "Rossi Mario".
void party(qint64 id, const QString& name)
{
    BulkShop::run("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sNome) VALUES (?, ?, 'Mario')",
                  {id, name});
}

} // namespace

// The rules of the posting are tested by calling fnPostOrder directly, those of the window by
// clicking Salva. Every test creates its own BulkShop before it calls the helpers, because they
// write to the archive then open, and the tests reuse the same keys.
class TestCarScarDaOrdine : public QObject
{
    Q_OBJECT

private slots:
    void posting_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("w");
        QTest::addColumn<double>("q");
        QTest::addColumn<bool>("hasCard");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("o");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("log");

        // The description is "Carico " followed by the order's text as the open orders list shows
        // it. The date column is ISO while the text has day/month/year.
        const QString arrival = "1|2024-05-10|10|0|Carico Ordine Fornitore n. 5 del 10/05/2024";
        // Ten pieces arrive against 6 on order: available 3 + 10 = 13, ordered stops at 0 instead
        // of going to -4, and committed stays 1.
        QTest::newRow("supplier: ordered to 0, available up by all")
            << 7 << 2 << 10.0 << true << 3.0 << 1.0 << 6.0 << "13/1/0" << arrival;
        // A partial arrival leaves the rest on order: 4 - 2.5 = 1.5. The fraction also shows that
        // quantities are not rounded to whole pieces.
        QTest::newRow("supplier: part of the order")
            << 7 << 1 << 2.5 << true << 0.0 << 0.0 << 4.0 << "2.5/0/1.5"
            << "1|2024-05-10|2.5|0|Carico Ordine Fornitore n. 5 del "
               "10/05/2024";
        // The three zero quantities are not used here, since no card is made; the arrival must
        // still leave its movement.
        QTest::newRow("supplier without a card still logs")
            << 7 << 3 << 10.0 << false << 0.0 << 0.0 << 0.0 << "none" << arrival;
        // A customer's order only lowers committed, 10 - 4 = 6. Available and ordered stay as they
        // were and no movement is logged.
        QTest::newRow("customer releases committed") << 6 << 1 << 4.0 << true << 5.0 << 10.0 << 2.0 << "5/6/2"
                                                     << "";
        // Releasing 12 of 10 committed pieces gives 0, not -2.
        QTest::newRow("customer beyond committed stops at 0")
            << 6 << 3 << 12.0 << true << 5.0 << 10.0 << 2.0 << "5/0/2"
            << "";
    }

    // One row of 5 pieces... for each case: the card after the posting and the log row.
    void posting()
    {
        QFETCH(int, type);
        QFETCH(int, w);
        QFETCH(double, q);
        QFETCH(bool, hasCard);
        QFETCH(double, a);
        QFETCH(double, c);
        QFETCH(double, o);
        QFETCH(QString, after);
        QFETCH(QString, log);
        BulkShop shop;
        // Without a card the article itself is missing from tblArticoli too, since card() inserts
        // both.
        if (hasCard) card(1, w, a, c, o);
        order(1, type, 5, "2024-05-10", 0);
        row(1, 1, 1, w, q);
        const QList<OpenOrder> open = fnOpenOrders(Archive::archive()).value();
        QCOMPARE(open.size(), 1);
        // The party is 0 here and the order still posts: the need for a party is the window's
        // rule, not one of fnPostOrder.
        QCOMPARE(fnPostOrder(Archive::archive(), 1, open.first().text), OrderPostingResult::Posted);
        QCOMPARE(cardText(1, w), after);
        QCOMPARE(logText(), log);
        // The mark is what takes the order off the list and turns the second posting below into
        // AlreadyPosted.
        QCOMPARE(BulkShop::scalar("SELECT bStornato FROM tblDocumentiFiscali").toInt(), 1);
        QVERIFY(fnOpenOrders(Archive::archive()).value().isEmpty());
        // Posting again writes nothing.
        QCOMPARE(fnPostOrder(Archive::archive(), 1, open.first().text), OrderPostingResult::AlreadyPosted);
        QCOMPARE(cardText(1, w), after);
    }

    // Final, unposted orders of types 6 and 7 only, by date then key, each as type n. number del date;
    // empty flags count as false.
    void listedOrders()
    {
        BulkShop shop;
        order(1, 7, 3, "2024-05-10", 0);
        order(2, 6, 8, "2024-04-01", 0);
        order(3, 6, 9, "2024-05-10", 0);
        order(4, 6, 10, "2024-03-01", 0, 0);             // not final
        order(5, 7, 4, "2024-03-01", 0, QVariant());     // final flag empty
        order(6, 7, 5, "2024-03-01", 0, 1, 1);           // posted
        order(7, 1, 6, "2024-03-01", 0);                 // an invoice
        order(8, 6, 11, "2024-02-01", 0, 1, QVariant()); // posted flag empty: open
        frmCarScarDaOrdine w;
        w.fnInit();
        QStringList items;
        // Text and key are checked together, because the item's data must be the key of the same
        // order its text describes.
        for (int i = 0; i < w.cmbDocumento->count(); ++i)
            items << w.cmbDocumento->itemText(i) + "=" + w.cmbDocumento->itemData(i).toString();
        // The keys are not in date order, so sorting by key alone would fail. Orders 1 and 3 share
        // 10/05/2024 and the lower key comes first, although it is the supplier's.
        QCOMPARE(
            items,
            (QStringList{"Ordine Cliente n. 11 del 01/02/2024=8", "Ordine Cliente n. 8 del 01/04/2024=2",
                         "Ordine Fornitore n. 3 del 10/05/2024=1", "Ordine Cliente n. 9 del 10/05/2024=3"}));
        // fnInit selects the first order and fills the fields from it, with no action by the user.
        QCOMPARE(w.cmbDocumento->currentIndex(), 0);
        QCOMPARE(w.txtNumero->text(), QStringLiteral("11"));
        QCOMPARE(w.txtData->text(), QStringLiteral("01/02/2024"));
        QCOMPARE(fnGetComboID(w.cmbTipoDoc), 6);
    }

    // Salva follows the party shown: none, a deleted party and a party that is there.
    void salvaNeedsTheParty()
    {
        BulkShop shop;
        party(4, "Rossi");
        // The dates rise with the keys, so combo index 0, 1 and 2 are orders 1, 2 and 3. Party 99
        // has no row and stands for a deleted one.
        order(1, 7, 1, "2024-05-01", 0);
        order(2, 7, 2, "2024-05-02", 99);
        order(3, 7, 3, "2024-05-03", 4);
        frmCarScarDaOrdine w;
        w.fnInit();
        QVERIFY(!w.cmdSalva->isEnabled());
        w.cmbDocumento->setCurrentIndex(1);
        QCOMPARE(w.cmbIntestatario->currentText(), QString());
        QVERIFY(!w.cmdSalva->isEnabled());
        w.cmbDocumento->setCurrentIndex(2);
        QCOMPARE(w.cmbIntestatario->currentText(), QStringLiteral("Rossi Mario"));
        QVERIFY(w.cmdSalva->isEnabled());
    }

    // The dialog: the question, the posting, the message and the close; without the write right nothing.
    void salvaPostsAndCloses()
    {
        BulkShop shop;
        party(4, "Rossi");
        card(1, 1, 0, 0, 5);
        order(1, 7, 3, "2024-05-03", 4);
        row(1, 1, 1, 1, 5);
        {
            // The right is withdrawn only for this block. It is given back and the shown messages
            // are cleared at its end, because the second half needs the right and counts messages
            // from zero.
            session().bScrittura = false;
            frmCarScarDaOrdine w;
            w.fnInit();
            w.cmdSalva->click();
            // The refusal is the only message: the right is checked before the question, so no
            // answer has to be queued.
            QCOMPARE(shop.prompt.shown.size(), 1);
            QCOMPARE(shop.prompt.shown.first().text, kRefused);
            QCOMPARE(cardText(1, 1), QStringLiteral("0/0/5"));
            session().bScrittura = true;
            shop.prompt.shown.clear();
        }
        frmCarScarDaOrdine w;
        w.fnInit();
        // The window must be visible first, otherwise the isVisible check after the click would
        // pass without any close.
        w.show();
        // The answer is queued before the click, since the click returns only after the question
        // has been asked and answered.
        shop.prompt.answers.push_back(vbYes);
        w.cmdSalva->click();
        QCOMPARE(shop.prompt.shown.size(), 2);
        QCOMPARE(shop.prompt.shown.at(0).text, QStringLiteral("Confermi l'operazione?"));
        QCOMPARE(shop.prompt.shown.at(0).title, QStringLiteral("Carico/Scarico da Ordine"));
        QCOMPARE(shop.prompt.shown.at(1).text, kDone);
        QVERIFY(!w.isVisible());
        QCOMPARE(cardText(1, 1), QStringLiteral("5/0/0"));
    }

    // Two users posting one order at the same moment: it is posted once.
    void twoUsersPostOnce()
    {
        BulkShop shop;
        card(1, 1, 0, 0, 100);
        order(1, 7, 3, "2024-05-03", 0);
        row(1, 1, 1, 1, 7);
        // The path is read once here, and each thread opens its own connection with it: a Qt
        // database connection may only be used in the thread that created it. For the same reason
        // each thread closes its own.
        const QString path = config().sDatabase;
        for (int round = 0; round < 5; ++round) {
            // Only the mark is reset. Stock and movements add up over the rounds, so after the
            // third round they must be 21 pieces and 3 rows.
            BulkShop::run("UPDATE tblDocumentiFiscali SET bStornato = 0");
            // The latch holds each thread until both have arrived, so that the two postings really
            // overlap. Each thread writes its own element of results, which is read only after
            // both joins.
            std::latch start(2);
            OrderPostingResult results[2];
            auto poster = [&](int i) {
                start.arrive_and_wait();
                results[i] = fnPostOrder(Archive::database(path), 1, QStringLiteral("Ordine"));
                Archive::closeAll();
            };
            std::thread a(poster, 0), b(poster, 1);
            a.join();
            b.join();
            QCOMPARE(int(results[0] == OrderPostingResult::Posted) +
                         int(results[1] == OrderPostingResult::Posted),
                     1);
            // The loser must learn that the order is already posted; any other result, such as a
            // database error, fails the test.
            QVERIFY(results[0] == OrderPostingResult::AlreadyPosted ||
                    results[1] == OrderPostingResult::AlreadyPosted);
            QCOMPARE(BulkShop::scalar("SELECT iQtaDisp1 FROM tblMagazzino").toDouble(), 7.0 * (round + 1));
            QCOMPARE(BulkShop::scalar("SELECT COUNT(*) FROM tblMovMagazzino").toInt(), round + 1);
        }
    }

    // A failure at the second row undoes the first and the mark: the order stays listed.
    void failureMidwayChangesNothing()
    {
        BulkShop shop;
        party(4, "Rossi");
        card(1, 1, 0, 0, 5);
        card(2, 1, 0, 0, 5);
        order(1, 7, 3, "2024-05-03", 4);
        row(1, 1, 1, 1, 5);
        row(2, 1, 2, 1, 5);
        // The trigger rejects the movement of article 2 only, so the row of article 1 can go
        // through first. ABORT undoes just the failing statement; taking back the earlier row is
        // left to the posting's own transaction.
        BulkShop::run("CREATE TRIGGER guasto BEFORE INSERT ON tblMovMagazzino WHEN NEW.IDArticolo = 2 "
                      "BEGIN SELECT RAISE(ABORT, 'disco guasto'); END");
        frmCarScarDaOrdine w;
        w.fnInit();
        shop.prompt.answers.push_back(vbYes);
        w.cmdSalva->click();
        QCOMPARE(shop.prompt.shown.size(), 2);
        QVERIFY(shop.prompt.shown.at(1).text.startsWith(kNotDone));
        QCOMPARE(cardText(1, 1), QStringLiteral("0/0/5"));
        QCOMPARE(cardText(2, 1), QStringLiteral("0/0/5"));
        // An empty log shows that the movement of the first row was undone as well, not just its
        // card.
        QCOMPARE(logText(), QString());
        QCOMPARE(BulkShop::scalar("SELECT bStornato FROM tblDocumentiFiscali").toInt(), 0);
        // The window still offers the order, and the list read again from the archive agrees, so
        // the user can retry.
        QCOMPARE(w.cmbDocumento->count(), 1);
        QCOMPARE(fnOpenOrders(Archive::archive()).value().size(), 1);
    }
};

// The tests build real widgets, so they need the full application object that QTEST_MAIN creates,
// not the guiless one.
QTEST_MAIN(TestCarScarDaOrdine)
#include "test_carscardaordine.moc"
