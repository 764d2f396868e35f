/*
 * Loads or unloads one article in one warehouse and, on request, stores its prices. post() checks
 * the list number, opens the transaction, hands the movement with its log entry to StockService,
 * then lets updatePrices() write to the card. A return before commit() gives up the whole posting,
 * the stock movement included.
 */
#include "ManualPosting.h"

#include "Clock.h"
#include "LanguageTable.h"
#include "StockService.h"

namespace {

// The list's price fields by number: the only names that reach the statement's text.
QString listField(const char* stem, int n)
{
    // Stem and 2 give "curPrzIVAEsclusa2E". Field names cannot be bound as values, so post() must
    // have limited the number to 1 to 3 before this runs.
    return QLatin1String(stem) + QString::number(n) + QLatin1Char('E');
}

DbError updatePrices(const QSqlDatabase& db, const ManualPostingRequest& r)
{
    // Where an article has several card rows, the one with the lowest key takes the prices.
    const QString card = QStringLiteral(
        " WHERE IDMagArticolo = (SELECT MIN(IDMagArticolo) FROM tblMagazzino WHERE IDArticolo = ?)");
    DbError err = DbError::None;
    if (r.operation == RowOperation::Carico) {
        sqlExec(db, QStringLiteral("UPDATE tblMagazzino SET curPrzAcquistoE = ?") + card,
                {r.unitPrice.raw(), r.IDArticolo}, &err);
    } else {
        sqlExec(db,
                QStringLiteral("UPDATE tblMagazzino SET %1 = ?, %2 = ?")
                        .arg(listField("curPrzIVAEsclusa", r.iListino),
                             listField("curPrzIVAInclusa", r.iListino)) +
                    card,
                {r.priceExcl.raw(), r.priceWithVat.rounded(2).raw(), r.IDArticolo}, &err);
    }
    return err;
}

} // namespace

ManualPosting::Outcome ManualPosting::post(const ManualPostingRequest& request, DbError* error)
{
    auto fail = [error](DbError e) {
        // A cause of None becomes Other, so that Failed does not come with an error that reads as
        // success.
        if (error) *error = e == DbError::None ? DbError::Other : e;
        return Failed;
    };
    if (error) *error = DbError::None;
    if (request.iListino < 1 || request.iListino > 3) return fail(DbError::RuleRefused);
    const QSqlDatabase db = Archive::archive();
    if (!db.isValid()) return fail(Archive::lastError());

    Transaction tx(db);
    if (!tx.ok()) return fail(tx.error());
    const bool carico = request.operation == RowOperation::Carico;
    StockMovement m;
    m.IDArticolo = request.IDArticolo;
    m.iMagazzino = request.iMagazzino;
    m.column = StockColumn::Available;
    m.change = carico ? StockChange::Add : StockChange::Take;
    m.quantity = request.quantity;
    StockLogEntry log;
    log.dtData = Clock::today();
    // The typed quantity is logged, also when an unloading stopped at zero.
    (carico ? log.iQtaIn : log.iQtaOut) = request.quantity;
    log.sDescrizione = lng(carico ? Lng::CaricoScarico::Carico : Lng::CaricoScarico::Scarico) +
                       QLatin1Char(' ') + lng(Lng::CaricoScarico::Manuale);
    m.log = log;
    const StockPosting posted = StockService::post(db, m);
    if (!posted.ok()) return fail(posted.error);
    if (!posted.cardChanged) return NoCard; // the transaction rolls the log row back
    // Prices come after the card is known to exist; if they fail, the movement already made is
    // undone with them.
    if (request.updatePrices) {
        const DbError err = updatePrices(db, request);
        if (err != DbError::None) return fail(err);
    }
    if (!tx.commit()) return fail(tx.error());
    return Done;
}
