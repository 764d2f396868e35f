// The save of a final 200-row invoice (stock card and stock log of every row, the rows, the till row)
// on an archive of 100 000 articles, through the document store, beside plain prepared statements doing
// the same writes in one transaction. Prints both times and their ratio; the target is within 3x.
#include "Archive.h"
#include "BenchSupport.h"
#include "Config.h"
#include "DocumentStore.h"
#include "DocumentTypes.h"
#include "Language.h"
#include "Schema.h"
#include "Session.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// rows() draws article ids from 1 to this number, so the archive has to hold a record for each of
// them.
constexpr int kArticles = 100000;
constexpr int kRows = 200;
// An odd count, so the median is a time that was really measured: the sixth of the eleven sorted
// ones.
constexpr int kRuns = 11;

// Takes the archive path from config(), so the program folder has to be set before the call.
// Returns false when the archive can't be created or the final commit fails.
bool generate()
{
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "archive: %s\n", qPrintable(error));
        return false;
    }
    QSqlDatabase db = Archive::archive();
    // One transaction around all the inserts. Without it SQLite would commit each of the 200 000
    // rows by itself.
    Transaction tx(db);
    // The table is emptied first, so that id 1, which every article and row refers to, can be
    // inserted without a clash and means 22 %.
    sqlExec(db, QStringLiteral("DELETE FROM tblAliquoteIVA"));
    sqlExec(db,
            QStringLiteral(
                "INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (1, 'IVA', 22)"));
    // Party 1 is the holder of each invoice, on the store's side and in the plain statements.
    sqlExec(db,
            QStringLiteral("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (1, 'Cliente')"));
    fill(db, fnInsertSql("tblArticoli", {"IDArticolo", "sCodInterno", "sDescrizione", "IDAliquota"}),
         kArticles, [](int i) -> QVariantList {
             return {i, QStringLiteral("A%1").arg(i), QStringLiteral("Articolo %1").arg(i), 1};
         });
    // One card per article, under the article's own id. The stock can't run out: 11 runs of two
    // documents, 200 rows each and at most 5 pieces a row take 22 000 pieces even if all fell on
    // one article.
    fill(db, fnInsertSql("tblMagazzino", {"IDMagArticolo", "IDArticolo", "iQtaDisp1"}), kArticles,
         [](int i) -> QVariantList {
             return {i, i, 1000000};
         });
    return tx.commit();
}

// Each row takes two numbers from the caller's generator, first the article and then the quantity,
// so successive calls give different documents. The same article may come up twice in one
// document.
std::vector<DocRow> rows(QRandomGenerator& rng)
{
    std::vector<DocRow> out;
    for (int i = 0; i < kRows; ++i) {
        DocRow r;
        // bounded() leaves out its upper limit, so the 1 added gives 1 to 100 000 and not 0, which
        // has no article.
        r.IDArticolo = 1 + rng.bounded(kArticles);
        r.sCodInterno = QStringLiteral("A%1").arg(r.IDArticolo);
        r.sDescrizione = QStringLiteral("Articolo %1").arg(r.IDArticolo);
        r.iMagazzino = 1;
        r.IDAliquota = 1;
        r.curPrzIVAInclusaE = Decimal::fromInt(12);
        // The price without the 22 % tax: 12 / 1.22 = 9.83607. The text has a decimal comma, and
        // the result is dereferenced unchecked, so the literal must stay one that parse() accepts.
        r.curPrzUnitarioE = *Decimal::parse("9,83607");
        r.iQuantita = Decimal::fromInt(1 + rng.bounded(5));
        r.curTotaleE = r.curPrzIVAInclusaE * r.iQuantita;
        out.push_back(r);
    }
    return out;
}

// The same writes with prepared statements and nothing else: header, card, log, rows, till.
double plain(const std::vector<DocRow>& rows, qint64 docKey, qint64 firstLog, qint64 firstRow, qint64 tillKey)
{
    QSqlDatabase db = Archive::archive();
    QElapsedTimer t;
    // Started before the transaction and the prepare() calls, so the time returned covers
    // preparing, writing and committing.
    t.start();
    Transaction tx(db);
    QSqlQuery header(db);
    header.prepare(QStringLiteral(
        "INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDTipoDocFiscale, lNumero, dtData, sFile, "
        "IDIntestatario, "
        "IDPagamento, IDBanca, IDVettore, dtDataTrasporto, sOra, iColli, IDAspetto, IDPorto, sDestinazione, "
        "sNote, "
        "curTotRigheE, curIVARigheE, curPrzTraspE, IDAlqTrasp, curIVATraspE, curTotIVAE, curTotNettoE, "
        "IDSconto, "
        "curTotScontoE, curAccontoE, curImpDovutoE, bDefinitivo, bMovCassa, bStornato) VALUES (?, 4, ?, "
        "'2026-03-15', '', 1, 0, 0, 0, NULL, '', 0, 0, 0, '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, "
        "0)"));
    // The key is bound twice because it also serves as the document number.
    header.addBindValue(docKey);
    header.addBindValue(docKey);
    header.exec();
    QSqlQuery card(db);
    // Takes the quantity from the article's card with the lowest id, counting a null stock as 0
    // and stopping at 0: with 3 in stock, 5 sold leave 0; with 1 000 000 they leave 999 995. The
    // quantity has two placeholders, one for the comparison and one for the subtraction, hence the
    // two equal bindings below.
    card.prepare(
        QStringLiteral("UPDATE tblMagazzino SET iQtaDisp1 = CASE WHEN ? > COALESCE(iQtaDisp1, 0) THEN 0 ELSE "
                       "COALESCE(iQtaDisp1, 0) - ? END WHERE IDMagArticolo = (SELECT MIN(IDMagArticolo) FROM "
                       "tblMagazzino WHERE IDArticolo = ?)"));
    QSqlQuery log(db);
    log.prepare(QStringLiteral(
        "INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, dtData, iQtaOut, sDescrizione) "
        "VALUES (?, ?, '2026-03-15 10:00:00', ?, 'Scarico')"));
    QSqlQuery row(db);
    row.prepare(
        QStringLiteral("INSERT INTO tblRighe (IDRiga, IDDocFiscale, IDArticolo, sCodInterno, sBarCode, "
                       "sDescrizione, IDMagazzino, IDListino, curPrzIVAEsclusaE, IDAliquota, "
                       "curPrzIVAInclusaE, IDSconto, curPrzUnitarioE, iQuantita, curTotaleE, "
                       "IDUnitaDiMisura) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 n = 0;
    for (const DocRow& r : rows) {
        card.addBindValue(r.iQuantita.toDouble());
        card.addBindValue(r.iQuantita.toDouble());
        card.addBindValue(r.IDArticolo);
        card.exec();
        log.addBindValue(firstLog + n);
        log.addBindValue(r.IDArticolo);
        log.addBindValue(r.iQuantita.toDouble());
        log.addBindValue(QStringLiteral("Scarico Fattura Immediata n. 1"));
        log.exec();
        ++n;
    }
    // The count starts again for the row keys, which run from firstRow to firstRow + 199.
    n = 0;
    for (const DocRow& r : rows) {
        // The values are bound by position, so their order must follow the column list of the
        // INSERT above. Amounts go in as raw() values, the quantity as a double.
        const QVariantList values{firstRow + n++,
                                  docKey,
                                  r.IDArticolo,
                                  r.sCodInterno,
                                  r.sBarCode,
                                  r.sDescrizione,
                                  r.iMagazzino,
                                  r.iListino,
                                  r.curPrzIVAEsclusaE.raw(),
                                  r.IDAliquota,
                                  r.curPrzIVAInclusaE.raw(),
                                  r.IDSconto,
                                  r.curPrzUnitarioE.raw(),
                                  r.iQuantita.toDouble(),
                                  r.curTotaleE.raw(),
                                  r.IDUnitaDiMisura};
        for (const QVariant& v : values)
            row.addBindValue(v);
        row.exec();
    }
    QSqlQuery till(db);
    till.prepare(QStringLiteral(
        "INSERT INTO tblMovCassa (IDMovCassa, IDDocFiscale, dtData, IDAnagrafica, sDescrizione, "
        "curImportoAvereE) VALUES (?, ?, '2026-03-15', 1, 'Fattura', 0)"));
    till.addBindValue(tillKey);
    till.addBindValue(docKey);
    till.exec();
    // The commit belongs to the measured time, since it is where SQLite makes the whole document
    // durable.
    tx.commit();
    return ms(t);
}

// Sorts its own copy, so the caller's times keep their order. The list must not be empty; with an
// even count the upper of the two middle values is returned. A single slow run hardly moves the
// result, as it would move a mean.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    useProgramFolder(home);
    fnResetLanguage();
    session().bScrittura = true;
    if (!generate()) return 1;
    // A fixed seed, so every start of the bench draws the same articles and quantities.
    QRandomGenerator rng(7);

    std::vector<double> store;
    std::vector<double> direct;
    qint64 number = 0;
    // Store and plain statements take turns on the same archive, so both meet it at nearly the
    // same size as it grows.
    for (int run = 0; run < kRuns; ++run) {
        Document doc;
        doc.header.IDTipoDocFiscale = tdFattura1;
        // The number goes up here and again at the end of the run, so the store's invoices are
        // numbered 1, 3, 5 and so on up to 21.
        doc.header.lNumero = ++number;
        doc.header.dtData = QDate(2026, 3, 15);
        doc.header.IDIntestatario = 1;
        doc.header.bDefinitivo = true;
        doc.header.bMovCassa = true;
        doc.rows = rows(rng);
        QElapsedTimer t;
        // The document and its rows are complete by now; only the save is timed.
        t.start();
        const DbError err = DocumentStore::save(doc);
        store.push_back(ms(t));
        if (err != DbError::None) {
            std::fprintf(stderr, "save failed: %d\n", int(err));
            return 1;
        }
        // The plain writes take keys after every key the store used (a series of their own), into the same
        // indexes.
        const qint64 base = 1000000 + run * 1000;
        // The base goes from 1 000 000 in the first run to 1 010 000 in the last. The step of 1000
        // must stay above kRows, or the row keys of two runs would overlap. One base can serve all
        // the keys because each belongs to a different table. The rows are made before plain()
        // starts its timer.
        direct.push_back(plain(rows(rng), base, base, base, base));
        ++number;
    }
    const double a = median(store);
    const double b = median(direct);
    std::printf(
        "document save, %d rows, %d articles: store %.1f ms, plain statements %.1f ms, ratio %.2f %s\n",
        kRows, kArticles, a, b, a / b, qPrintable(benchTargetNote(a / b, atMost(3), "")));
    return benchExitCode();
}
