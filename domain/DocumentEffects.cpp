/*
 * Posts the effects of a document that becomes final, on the connection and inside the unit of
 * work of the caller, DocumentStore::saveAttempt. Stock goes first: the traits of the type choose
 * the card column and whether a log row is written, and StockService does the posting. The till
 * row follows separately, once the document's rows are stored.
 */
#include "DocumentEffects.h"

#include "Clock.h"
#include "DocumentStore.h"
#include "DocumentTitle.h"
#include "DocumentTypes.h"
#include "LanguageTable.h"
#include "RecordAccess.h"
#include "StockService.h"

DbError applyDocumentEffects(const QSqlDatabase& db, int type, const QString& typeName, qint64 number,
                             const std::vector<DocRow>& rows, SaveRefusal* refusal)
{
    const DocTypeTraits& traits = docType(type);
    // A type with neither effect returns before the warehouse check, so its rows may hold any
    // warehouse number.
    if (traits.stock == StockEffect::None && !traits.stockLog) return DbError::None;
    for (const DocRow& r : rows) {
        if (r.iMagazzino < 1 || r.iMagazzino > 3) {
            if (refusal) *refusal = SaveRefusal::Warehouse;
            return DbError::RuleRefused;
        }
    }
    const QString logText =
        lng(Lng::CaricoScarico::Scarico) + QLatin1Char(' ') + fnDocumentTitle(typeName, number);
    // The log carries the day of the save, whereas the till row carries the date its caller
    // passes.
    const QDate today = Clock::today();
    // The log rows' keys at once: one pass over the log's index, not one per row.
    DbError err = DbError::None;
    const std::vector<qint64> logKeys =
        traits.stockLog ? freeKeys(db, QStringLiteral("tblMovMagazzino"), QStringLiteral("IDMovMagazzino"),
                                   int(rows.size()), &err)
                        : std::vector<qint64>();
    if (err != DbError::None) return err;
    // Moves on once per row when the type logs, so it stays within logKeys, which holds one key
    // per row.
    size_t next = 0;
    for (const DocRow& r : rows) {
        StockMovement m;
        m.IDArticolo = r.IDArticolo;
        m.iMagazzino = r.iMagazzino;
        m.quantity = r.iQuantita;
        switch (traits.stock) {
        case StockEffect::AvailableDown:
            m.column = StockColumn::Available;
            m.change = StockChange::Take;
            break;
        case StockEffect::CommittedUp:
            m.column = StockColumn::Committed;
            m.change = StockChange::Add;
            break;
        case StockEffect::OrderedUp:
            m.column = StockColumn::Ordered;
            m.change = StockChange::Add;
            break;
        // Reached only with stockLog set, as the early return took the other case.
        case StockEffect::None:
            break;
        }
        // The log row carries the full quantity, whatever the card could give.
        if (traits.stockLog) m.log = StockLogEntry{today, Decimal(), r.iQuantita, logText, logKeys[next++]};
        const StockPosting posted = StockService::post(db, m);
        // Earlier rows are already posted here, so the caller must not commit after an error.
        if (!posted.ok()) return posted.error;
    }
    return DbError::None;
}

DbError writeTillRow(const QSqlDatabase& db, qint64 document, const QDate& date, qint64 party,
                     const QString& description, Decimal amountDue)
{
    DbError err = DbError::None;
    const qint64 key = freeKey(db, QStringLiteral("tblMovCassa"), QStringLiteral("IDMovCassa"), &err);
    if (err != DbError::None) return err;
    // An amount of -25 goes into curImportoDareE as 25; 0 and 40 go into curImportoAvereE
    // unchanged. The insert does not name the other column.
    const bool expense = amountDue < Decimal();
    sqlExec(db,
            QStringLiteral(
                "INSERT INTO tblMovCassa (IDMovCassa, IDDocFiscale, dtData, IDAnagrafica, sDescrizione, "
                "%1) VALUES (?, ?, ?, ?, ?, ?)")
                .arg(expense ? QStringLiteral("curImportoDareE") : QStringLiteral("curImportoAvereE")),
            {key, document, date.toString(Qt::ISODate), party, description,
             (expense ? -amountDue : amountDue).raw()},
            &err);
    return err;
}
