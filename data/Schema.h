// The archive layout, declared once as data: its 28 tables with their fields, the references between
// tables, and the creation of a new archive from it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QSqlDatabase;

enum class FieldType {
    Key,      // the table's own Long key (INTEGER, assigned by the program)
    Ref,      // a Long key of another table (INTEGER; 0 or NULL = none)
    Text,     // TEXT, width enforced by the program
    Memo,     // TEXT without a limit
    Long,     // INTEGER (also the whole counts: iColli, iPreavvisoGG, iVersione)
    Quantity, // quantities: REAL (fractions allowed), rounded to 3 decimals when read
    Percent,  // percentages: REAL, rounded to 5 decimals when read
    Currency, // INTEGER in units of 1/100000 euro
    Date,     // TEXT YYYY-MM-DD
    DateTime, // TEXT YYYY-MM-DD HH:MM:SS
    Bool,     // INTEGER 0/1
};

// What deleting a row does to the rows of other tables that name it.
enum class RefKind {
    Blocks,   // the delete is refused while a row names it
    Cascades, // owned rows: deleted with the row they name
    Clears,   // the reference is set to 0 by the delete, in its own transaction
};

struct FieldDef
{
    QString name;
    FieldType type;
    int width = 0;                      // Text only
    QString target = {};                // Ref only: the table whose key it names
    RefKind onDelete = RefKind::Blocks; // Ref only
};

struct TableDef
{
    QString name;
    QString keyField; // empty for tblUpdate
    std::vector<FieldDef> fields;

    const FieldDef* field(const QString& name) const; // case-insensitive; nullptr when absent
};

// Which field of which table names which table's key.
struct Reference
{
    QString table;       // the table holding the reference
    QString field;       // its field
    QString targetTable; // the table whose key it names
    RefKind onDelete = RefKind::Blocks;
};

// The 28 tables in archive order.
const std::vector<TableDef>& archiveTables();
// nullptr when the archive has no such table (case-insensitive).
const TableDef* archiveTable(const QString& name);
// The name of a table as the user knows the archive it holds ("Articoli" for tblArticoli); the table's
// own name for a table the layout does not have.
QString tableCaption(const QString& table);
// The width of a text field of the layout, the most an entry box may take; 0 for a field without
// one (numbers, dates, memos) and for a table or field the layout does not have.
int fieldWidth(const QString& table, const QString& field);
// Every reference between tables.
const std::vector<Reference>& archiveReferences();
// The references that name targetTable's key.
std::vector<Reference> referencesTo(const QString& targetTable);

// The name of the unique index on a table's key ("PrimaryKey_" and the table; index names are
// shared by the whole file).
QString primaryKeyIndex(const TableDef& table);
// The CREATE TABLE and CREATE INDEX statements of one table.
QStringList tableDDL(const TableDef& table);

// An index that serves a sort order the windows offer: the fields, each with the comparison the order
// uses (case-blind for text), then the table's key.
struct SortIndex
{
    QString table;
    QStringList fields;
};
// Every sort index of the archive layout.
const std::vector<SortIndex>& sortIndexes();
// Its name ("Sort_" + table + "_" + fields) and the statement that makes it when missing.
QString sortIndexName(const SortIndex& index);
QString sortIndexDDL(const SortIndex& index);

// One change that an archive made by an earlier program may lack: an index made or dropped, a field added.
// Each is made in a unit of work of its own, so that another program waits at most for one.
struct LayoutChange
{
    QString what;   // what it makes, for a progress window, in the program's language
    QString failed; // why it failed when the engine refused its commit, in the program's language
    // Its statements, read inside its unit of work: none when another program made it meanwhile.
    std::function<QStringList(const QSqlDatabase&)> statements;
};
// Told before each change is made: done changes made of total, and what the next one makes; once more
// with done == total (and no what) when all are made.
using LayoutProgress = std::function<void(int done, int total, const QString& what)>;
// Makes the changes in order, each in a unit of work of its own; false with *error at the first one the
// archive refuses (busy: the rest wait for a later start), and what was made before it stays made.
bool fnMakeLayoutChanges(const QSqlDatabase& db, const std::vector<LayoutChange>& changes,
                         QString* error = nullptr, const LayoutProgress& progress = {});

// What fnEnsureSortIndexes would change on the archive at db, read from its list of indexes alone (no
// table is read): nothing when it has them all.
std::vector<LayoutChange> missingSortIndexes(const QSqlDatabase& db);
// Makes the sort and initial indexes (InitialIndexes.h) the archive at db lacks, and drops the older ones
// of name and key that no order used, each in a unit of work of its own; false with *error when the
// archive refused one (what was made before it stays).
bool fnEnsureSortIndexes(const QSqlDatabase& db, QString* error = nullptr,
                         const LayoutProgress& progress = {});

// A field that the layout gained after archives had been made without it: the program works with an
// archive that lacks it, as it did before.
struct AddedField
{
    QString table;
    QString field;
};
const std::vector<AddedField>& addedFields();
// The fields in which a final document keeps the percentages it was issued with, beside its stored totals:
// its rows' VAT rates, its transport's rate and its own discount's percentage. Only the save that makes a
// document final writes them; a draft and a duplicate have them empty. Every one a percentage, and an added
// field: an archive made before them lacks them until its next start.
const std::vector<AddedField>& issuedFields();
// The issued fields of one table, in the order of the list.
QStringList issuedFieldsOf(const QString& table);
// The fields of addedFields() that the archive at db lacks, one change each: nothing when it has them all.
std::vector<LayoutChange> missingAddedFields(const QSqlDatabase& db);
// Adds the fields of addedFields() that the archive at db lacks; false with *error when the archive
// refused (busy: it gets them at a later start).
bool fnEnsureAddedFields(const QSqlDatabase& db, QString* error = nullptr,
                         const LayoutProgress& progress = {});

// Why a user name and password cannot become the administrator's login (empty when they can): the
// login box takes at most 20 capitals, digits and "-", so nothing else could ever be typed there.
QString adminLoginProblem(const QString& user, const QString& password);

// Writes a new shop's archive at path: the layout, the fixed rows of the lookup tables, the municipalities
// and foreign states, the company row, tblUpdate = 1, the VAT rates 22, 10, 5 and 4 % with the unit "PZ",
// and one administrator holding every right (user name in capitals, password hashed). When path is the
// archive of the settings, the settings file records that its document totals need no recalculation.
// Refuses an existing file and a login that adminLoginProblem() rejects. Returns false with *error set on
// failure, leaving no partial file behind.
bool fnCreateArchive(const QString& path, const QString& adminUser, const QString& adminPassword,
                     QString* error = nullptr);
// Writes at path, which must not exist yet, an archive of the layout without any user: the fixed rows, the
// municipalities and foreign states, the company row and tblUpdate = 1 (the target of a conversion, which
// brings its own users). False with *error set on failure, leaving nothing at path.
bool fnCreateArchiveLayout(const QString& path, QString* error = nullptr);
// A unique name beside finalPath for a file being built ("<finalPath>.new-<id>"), and the lock file that its
// builder holds with QLockFile while it lives; fnRemoveStaleNewArchives removes only builds whose lock is
// free.
QString fnNewArchiveBuildName(const QString& finalPath);
QString fnNewArchiveBuildLock(const QString& building);
// Removes from folder the files of new archives whose building process is gone (killed part-way);
// a build still running keeps its files.
void fnRemoveStaleNewArchives(const QString& folder);
