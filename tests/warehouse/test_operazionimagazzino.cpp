// The bulk article operations on a real archive: the list query built from the filters, the three
// operations each in one unit of work over every listed article, the write right, a failure midway that
// leaves everything as it was, and the warehouse reports through the real renderer and pdftotext.
#include "ArticleBulkOperations.h"
#include "ArticleListQuery.h"
#include "BulkShop.h"
#include "ListHelpers.h"
#include "PdfText.h"
#include "PrintDatabase.h"
#include "ReportEngine.h"
#include "ReportPainter.h"
#include "SqlLike.h"
#include "WarehouseReport.h"
#include "frmOperazioniMagazzino.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using B = RecordButton;
using Op = frmOperazioniMagazzino::Operazione;

namespace {

// kDone and kRefused are compared whole with the text the prompt recorded. kNotDone is matched as
// a beginning, which leaves room for further text after it.
const QString kDone = QStringLiteral("Operazione effettuata con successo.");
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");
const QString kRefused = QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!");

// VAT 22 % (key 2) and 4 % (key 1); articles 1 to 3 coded AB.., article 4 CD1.
void fillShop()
{
    BulkShop::run(
        "INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (1, 'Quattro', 4), "
        "(2, 'Ventidue', 22)");
    BulkShop::run(
        "INSERT INTO tblPromozioni (IDPromozione, sDescrizione) VALUES (1, 'Estate'), (2, 'Inverno')");
    // The fourth argument is the VAT key, the fifth the purchase price in hundredths, the list the
    // quantities per warehouse. Cards keep prices at 100000 to the unit, so 1000 here is 10,00 and
    // would be 1000000 there. Article 3 holds 2 + 0 + 3 = 5 pieces.
    BulkShop::article(1, "AB1", "Bulloni", 2, 1000, {1, 1, 0});
    BulkShop::article(2, "AB2", "Chiodi", 2, 500, {0, 0, 0});
    BulkShop::article(3, "AB3", "Dadi", 1, 200, {2, 0, 3});
    BulkShop::article(4, "CD1", "Viti", 2, 100, {1, 0, 0});
}

// Selects by the item's data, a key or an enum value, not by its position. setCurrentIndex does
// not emit activated, so a caller whose filter listens to that signal has to emit it as well. On a
// missing value QVERIFY2 marks the test failed but returns from this helper only.
void choose(QComboBox* combo, int value)
{
    const int at = combo->findData(value);
    QVERIFY2(at >= 0, qPrintable(combo->objectName()));
    combo->setCurrentIndex(at);
}

// Column 0 gives the article key. The keys come back in row order, so one comparison checks both
// which articles are listed and how they are sorted.
QList<qint64> shownKeys(frmOperazioniMagazzino& w)
{
    QList<qint64> out;
    QAbstractItemModel* m = w.grdMainTable->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toLongLong();
    return out;
}

// setText alone does not emit textEdited, which Qt reserves for the user's own typing. The signal
// is emitted by hand so that the window reads its list again as it would after a keystroke.
void typePrefix(frmOperazioniMagazzino& w, const QString& prefix)
{
    w.txtCodInterno->setText(prefix);
    emit w.txtCodInterno->textEdited(prefix);
}

} // namespace

// The tests that need data build a BulkShop first and the window after it, because the window
// reads the archive and the session as it starts. The shop's prompt takes the answers queued in
// advance and records what was shown, so the number of recorded boxes also tells whether a
// question was asked.
class TestOperazioniMagazzino : public QObject
{
    Q_OBJECT

private slots:
    void listQuery_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<qint64>("promotion");
        QTest::addColumn<qint64>("klass");
        QTest::addColumn<qint64>("group");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("values");

        // The code prefix in its indexable form, with its values.
        const auto code = [](const QString& prefix, QVariantList* values) {
            // The expected condition comes from the same helper as the query's, so these rows
            // check where the prefix stands among the filters and which values travel with it, not
            // the helper's own SQL.
            return sqlPrefixCondition(QStringLiteral("tblArticoli"),
                                      QStringLiteral("tblArticoli.sCodInterno"), prefix, values);
        };
        QVariantList ab, percent;
        const QString abCode = code(QStringLiteral("AB"), &ab),
                      percentCode = code(QStringLiteral("5%_"), &percent);
        // The last value must be the prefix exactly as typed. For 5%_ this shows that neither
        // wildcard character was escaped or dropped on the way to the parameter.
        QCOMPARE(ab.constLast().toString(), QStringLiteral("AB"));
        QCOMPARE(percent.constLast().toString(), QStringLiteral("5%_"));
        // An empty prefix and a key of 0 mean no filter, so the statement must end without a WHERE
        // and bind nothing.
        QTest::newRow("no filter") << "" << 0LL << 0LL << 0LL << 0LL << "" << QVariantList{};
        // The rate and class values have to follow those of the prefix, as the placeholders are
        // positional. If the conditions changed places and the values did not, the rate key 2
        // would be compared with IDClasse.
        QTest::newRow("prefix, rate, class in order")
            << "AB" << 2LL << 0LL << 3LL << 0LL
            << " WHERE " + abCode + " AND tblArticoli.IDAliquota = ? AND tblArticoli.IDClasse = ?"
            << ab + QVariantList{2LL, 3LL};
        QTest::newRow("only a group")
            << "" << 0LL << 0LL << 0LL << 5LL << " WHERE tblArticoli.IDGruppo = ?" << QVariantList{5LL};
        QTest::newRow("promotion and group")
            << "" << 0LL << 7LL << 0LL << 5LL
            << " WHERE tblArticoli.IDPromozione = ? AND tblArticoli.IDGruppo = ?" << QVariantList{7LL, 5LL};
        QTest::newRow("a typed % is a plain character")
            << "5%_" << 0LL << 0LL << 0LL << 0LL << " WHERE " + percentCode << percent;
    }

    // The conditions in their order, the first after WHERE, with every value a parameter.
    void listQuery()
    {
        QFETCH(QString, prefix);
        QFETCH(qint64, rate);
        QFETCH(qint64, promotion);
        QFETCH(qint64, klass);
        QFETCH(qint64, group);
        QFETCH(QString, where);
        QFETCH(QVariantList, values);
        ArticleFilter f;
        f.codInterno = prefix;
        f.idAliquota = rate;
        f.idPromozione = promotion;
        f.idClasse = klass;
        f.idGruppo = group;
        const ArticleListQuery q = fnArticleListQuery(f);
        // The join is a LEFT JOIN, so an article without a card stays in the list, with a null bar
        // code.
        const QString base =
            QStringLiteral("SELECT tblArticoli.*, tblMagazzino.sBarCode AS sBarCode FROM tblArticoli "
                           "LEFT JOIN tblMagazzino ON tblMagazzino.IDArticolo = tblArticoli.IDArticolo");
        QCOMPARE(q.sql, base + where);
        // The sizes are compared first because a failed QCOMPARE leaves the test, which keeps
        // at(i) below within range. The values are compared as text, so their number types may
        // differ.
        QCOMPARE(q.values.size(), values.size());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(q.values.at(i).toString(), values.at(i).toString());
    }

    // A code filter of any length runs without an engine error and lists the article of exactly that code.
    void aLongCodeFilterListsItsArticle()
    {
        BulkShop shop;
        fillShop();
        // The code is 100000 characters long. SQLite refuses a LIKE pattern above 50000 bytes by
        // default, so a condition that passed the whole prefix to LIKE would end in an engine
        // error here.
        const QString code = QString(99999, QLatin1Char('L')) + QLatin1Char('1');
        BulkShop::run("UPDATE tblArticoli SET sCodInterno = ? WHERE IDArticolo = 2", {code});
        // The first case types the stored code in lower case and must still find article 2. The
        // second adds one character to it and must find nothing, which would fail if the filter
        // cut long input short.
        for (const auto& [typed, keys] : {std::pair{code.toLower(), QList<qint64>{2}},
                                          std::pair{code + QLatin1Char('0'), QList<qint64>{}}}) {
            ArticleFilter f;
            f.codInterno = typed;
            const ArticleListQuery q = fnArticleListQuery(f);
            // Starting from Other means the check below passes only if sqlExec itself reports
            // success.
            DbError err = DbError::Other;
            QSqlQuery rows = sqlExec(Archive::archive(), q.sql, q.values, &err);
            QCOMPARE(err, DbError::None);
            QList<qint64> found;
            while (rows.next())
                found << rows.value(QStringLiteral("IDArticolo")).toLongLong();
            QCOMPARE(found, keys);
        }
    }

    // The window's lists as they open; a code prefix, in any case, lists its articles (the card has a code of
    // its own); an empty list disables print and Esegui; the orders of the list.
    void filtersList()
    {
        BulkShop shop;
        fillShop();
        // With ZZ on the cards, a filter that read the card's code instead of the article's would
        // find nothing for the prefix ab.
        BulkShop::run("UPDATE tblMagazzino SET sCodInterno = 'ZZ'");
        frmOperazioniMagazzino w;
        w.fnInit();
        QStringList ops;
        for (int i = 0; i < w.cmbOperazione->count(); ++i)
            ops << w.cmbOperazione->itemText(i);
        QCOMPARE(ops, (QStringList{"Inventario", "Associa Promozione", "Cambia Posizione", "Aggiorna Listino",
                                   "Stampa Listino Prezzi", "Valorizzazione Scorte"}));
        QCOMPARE(w.cmbOperazione->currentIndex(), 0);
        QStringList orders;
        for (int i = 0; i < w.cmbSubOrdinamento->count(); ++i)
            orders << w.cmbSubOrdinamento->itemText(i);
        QCOMPARE(orders, (QStringList{"Codice", "Codice a barre", "Codice Interno", "Descrizione"}));
        QCOMPARE(w.cmbSubOrdinamento->currentText(), QStringLiteral("Codice"));
        // The window is not shown in this test, so isVisible would be false for its children
        // whatever their state. isVisibleTo asks whether they would appear once the window does.
        QVERIFY(w.picStampaListino->isVisibleTo(&w) && !w.cmbSubStampaListino->isVisibleTo(&w));
        QCOMPARE(shownKeys(w), (QList<qint64>{1, 2, 3, 4}));
        QVERIFY(w.action(B::Stampa)->isEnabled());
        QVERIFY(!w.cmdEsegui->isEnabled()); // Inventario is no bulk operation
        for (RecordButton b : {B::Nuovo, B::Modifica, B::Salva, B::Elimina, B::Primo, B::Ultimo})
            QVERIFY(!w.action(b)->isEnabled());

        typePrefix(w, QStringLiteral("ab"));
        QCOMPARE(shownKeys(w), (QList<qint64>{1, 2, 3}));
        // The new filter is added to the prefix already typed: of AB1, AB2 and AB3 only article 3
        // has VAT key 1.
        choose(w.cmbAliquotaIVA, 1);
        emit w.cmbAliquotaIVA->activated(w.cmbAliquotaIVA->currentIndex());
        QCOMPARE(shownKeys(w), (QList<qint64>{3}));

        // Here the index change alone is enough to switch the panels, without an emitted
        // activated. Article 3 is still listed, so Esegui becomes available with the bulk
        // operation.
        choose(w.cmbOperazione, Op::opAssociaPromozione);
        QVERIFY(w.picPromozione->isVisibleTo(&w) && !w.picStampaListino->isVisibleTo(&w));
        QVERIFY(w.cmdEsegui->isEnabled());
        typePrefix(w, QStringLiteral("X"));
        QCOMPARE(shownKeys(w), QList<qint64>{});
        QVERIFY(!w.action(B::Stampa)->isEnabled());
        QVERIFY(!w.cmdEsegui->isEnabled());

        // Clearing the prefix reads the list while the rate filter is still set. Resetting the
        // rate by index emits no activated, so the list follows at the next read, which the change
        // of order below brings about.
        typePrefix(w, QString());
        w.cmbAliquotaIVA->setCurrentIndex(0);
        choose(w.cmbSubOrdinamento, int(ArticleFilter::Sort::Descrizione));
        emit w.cmbSubOrdinamento->activated(w.cmbSubOrdinamento->currentIndex());
        // By description the order was Bulloni, Chiodi, Dadi, Viti. Renaming Viti to Aghi moves
        // article 4 to the front, but only a list that is read again can show it.
        BulkShop::run("UPDATE tblArticoli SET sDescrizione = 'Aghi' WHERE IDArticolo = 4");
        w.fnCallFindRecord(0); // what the article window calls after a save
        QCOMPARE(shownKeys(w), (QList<qint64>{4, 1, 2, 3}));
    }

    void operations_data()
    {
        // The operation travels as an int, because a plain enum would need to be declared as a
        // metatype to be a test column.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("check"); // a query whose rows, joined, must read as expected
        QTest::addColumn<QString>("expected");

        // The checks sort on the joined text, not on a number. That works for the one-digit keys
        // used here; a key 10 would come before 2.
        QTest::newRow("promotion to the listed articles")
            << int(Op::opAssociaPromozione)
            << "SELECT IDArticolo || ':' || IDPromozione FROM tblArticoli ORDER BY 1"
            << "1:2 2:2 3:2 4:1";
        // IFNULL turns an empty position into a dash, since joining a NULL with || makes the whole
        // text NULL. The dash for sPosizione1 shows that warehouse 1 was left alone.
        QTest::newRow("position in warehouse 2")
            << int(Op::opCambiaPosizione)
            << "SELECT IDArticolo || ':' || IFNULL(sPosizione1, '-') || ':' || IFNULL(sPosizione2, '-') FROM "
               "tblMagazzino ORDER BY 1"
            << "1:-:Scaffale B 2:-:Scaffale B 3:-:Scaffale B 4:-:Vecchia";
        // Article 1 costs 10,00: with 30 % it becomes 13,00, stored as 1300000, and with 22 % VAT
        // 15,86, stored as 1586000. Article 3 costs 2,00 and has 4 % VAT, which gives 2,60 and
        // 2,704. The last two columns belong to lists 1 and 3 and must stay as they were. Article
        // 4 has nothing in list 2, hence the run of colons.
        QTest::newRow("list 2 repriced, current row last")
            << int(Op::opAggiornaListino)
            << "SELECT IDArticolo || ':' || IFNULL(dRicListino2, '') || ':' || IFNULL(curPrzIVAEsclusa2E, "
               "'') || "
               "':' || IFNULL(curPrzIVAInclusa2E, '') || ':' || curPrzIVAEsclusa1E || ':' || "
               "curPrzIVAInclusa3E FROM tblMagazzino "
               "ORDER BY 1"
            << "1:30.0:1300000:1586000:1100000:1830000 2:30.0:650000:793000:1100000:1830000 "
               "3:30.0:260000:270400:1100000:1830000 4::::1100000:1830000";
    }

    // Each operation on every listed article (AB..), from the first, whatever row is current; article 4
    // is not listed and stays as it was.
    void operations()
    {
        QFETCH(int, op);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        BulkShop shop;
        fillShop();
        // Promotion 1 and the position Vecchia are set on all articles beforehand, so that article
        // 4 has a value to keep and an operation that strayed beyond the list would overwrite it.
        BulkShop::run("UPDATE tblArticoli SET IDPromozione = 1");
        BulkShop::run("UPDATE tblMagazzino SET sPosizione2 = 'Vecchia'");
        frmOperazioniMagazzino w;
        w.fnInit();
        typePrefix(w, QStringLiteral("AB"));
        choose(w.cmbOperazione, op);
        // The inputs of the three operations are filled in for each data row. The selected
        // operation decides which of them counts, and the row's query looks at the columns that
        // operation writes.
        choose(w.cmbSubPromozione, 2);
        choose(w.cmbSubMagazzino, 2);
        w.txtSubPosizione->setText(QStringLiteral("Scaffale B"));
        choose(w.cmbSubListino, 2);
        w.txtSubRicarico->setText(QStringLiteral("30"));
        // This makes article 3, the last of the three listed, the current row. A loop that began
        // at the current row would miss articles 1 and 2.
        w.grdMainTable->selectRow(2);
        // The answer has to be queued before the click, as the question is asked while click() is
        // still running.
        shop.prompt.answers.push_back(vbYes);
        QVERIFY(w.cmdEsegui->isEnabled());
        w.cmdEsegui->click();
        QCOMPARE(shop.prompt.shown.size(), 2);
        QCOMPARE(shop.prompt.shown.at(0).text, QStringLiteral("Confermi l'operazione?"));
        QCOMPARE(shop.prompt.shown.at(0).title, w.cmbOperazione->currentText());
        QCOMPARE(shop.prompt.shown.at(1).text, kDone);
        QStringList rows;
        QSqlQuery q = sqlExec(Archive::archive(), check);
        while (q.next())
            rows << q.value(0).toString();
        QCOMPARE(rows.join(' '), expected);
        // isHidden is true only after an explicit hide on a child widget, so it still tells
        // something in a window that was not shown.
        QVERIFY(w.pbrSave->isHidden());
        QCOMPARE(shownKeys(w), (QList<qint64>{1, 2, 3}));
    }

    // The empty promotion takes the promotion off every listed article.
    void emptyPromotionRemovesIt()
    {
        BulkShop shop;
        fillShop();
        BulkShop::run("UPDATE tblArticoli SET IDPromozione = 1");
        // The operation is called directly with the keys 1 and 2 and promotion 0. Articles 3 and 4
        // keep promotion 1, which gives 0,0,1,1.
        QCOMPARE(fnAssociaPromozione(Archive::archive(), {1, 2}, 0), DbError::None);
        // The inner query puts the rows in key order before they are joined, as GROUP_CONCAT has
        // no order of its own here.
        QCOMPARE(BulkShop::scalar("SELECT GROUP_CONCAT(IDPromozione, ',') FROM (SELECT IDPromozione FROM "
                                  "tblArticoli ORDER BY IDArticolo)")
                     .toString(),
                 QStringLiteral("0,0,1,1"));
    }

    // Without the write right: the refusal, no question, nothing written.
    void noWriteRight()
    {
        BulkShop shop;
        fillShop();
        // The right is withdrawn before the window is built, so the check holds whether the window
        // reads it at the start or at the click.
        session().bScrittura = false;
        frmOperazioniMagazzino w;
        w.fnInit();
        choose(w.cmbOperazione, Op::opAssociaPromozione);
        choose(w.cmbSubPromozione, 2);
        w.cmdEsegui->click();
        // A single box means the refusal came before the confirmation. No answer was queued for a
        // question.
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown.first().text, kRefused);
        QCOMPARE(BulkShop::scalar("SELECT COUNT(*) FROM tblArticoli WHERE IDPromozione = 2").toInt(), 0);
    }

    // A failure at the third article undoes the first two: nothing changed, the failure shown.
    void failureMidwayChangesNothing()
    {
        BulkShop shop;
        fillShop();
        // Without a filter the articles are listed as 1, 2, 3, 4, so the trigger lets two updates
        // through and aborts the third. The cards of articles 1 and 2 have then already been
        // written within the unit of work.
        BulkShop::run("CREATE TRIGGER guasto BEFORE UPDATE ON tblMagazzino WHEN NEW.IDArticolo = 3 "
                      "BEGIN SELECT RAISE(ABORT, 'disco guasto'); END");
        frmOperazioniMagazzino w;
        w.fnInit();
        choose(w.cmbOperazione, Op::opAggiornaListino);
        choose(w.cmbSubListino, 1);
        w.txtSubRicarico->setText(QStringLiteral("50"));
        shop.prompt.answers.push_back(vbYes);
        w.cmdEsegui->click();
        QCOMPARE(shop.prompt.shown.size(), 2);
        QVERIFY(shop.prompt.shown.at(1).text.startsWith(kNotDone));
        // The shop's cards start with a markup of 10 on list 1. A card of article 1 or 2 left at
        // 50 would be counted here, so 0 shows that the updates before the failure were rolled
        // back.
        QCOMPARE(BulkShop::scalar("SELECT COUNT(*) FROM tblMagazzino WHERE dRicListino1 <> 10").toInt(), 0);
    }

    // Quantities 2, 0 and 5, and a card of -3: two rows numbered 0 and 1, the four totals of the printed
    // cards only; read back from the PDF.
    void valuation()
    {
        BulkShop shop;
        BulkShop::run("INSERT INTO tblUnitaDiMisura (IDUnitaDiMisura, sDescrizione, sAbbreviazione) VALUES "
                      "(1, 'Pezzi', 'PZ')");
        BulkShop::article(1, "V1", "Martello", 0, 1000, {1, 1, 0});
        BulkShop::article(2, "V2", "Pinza", 0, 700, {0, 0, 0});
        BulkShop::article(3, "V3", "Sega", 0, 200, {2, 0, 3});
        BulkShop::article(4, "V4", "Trapano", 0, 5000, {-3, 0, 0});
        BulkShop::run("UPDATE tblArticoli SET IDUnitaDiMisura = 1");
        frmOperazioniMagazzino w;
        w.fnInit();
        choose(w.cmbOperazione, Op::opValorizzazione);
        // The preview is a modal dialog, so its answer must be waiting before the print action is
        // triggered. Accepted lets the action return and the test go on.
        shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); }); // the preview
        w.action(B::Stampa)->trigger();

        // The report's rows are read from the print database, a separate connection from the
        // archive, although its table is also called tblArticoli.
        QSqlDatabase print = fnOpenPrintDatabase();
        QSqlQuery rows =
            sqlExec(print, "SELECT ID, Codice, Descrizione, UnitaDiMisura FROM tblArticoli ORDER BY ID");
        QStringList printed;
        while (rows.next())
            printed << QStringLiteral("%1|%2|%3|%4")
                           .arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                                rows.value(3).toString());
        // The first number is the row's position in the report and the second the article key.
        // Article 3 therefore has position 1, as article 2, with no pieces, takes no number.
        QCOMPARE(printed, (QStringList{"0|1|Martello|PZ", "1|3|Sega|PZ"}));
        QSqlQuery h =
            sqlExec(print, "SELECT numField1, numField2, numField3, numField4, numField5, numField6 "
                           "FROM tblAnagraficaDitta");
        QVERIFY(h.next());
        // 2 × 10 + 5 × 2; 2 × 11 + 5 × 11; lists 2 empty; 2 × 15 + 5 × 15.
        QCOMPARE(h.value(0).toDouble(), 30.0);
        QCOMPARE(h.value(1).toDouble(), 77.0);
        QCOMPARE(h.value(2).toDouble(), 0.0);
        QCOMPARE(h.value(3).toDouble(), 105.0);
        QCOMPARE(h.value(4).toDouble(), 0.0);
        QCOMPARE(h.value(5).toDouble(), 0.0);

        // The pages stay with llMain after the preview has closed, and the export below draws from
        // them. Without this check an empty report would show up only as missing text.
        QVERIFY(!llMain().pages().pages.empty());
        const QString pdf = shop.folder.file("valorizzazione.pdf");
        QVERIFY(ReportPainter::exportPdf(llMain().pages(), pdf));
        const QString text = pdfText(pdf);
        for (const char* e : {"Martello", "Sega"})
            QVERIFY2(text.contains(QString::fromUtf8(e)), qPrintable(text));
        for (const char* e : {"Pinza", "Trapano"})
            QVERIFY2(!text.contains(QString::fromUtf8(e)), qPrintable(text));
    }

    // No positive quantity: no article row, every total 0.
    void valuationOfNothing()
    {
        BulkShop shop;
        BulkShop::article(1, "V1", "Martello", 0, 1000, {0, 0, 0});
        ValuationTotals totals;
        // A total of 9 is put in beforehand, so the zero found afterwards proves that the function
        // resets the totals even when it writes no row.
        totals.purchase = Decimal::fromInt(9);
        QCOMPARE(
            fnWriteWarehouseReport(Archive::archive(), {1}, WarehouseReportKind::Valorizzazione, {}, &totals),
            0);
        QCOMPARE(totals.purchase, Decimal());
        QCOMPARE(totals.list1, Decimal());
        QCOMPARE(sqlScalar(fnOpenPrintDatabase(), "SELECT COUNT(*) FROM tblArticoli").toInt(), 0);
    }

    // The inventory and the price lists: one row per card of every listed article; list 3 runs its own
    // project.
    void projects()
    {
        QCOMPARE(fnWarehouseReportProject(WarehouseReportKind::Inventario, 1),
                 QStringLiteral("inventarioe.lst"));
        QCOMPARE(fnWarehouseReportProject(WarehouseReportKind::Listino, 3), QStringLiteral("listino3e.lst"));
        QCOMPARE(fnWarehouseReportProject(WarehouseReportKind::Listino, 2), QStringLiteral("listino2e.lst"));
        QCOMPARE(fnWarehouseReportProject(WarehouseReportKind::Valorizzazione, 2),
                 QStringLiteral("valorizzazionee.lst"));
        BulkShop shop;
        fillShop();
        // The keys are given as 4, 2 and the rows must come out in that order, since the report
        // follows the list on screen and not the article key. The return value is the number of
        // rows written.
        QCOMPARE(fnWriteWarehouseReport(Archive::archive(), {4, 2}, WarehouseReportKind::Listino,
                                        [](const QString& field, qint64 id) {
                                            // The callback supplies the text shown for a key. Both
                                            // articles have VAT key 2, so 2 * 11 gives the 22
                                            // expected in AliquotaIVA; for other fields the text
                                            // is empty.
                                            return field == "IDAliquota" ? QString::number(id * 11)
                                                                         : QString();
                                        }),
                 2);
        QSqlQuery rows =
            sqlExec(fnOpenPrintDatabase(),
                    "SELECT ID, Codice, AliquotaIVA, PrezzoIVAEsclusa1E FROM tblArticoli ORDER BY ID");
        QStringList printed;
        while (rows.next())
            printed << QStringLiteral("%1|%2|%3|%4")
                           .arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                                rows.value(3).toString());
        QCOMPARE(printed, (QStringList{"0|4|22|1100000", "1|2|22|1100000"}));
    }
};

QTEST_MAIN(TestOperazioniMagazzino)
#include "test_operazionimagazzino.moc"
