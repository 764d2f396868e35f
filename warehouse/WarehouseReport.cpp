/*
 * Turns a list of article keys into rows of the print table tblArticoli, in the print database,
 * and one header row. For each key it reads the article and then its cards from the archive, and
 * merges the two into one print row per card. The valuation also passes each card through a
 * running sum, which decides whether the card is printed and ends up in the header. The print
 * table has to be emptied first and the header written last, once the sums are complete.
 */
#include "WarehouseReport.h"

#include "FieldValue.h"
#include "PrintDatabase.h"

namespace {

// Builds the name of a numbered field: stem "curPrzIVAEsclusa", n 2 and tail "E" give
// "curPrzIVAEsclusa2E".
QString numbered(const char* stem, int n, const char* tail = "")
{
    return QString::fromLatin1(stem) + QString::number(n) + QString::fromLatin1(tail);
}

// A null price stays null in the print row instead of turning into an amount of 0.
QVariant moneyValue(const QVariant& stored)
{
    return stored.isNull() ? QVariant() : QVariant::fromValue(fnStoredAmount(stored));
}

} // namespace

// The list number counts only for the price list: 2 gives "listino2e.lst". The valuation leaves
// the switch and takes the return below it, so there is a result on every path.
QString fnWarehouseReportProject(WarehouseReportKind kind, int list)
{
    switch (kind) {
    case WarehouseReportKind::Inventario:
        return QStringLiteral("inventarioe.lst");
    case WarehouseReportKind::Listino:
        return QStringLiteral("listino%1e.lst").arg(list);
    case WarehouseReportKind::Valorizzazione:
        break;
    }
    return QStringLiteral("valorizzazionee.lst");
}

int fnWriteWarehouseReport(const QSqlDatabase& db, const QList<qint64>& articles, WarehouseReportKind kind,
                           const CodeText& text, ValuationTotals* totals)
{
    const bool valuation = kind == WarehouseReportKind::Valorizzazione;
    ValuationTotals sums;
    int written = 0;
    // The table is emptied even when no row follows, so that an earlier print never shows in its place.
    DbError cleared = DbError::None;
    sqlExec(fnOpenPrintDatabase(), QStringLiteral("DELETE FROM tblArticoli"), {}, &cleared);
    if (cleared != DbError::None) return -1;
    // Lives until the function returns, so the article and card queries of the whole loop run
    // while it is open.
    Transaction read(db, Transaction::Read);
    for (qint64 id : articles) {
        DbError err = DbError::None;
        QSqlQuery a =
            sqlExec(db, QStringLiteral("SELECT * FROM tblArticoli WHERE IDArticolo = ?"), {id}, &err);
        if (err != DbError::None) return -1;
        // A key without an article is passed over and is not a failure; the rows already written
        // stay.
        if (!a.next()) continue;
        QSqlQuery c = sqlExec(
            db, QStringLiteral("SELECT * FROM tblMagazzino WHERE IDArticolo = ? ORDER BY IDMagArticolo"),
            {id}, &err);
        if (err != DbError::None) return -1;
        while (c.next()) {
            const auto card = [&c](const QString& f) { return c.value(f); };
            // The sum is asked only for a valuation. A card it refuses gets no row either, so the
            // printed rows and the totals cover the same cards.
            if (valuation && !sums.add(StockCardValue::fromCard(c.record()))) continue;
            const auto code = [&](const char* field) {
                // The article holds only the key of the code; the caller's function supplies the
                // words. Without such a function the column is left as an empty text.
                const QString f = QString::fromLatin1(field);
                return text ? text(f, a.value(f).toLongLong()) : QString();
            };
            PrintRow row(QStringLiteral("tblArticoli"));
            row.set(QStringLiteral("ID"), written)
                .set(QStringLiteral("Codice"), id)
                .set(QStringLiteral("CodiceInterno"), a.value(QStringLiteral("sCodInterno")))
                .set(QStringLiteral("Descrizione"), a.value(QStringLiteral("sDescrizione")))
                .set(QStringLiteral("Note"), a.value(QStringLiteral("sNote")))
                .set(QStringLiteral("Classe"), code("IDClasse"))
                .set(QStringLiteral("Gruppo"), code("IDGruppo"))
                .set(QStringLiteral("UnitaDiMisura"), code("IDUnitaDiMisura"))
                .set(QStringLiteral("AliquotaIVA"), code("IDAliquota"))
                .set(QStringLiteral("Promozione"), code("IDPromozione"))
                .set(QStringLiteral("SubCodice"), card("IDMagArticolo"))
                .set(QStringLiteral("SubCodiceInterno"), card("sCodInterno"))
                .set(QStringLiteral("SubTipo1"), card("IDSubTipo1"))
                .set(QStringLiteral("SubTipo2"), card("IDSubTipo2"))
                .set(QStringLiteral("BarCode"), card("sBarCode"))
                .set(QStringLiteral("ScortaMinima"), card("iScortaMinima"))
                .set(QStringLiteral("ScortaAllarme"), card("iScortaAllarme"));
            for (int n = 1; n <= 3; ++n)
                row.set(numbered("Posizione", n), card(numbered("sPosizione", n)))
                    .set(numbered("QuantitaDisponibile", n), card(numbered("iQtaDisp", n)))
                    .set(numbered("QuantitaImpegnata", n), card(numbered("iQtaImp", n)))
                    .set(numbered("QuantitaOrdinata", n), card(numbered("iQtaOrd", n)));
            row.set(QStringLiteral("PrezzoAcquistoE"), moneyValue(card("curPrzAcquistoE")));
            for (int n = 1; n <= 3; ++n)
                row.set(numbered("RicaricoListino", n), card(numbered("dRicListino", n)))
                    .set(numbered("PrezzoIVAEsclusa", n, "E"),
                         moneyValue(card(numbered("curPrzIVAEsclusa", n, "E"))))
                    .set(numbered("PrezzoIVAInclusa", n, "E"),
                         moneyValue(card(numbered("curPrzIVAInclusa", n, "E"))));
            // The flag is true for the first row actually written, not for the first article, so
            // skipped articles and cards do not use it up.
            if (!fnPrintAddRow(row, written == 0)) return -1;
            ++written;
        }
    }
    PrintHeaderParams header;
    if (valuation) {
        header.setAmount(0, sums.purchase);
        header.setAmount(1, sums.list1);
        header.setAmount(2, sums.list2);
        header.setAmount(3, sums.list3);
    }
    if (!fnPrintSetHeader(true, header, 1)) return -1;
    // Reached only when all went well: after a -1 the caller's totals are untouched. For the other
    // kinds they receive the sums as they started.
    if (totals) *totals = sums;
    return written;
}
