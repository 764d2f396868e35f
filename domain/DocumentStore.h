// Loading, saving and deleting fiscal documents. A save is one unit of work: the number check, the
// header, the effects of a document made final by this very save (stock card and stock log), its rows
// and its till row; all or nothing, and the effects of a document happen exactly once, since a final
// document is never written again.
#pragma once

#include "Archive.h"
#include "Document.h"
#include "DocumentTotals.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

// Why a save was refused by a rule of its own (DbError::RuleRefused).
enum class SaveRefusal {
    None,
    NumberTaken, // a document of the series and year has this number or a greater one
    Warehouse,   // a row names a warehouse other than 1, 2 or 3
};

struct SaveOutcome
{
    qint64 key = 0;    // the key the document was stored with
    qint64 number = 0; // and its number
    bool wasNew = false;
    bool becameFinal = false; // this save made the document final: its effects were written
    bool tillRow = false;     // and it wrote a till row
    SaveRefusal refusal = SaveRefusal::None;
    DocumentTotals totals; // recomputed from the rows at the save and stored with the header
};

// A field as the archive stores it: its storage class and its content exactly, a text's bytes and a real's
// value unrounded, so that a comparison sees every change that decoding a text or rounding a number would
// hide.
struct StoredField
{
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // a text's or a blob's

    bool operator==(const StoredField&) const = default;
};

// The rows of a stored document as the archive stores them: the fields of tblRighe as that reading found
// them, and every row's fields in that order, its key too, in key order.
struct StoredRows
{
    QStringList fields;
    std::vector<std::vector<StoredField>> rows;

    void clear()
    {
        fields.clear();
        rows.clear();
    }
};

// The texts of a stored header whose value is not the text they read as in UTF-8 (a text that another
// program stored in another encoding, which reads as fnStoredText() reads it, or a blob): their stored
// bytes, by field name as DocumentHeader::fieldMap() names it.
using StoredTexts = QHash<QString, QByteArray>;

// What the edit of a stored document began from: its header as read, with the bytes of its texts that are
// not valid UTF-8, and the rows the edit starts from as stored (those the window loaded and shows). The
// save is written only while the archive still holds them. An edit may also choose to have its header
// alone compared (headerOnly()): then another user's rows are written over.
struct DocumentAsRead
{
    explicit DocumentAsRead(const DocumentHeader& header, StoredRows rows, StoredTexts headerBytes = {})
        : header(header), headerBytes(std::move(headerBytes)), rows(std::move(rows))
    {
    }
    // An edit whose save compares the header alone.
    static DocumentAsRead headerOnly(const DocumentHeader& header, StoredTexts headerBytes = {})
    {
        DocumentAsRead asRead(header, StoredRows(), std::move(headerBytes));
        asRead.rows.reset();
        return asRead;
    }
    DocumentHeader header;
    StoredTexts headerBytes;
    std::optional<StoredRows> rows;
};

class DocumentStore
{
public:
    // The document with that key and its rows in key order; nullopt when there is none or on a failure
    // (*error tells which).
    static std::optional<Document> load(const QSqlDatabase& db, qint64 key, DbError* error = nullptr);
    // The rows alone, in key order; keys (when given) receives each row's IDRiga, stored (when given) the
    // same rows as the archive stores them, from the same reading.
    static std::vector<DocRow> loadRows(const QSqlDatabase& db, qint64 key, DbError* error = nullptr,
                                        std::vector<qint64>* keys = nullptr, StoredRows* stored = nullptr);

    // The stored document with that key as an edit begins from it: its header, the bytes of the header's
    // texts that are not stored as their UTF-8, and its rows as stored; nullopt when there is none
    // (*error ChangedByOther) or on a failure.
    static std::optional<DocumentAsRead> readAsRead(const QSqlDatabase& db, qint64 key, DbError* error);

    // One attempt of the save of document, its header with the totals inputs and its rows; the totals are
    // worked out again from them. Without asRead the document is new: it keeps the key its header holds
    // while that key is free, else it takes the smallest free key. With asRead it is an edit of the stored
    // document as it was read: written only while the stored header still holds the values of
    // asRead.header, its texts stored as asRead.headerBytes tell, and is not final, and its stored rows
    // are asRead.rows field by field, in the fields both readings hold (a row changed, added or removed is
    // a change; a field another start-up added to the table since is none), else ChangedByOther with
    // nothing written. Texts are written as the document holds them, in UTF-8. Runs in its own unit of
    // work, a savepoint of the caller's when it has one; what was stored comes back in *outcome.
    static DbError saveAttempt(const Document& document, const std::optional<DocumentAsRead>& asRead,
                               SaveOutcome* outcome);
    // What follows a committed save: the settings key of the series of a new document takes its
    // number + 1.
    static void afterCommit(const DocumentHeader& header, const SaveOutcome& outcome);

    // The whole save of a document: new when its key is 0 (the key comes back in it), else an edit of the
    // stored document, header and rows, as it is read now; one attempt, then afterCommit().
    static DbError save(Document& document, SaveOutcome* outcome = nullptr);
    // Deletes a document with its rows; its till rows stay and name no document any more.
    static DbError remove(qint64 key);

    // The rows of a document as the totals read them, with each row's rate as the VAT table holds it now.
    static TotalsInput totalsInput(const QSqlDatabase& db, const DocumentHeader& header,
                                   const std::vector<DocRow>& rows, DbError* error = nullptr);
    // The percentages a final document was issued with, as its issued fields (issuedFields()) keep them: its
    // rows' VAT rates, its transport's, and its discount's where it kept it; nullopt for a draft, for a
    // document made final before the archive kept them, and for an archive that does not have their fields
    // yet.
    static std::optional<IssuedPercentages> issuedPercentages(const QSqlDatabase& db, qint64 key);

    // Recomputes and rewrites the totals of every document that is not final, in one unit of work; a final
    // document keeps the totals it was issued with (*finalsKept, when given, counts them).
    static DbError recalculateAll(const QSqlDatabase& db, int* finalsKept = nullptr);

    // The type's name as the archive holds it.
    static QString typeName(const QSqlDatabase& db, int type);
    // The description of a document's till row: "<type> n. <number> del <dd/mm/yyyy>".
    static QString tillDescription(const QString& typeName, qint64 number, const QDate& date);
};
