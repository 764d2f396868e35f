/*
 * Posts a stock movement: adds to or takes from one quantity column of the article's stock card
 * and, when the movement carries a log entry, inserts a row in tblMovMagazzino. Both statements
 * belong to one Transaction, so card and log change together or not at all. StockPosting carries
 * the outcome: an error code, and whether a card row was really changed.
 */
#include "StockService.h"

#include "FieldValue.h"
#include "RecordAccess.h"

#include <QSqlQuery>
#include <array>

namespace {

// The card's fields by column and warehouse: the only names that reach the statements' text.
constexpr std::array<std::array<const char*, 3>, 3> kColumns{{
    {"iQtaDisp1", "iQtaDisp2", "iQtaDisp3"},
    {"iQtaImp1", "iQtaImp2", "iQtaImp3"},
    {"iQtaOrd1", "iQtaOrd2", "iQtaOrd3"},
}};

// The quantity as the card stores it.
QVariant quantity(Decimal q)
{
    return fnStoredQuantity(q).toDouble();
}

} // namespace

// The enum value picks the row of kColumns, so StockColumn must keep the same order as that table.
// Warehouses count from 1 to 3; another number gives an empty name, which post refuses before it
// touches the database.
QString StockService::columnName(StockColumn column, int n)
{
    if (n < 1 || n > 3) return {};
    return QLatin1String(kColumns[static_cast<size_t>(column)][static_cast<size_t>(n - 1)]);
}

StockPosting StockService::post(const StockMovement& movement)
{
    return post(Archive::archive(), movement);
}

StockPosting StockService::post(const QSqlDatabase& db, const StockMovement& movement)
{
    StockPosting result;
    const QString column = columnName(movement.column, movement.iMagazzino);
    if (column.isEmpty()) {
        result.error = DbError::RuleRefused;
        return result;
    }
    if (!db.isValid() || !db.isOpen()) {
        result.error = Archive::lastError() == DbError::None ? DbError::FileNotFound : Archive::lastError();
        return result;
    }

    Transaction tx(db);
    if (!tx.ok()) {
        result.error = tx.error();
        return result;
    }
    // An empty quantity counts as 0, since in SQL NULL + 5 would stay NULL. Taking stops at 0:
    // from a stock of 5, taking 3 leaves 2 and taking 8 leaves 0.
    const QString current = QStringLiteral("COALESCE(%1, 0)").arg(column);
    // The new value is worked out by the engine from the stored one in the same statement, so that two
    // users posting at once both count.
    const QString change = movement.change == StockChange::Add
                               ? QStringLiteral("%1 + ?").arg(current)
                               : QStringLiteral("CASE WHEN ? > %1 THEN 0 ELSE %1 - ? END").arg(current);
    // When an article has several cards, only the one with the lowest key is updated.
    const QString sql = QStringLiteral("UPDATE tblMagazzino SET %1 = %2 WHERE IDMagArticolo = "
                                       "(SELECT MIN(IDMagArticolo) FROM tblMagazzino WHERE IDArticolo = ?)")
                            .arg(column, change);
    const QVariant q = quantity(movement.quantity);
    QVariantList values{q};
    // Take has two placeholders for the quantity, in the comparison and in the subtraction, both
    // ahead of the article's key.
    if (movement.change == StockChange::Take) values << q;
    values << movement.IDArticolo;
    // Kept prepared: a document posts one movement per row.
    int changed = 0;
    DbError err = sqlExecCached(db, sql, values, &changed);
    if (err != DbError::None) {
        result.error = err;
        return result;
    }
    // An article without a card is no error here: cardChanged stays false and the log entry is
    // still written.
    result.cardChanged = changed > 0;

    if (movement.log) {
        const StockLogEntry& log = *movement.log;
        const qint64 id = log.IDMovMagazzino > 0 ? log.IDMovMagazzino
                                                 : freeKey(db, QStringLiteral("tblMovMagazzino"),
                                                           QStringLiteral("IDMovMagazzino"), &err);
        if (err != DbError::None || id == 0) {
            result.error = err == DbError::None ? DbError::Other : err;
            result.cardChanged = false;
            return result;
        }
        err = sqlExecCached(
            db,
            QStringLiteral("INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, dtData, iQtaIn, "
                           "iQtaOut, sDescrizione) VALUES (?, ?, ?, ?, ?, ?)"),
            {id, movement.IDArticolo, fieldToStorage(FieldType::DateTime, log.dtData).value_or(QVariant()),
             quantity(log.iQtaIn), quantity(log.iQtaOut), log.sDescrizione});
        if (err != DbError::None) {
            result.error = err;
            result.cardChanged = false;
            return result;
        }
    }
    if (!tx.commit()) {
        // A failed commit that left no error code becomes Other, so the caller cannot mistake it
        // for success.
        result.error = tx.error() == DbError::None ? DbError::Other : tx.error();
        result.cardChanged = false;
    }
    return result;
}
