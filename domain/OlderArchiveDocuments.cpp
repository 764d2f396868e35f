/*
 * Recalculates the rows and totals of all documents of an upgraded archive in one transaction. The
 * rates and discounts are loaded first, then the list of documents; for each document its rows are
 * read, repriced and written back, while the same figures gather in a TotalsInput from which its
 * totals are worked out. It must run once per archive: the price it reads is overwritten with the
 * discounted one, so a second run would take the discount off again.
 */
#include "OlderArchiveDocuments.h"

#include "DocumentTotals.h"
#include "FieldValue.h"
#include "LanguageTable.h"
#include "ListPrice.h"
#include "Numbers.h"

#include <QHash>

namespace {
const QString kEuro = QStringLiteral("E");

// Percent by key of a lookup table; a key that is not there reads as 0.
QHash<qint64, Decimal> percentages(const QSqlDatabase& db, const QString& sql, DbError* err)
{
    // The caller must look at err before using the map, since after a failed query it says nothing
    // about the table.
    QHash<qint64, Decimal> values;
    QSqlQuery q = sqlExec(db, sql, {}, err);
    while (q.next())
        values.insert(q.value(0).toLongLong(), fnStoredReal(q.value(1)));
    return values;
}
} // namespace

bool fnConvertOlderDocuments(const QSqlDatabase& db, const std::function<void(int)>& progress,
                             OlderArchiveFailure* failure)
{
    // Returns false so that an exit can report and leave in one step, with the transaction
    // uncommitted.
    const auto dbFail = [failure](DbError err) {
        if (failure) *failure = {int(err), engineErrorText()};
        return false;
    };
    Transaction work(db);
    if (!work.ok()) return dbFail(work.error());
    DbError err = DbError::None;
    const QHash<qint64, Decimal> rates =
        percentages(work.db(), QStringLiteral("SELECT IDAliquota, dAliquota FROM tblAliquoteIVA"), &err);
    if (err != DbError::None) return dbFail(err);
    const QHash<qint64, Decimal> discounts =
        percentages(work.db(), QStringLiteral("SELECT IDSconto, dSconto FROM tblSconti"), &err);
    if (err != DbError::None) return dbFail(err);

    // row is the rowid the final update addresses; key finds the document's rows and names the
    // document in the error text.
    struct Document
    {
        qint64 row;
        qint64 key;
        Decimal transport, transportRate, discount, deposit;
    };
    std::vector<Document> documents;
    {
        // The whole list is read and the query closed with this block before the first update
        // touches the same table. The count is also needed for the percentage.
        QSqlQuery q =
            sqlExec(work.db(),
                    QStringLiteral("SELECT rowid, IDDocFiscale, curPrzTraspE, IDAlqTrasp, IDSconto, "
                                   "curAccontoE FROM tblDocumentiFiscali ORDER BY IDDocFiscale"),
                    {}, &err);
        if (err != DbError::None) return dbFail(err);
        while (q.next())
            documents.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), fnStoredAmount(q.value(2)),
                                 rates.value(q.value(3).toLongLong()),
                                 discounts.value(q.value(4).toLongLong()), fnStoredAmount(q.value(5))});
    }
    const QString rowsSql = QStringLiteral("SELECT rowid, IDAliquota, IDSconto, curPrzIVAInclusaE, iQuantita "
                                           "FROM tblRighe WHERE IDDocFiscale = ?");
    const QString rowUpdate =
        QStringLiteral("UPDATE tblRighe SET curPrzIVAEsclusaE = ?, curPrzIVAInclusaE = ?, "
                       "curPrzUnitarioE = ?, curTotaleE = ? WHERE rowid = ?");
    // The totals, and the transport price and the deposit as they were read (an empty one becomes 0).
    const FieldMap<DocumentTotals>& totalFields = DocumentTotals::fieldMap();
    const QString documentUpdate =
        QStringLiteral("UPDATE tblDocumentiFiscali SET %1, curPrzTraspE = ?, curAccontoE = ? WHERE rowid = ?")
            .arg(totalFields.assignments());
    int shown = -1;
    for (size_t i = 0; i < documents.size(); ++i) {
        const Document& doc = documents[i];
        TotalsInput totals{{}, doc.transport, doc.transportRate, doc.discount, doc.deposit};
        struct Row
        {
            qint64 row;
            Decimal rate, discount, gross, quantity;
        };
        // Gathered before any is updated, for the same reason as the documents.
        std::vector<Row> rows;
        {
            QSqlQuery q = sqlExec(work.db(), rowsSql, {doc.key}, &err);
            if (err != DbError::None) return dbFail(err);
            while (q.next())
                rows.push_back({q.value(0).toLongLong(), rates.value(q.value(1).toLongLong()),
                                discounts.value(q.value(2).toLongLong()), fnStoredAmount(q.value(3)),
                                fnStoredReal(q.value(4), 3)});
        }
        // The document's amounts must stay in range: a total past it would make its sums nonsense.
        std::optional<Decimal> sum = doc.transport;
        // sum starts from the transport price and gains each row's total; it holds a value at the
        // top of each pass, because the loop is left as soon as it becomes empty.
        for (const Row& r : rows) {
            const QVariant gross = QVariant::fromValue(r.gross);
            const QVariant discount = QVariant::fromValue(r.discount);
            // A price of 122 at 22 percent gives 122 × 100 / 122 = 100. At rate 0 the price is
            // taken as it is.
            const Decimal net = r.rate > Decimal() ? netOfGross(r.gross, r.rate) : r.gross;
            const bool discounted = r.discount > Decimal();
            const Decimal grossAfter = discounted ? fnSubSconto(gross, discount, kEuro) : r.gross;
            // The discount is taken from the undiscounted net, not worked back from grossAfter,
            // whose own rounding would carry over.
            const Decimal netAfter =
                discounted ? fnSubSconto(QVariant::fromValue(net), discount, kEuro) : net;
            const std::optional<Decimal> product = checkedRowTotal(grossAfter, r.quantity);
            if (product) sum = Decimal::checkedAdd(*sum, *product);
            // Either the row's total or the running sum has left the range. Documents already
            // updated are given up too, as the commit is not reached.
            if (!product || !sum) {
                if (failure)
                    *failure = {int(DbError::RuleRefused), lng(Lng::ConversioneArchivio::ImportoEccessivo)
                                                               .arg(QStringLiteral("tblDocumentiFiscali"),
                                                                    QStringLiteral("IDDocFiscale"))
                                                               .arg(doc.key)};
                return false;
            }
            // The values follow the placeholders: net before the discount, then gross and net
            // after it. The row total is gross times quantity, so it includes VAT.
            err = sqlExecCached(work.db(), rowUpdate,
                                {net.raw(), grossAfter.raw(), netAfter.raw(), product->raw(), r.row});
            if (err != DbError::None) return dbFail(err);
            // The totals get the same discounted price and quantity that the row was just written
            // with, so rows and totals agree.
            totals.lines.push_back({r.rate, grossAfter, r.quantity});
        }
        // storedValues() fills the fields that assignments() named, so it must come first;
        // transport, deposit and rowid then match the three placeholders after them.
        err = sqlExecCached(work.db(), documentUpdate,
                            totalFields.storedValues(computeTotals(totals))
                                << doc.transport.raw() << doc.deposit.raw() << doc.row);
        if (err != DbError::None) return dbFail(err);
        // Three documents report 33, 66 and 100. With 1000, progress is called about once in ten,
        // when the whole number changes; shown starts at -1 so that a first 0 is reported too.
        // Without documents the loop, and so the division, is skipped.
        const int percent = int((i + 1) * 100 / documents.size());
        if (percent != shown && progress) progress(percent);
        shown = percent;
    }
    if (!work.commit()) return dbFail(work.error());
    return true;
}
