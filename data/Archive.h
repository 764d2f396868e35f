// Access to the SQLite files of the program: one connection per thread and file, RAII transactions,
// statements with bound values, and the engine conditions the program tests, as distinct values.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Engine conditions that callers test (the numbers are those the older engine reported).
enum class DbError {
    None = 0,
    NoCurrentRecord = 3021,
    FileNotFound = 3024,
    TableNotFound = 3078,
    ChangedByOther = 3197,
    Locked = 3260,
    FieldNotFound = 3265,
    OpenedExclusively = 3356,
    TypeConversion = 3421,
    Constraint = 3022,  // a unique index refused the row
    Referenced = 3200,  // the row cannot be deleted: rows of other tables still name it
    RuleRefused = 3317, // a rule of the program, checked in the unit of work, refused the row
    Other = -1,
};

class Archive
{
public:
    // The calling thread's connection to the file at path, opened on first use. The file must exist:
    // a missing file gives an invalid database and lastError() FileNotFound.
    static QSqlDatabase database(const QString& path);
    // The archive named by config().sDatabase.
    static QSqlDatabase archive();
    // Opens (creating when missing) a file; used only by the code that builds a new file.
    static QSqlDatabase create(const QString& path);
    // Closes the calling thread's connection to path (before moving or deleting the file).
    static void close(const QString& path);
    // Closes every connection of the calling thread.
    static void closeAll();

    // How long a statement waits for another writer before it reports Locked, in milliseconds.
    static void setBusyTimeout(int ms);

    static DbError classify(const QSqlError& error);
    static DbError lastError(); // of the last database() call of this thread
};

// True for a plain SQL identifier (letters, digits, underscore; not starting with a digit). Table and
// field names that reach SQL text as names, not values, are checked with it.
bool isSqlIdentifier(const QString& name);
// "column IS ?": equality that also holds between two NULLs. The one place that knows the engine's
// spelling of it.
QString sqlSameAs(const QString& column);

// The engine's description of the first statement of this thread that failed since the last
// clearEngineErrorText() (the statements below note their failures; code that steps a query itself notes
// its own): a unit of work clears it first and reads the cause of its failure afterwards, unmasked by
// the roll-back that followed. Empty when nothing failed.
QString engineErrorText();
void clearEngineErrorText();
void noteEngineError(const QSqlError& error);

// Runs one statement with positional values ("?" placeholders). On failure the query is returned
// inactive and *error (when given) says why.
QSqlQuery sqlExec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {},
                  DbError* error = nullptr);
// Runs one statement as sqlExec does, with its first row read (a count, a total) through the engine's
// own page cache instead of the memory map: a count walks an index whose pages lie spread through the
// file, and through the map each of them would bring its neighbours into the program's memory, a large
// share of the file for a large table. The map serves every other read. The page cache is the engine's
// small default meanwhile, recycled as the walk goes, and both settings are the connection's again after.
QSqlQuery sqlExecUnmapped(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {},
                          DbError* error = nullptr);
// Runs a statement that the calling thread's connection keeps prepared, for statements repeated many
// times (one row per call); the prepared statement is dropped when the connection closes. *rowsAffected
// (when given) receives the rows the statement changed.
DbError sqlExecCached(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {},
                      int* rowsAffected = nullptr);
// The first column of the first row, or an invalid QVariant.
QVariant sqlScalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {},
                   DbError* error = nullptr);
// "INSERT INTO table (column, ...) VALUES (?, ...)": every value a positional placeholder.
QString fnInsertSql(const QString& table, const QStringList& columns);

// A unit of work: BEGIN IMMEDIATE (write) or BEGIN (read) at construction, rolled back at destruction
// unless commit() succeeded. Inside another unit of work on the same connection it becomes a savepoint
// of the outer one, so a procedure that writes can be called both alone and as part of a larger whole.
class Transaction
{
public:
    enum Mode { Read, Write };
    explicit Transaction(QSqlDatabase db, Mode mode = Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool ok() const { return m_active; }
    DbError error() const { return m_error; }
    bool commit();
    void rollback();
    QSqlDatabase& db() { return m_db; }
    bool nested() const { return m_level > 0; }

private:
    QSqlDatabase m_db;
    int m_level = -1; // 0 for the outermost unit of the connection, n for the nth savepoint in it
    bool m_active = false;
    DbError m_error = DbError::None;
};
