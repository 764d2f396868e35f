// The copy of an archive of an older layout into an archive of the current one: table by table and field
// by field, matched by name ignoring case. Shared by the in-program conversion and the upgrade tool.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class QSqlDatabase;
enum class DbError;
struct TableDef;

class ArchiveCopy
{
public:
    // source is read and never written; target is an existing archive of the current layout.
    ArchiveCopy(const QString& sourcePath, const QString& targetPath);

    // The tables that every archive of an older layout has: a source without any of them is no archive.
    static const QStringList& requiredTables();

    // Called in the copying thread. onTable: a table of the target that the source also has starts (the
    // target's spelling of the name); onProgress: the percent (0 to 100) of the source table's rows
    // copied so far, each time it changes; onTableDone: the table is copied.
    std::function<void(const QString& table)> onTable;
    std::function<void(int percent)> onProgress;
    std::function<void(const QString& table)> onTableDone;

    // Copies, in the calling thread, every table of the target except tblUpdate, in name order (ignoring
    // case), in one unit of work on the target. The source is opened read-only as it is, its journal
    // mode untouched, so a file that nobody writes stays the same byte for byte.
    // - a source that is no archive (unreadable, or without one of requiredTables()) is refused; then,
    //   before anything is copied, one with a VAT rate or a discount outside 0 to 100, and one whose
    //   tblRighe lacks a field its amounts come from (curPrzIVAInclusaE, iQuantita, IDAliquota); and a
    //   copied table without its key field;
    // - a table that the source has loses its target rows and takes the source's rows; a field the
    //   source lacks takes the target's default, fields and tables that the target lacks are dropped;
    //   keys are kept as they are;
    // - every value must fit its field's type in the layout (no text in a number, a key or a date, no
    //   fraction in a whole number); a row's total (price with VAT × quantity) and a document's sum of
    //   rows and transport must be amounts the program can work out;
    // - a table that the source lacks keeps the target's rows;
    // - tblUpdate is left out and holds 1 afterwards (the current layout);
    // - a tblUtenti.sPassword that is not a stored hash yet is hashed (fnHashPassword) and sConferma
    //   emptied; every administrator holds all six rights; at least one user must remain who may read
    //   and manage the users.
    // False on a failure (errorNumber()/errorString(), which names the file, table, field and key at
    // fault) or a cancel (cancelled()): the target is then as it was. Both connections of the calling
    // thread are closed at the end.
    bool run();

    // Stops a run at its next row; callable from any thread.
    void cancel() { m_cancel = true; }
    bool cancelled() const { return m_cancel; }

    // The engine's error number (the DbError values; -1 for another failure) and description.
    int errorNumber() const { return m_errorNumber; }
    QString errorString() const { return m_errorString; }
    // The tables copied by the last run, in order.
    QStringList copiedTables() const { return m_copied; }
    // Whether the source of the last run was of the older layout, whose document rows held the price with
    // VAT before the row discount (no version table, or a version below 1 or not a number): its rows
    // and documents need converting into the meaning their fields have now.
    bool sourceOlderLayout() const { return m_olderLayout; }

private:
    // Notes the first failure of a run; always false.
    bool fail(int number, const QString& description);
    // A failure of the engine: what was being done, followed by the engine's own text when there is one.
    bool dbFail(DbError err, const QString& what);
    // The checks before anything is copied: the required tables, the percentages, the row amounts' fields.
    bool sourceAccepted(const QSqlDatabase& source, const QStringList& sourceTables,
                        const QString& sourceName);
    // Replaces the rows of table on target with those of the source's table from, field by field as
    // both have them; reports the progress. False on a failure or a cancel.
    bool copyTable(const QSqlDatabase& source, const QSqlDatabase& target, const QString& table,
                   const QString& from, const TableDef& layout);
    // The checks and mends of what was copied: the amounts, the passwords, the users who can manage the
    // users; then the version row, when the target has the version table.
    bool copiedAccepted(const QSqlDatabase& target, bool hasVersionTable);

    QString m_source;
    QString m_target;
    std::atomic_bool m_cancel{false};
    int m_errorNumber = 0;
    QString m_errorString;
    QStringList m_copied;
    bool m_olderLayout = false;
};
