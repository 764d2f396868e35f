// The one writer of stock-card quantities and of the stock log. Each movement is one unit of work (a
// savepoint inside the caller's): a single UPDATE that reads and changes the quantity of the article's
// first card in one statement, and the log row when the movement carries one. No other card field is
// touched, so an editor that read the card before the movement finds it changed.
#pragma once

#include "Archive.h"
#include "Decimal.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The quantity a movement changes, in warehouse n: iQtaDisp<n>, iQtaImp<n> or iQtaOrd<n>.
enum class StockColumn { Available, Committed, Ordered };
// Add raises the quantity by q; Take lowers it by q, to 0 when q is greater than what is stored.
enum class StockChange { Add, Take };

// A row of tblMovMagazzino.
struct StockLogEntry
{
    QDate dtData; // the day of the movement: the log keeps no time of day
    Decimal iQtaIn;
    Decimal iQtaOut;
    QString sDescrizione;
    // The row's key when the caller drew the keys of many rows at once in its unit of work (freeKeys);
    // 0: the smallest free key.
    qint64 IDMovMagazzino = 0;
};

struct StockMovement
{
    qint64 IDArticolo = 0;
    int iMagazzino = 1; // 1 to 3
    StockColumn column = StockColumn::Available;
    StockChange change = StockChange::Add;
    Decimal quantity;
    std::optional<StockLogEntry> log;
};

struct StockPosting
{
    DbError error = DbError::None;
    bool cardChanged = false; // false when the article has no card: the log row is written all the same
    bool ok() const { return error == DbError::None; }
};

class StockService
{
public:
    // The card's field of the column in warehouse n; empty when n is not 1, 2 or 3.
    static QString columnName(StockColumn column, int n);

    // Posts one movement on the calling thread's archive connection. A warehouse other than 1 to 3 is
    // refused (RuleRefused) before any statement; any failure rolls the movement back.
    static StockPosting post(const StockMovement& movement);
    static StockPosting post(const QSqlDatabase& db, const StockMovement& movement);
};
