// The copy of a fiscal document with its rows into a new document of a chosen type, number and date: not
// final, moving neither stock nor till; a copy into type 3 refers to its source in its note.
#pragma once

#include "Archive.h"

#include <QDate>
#include <functional>

struct DocumentCopyRequest
{
    qint64 source = 0;
    int type = 0;
    qint32 number = 0;
    QDate date;
};

enum class DocumentCopyRefusal {
    None,
    NumberTaken, // the series of the type has the number, or a greater one, in the year of the date
    SourceGone,  // the document to copy is no longer there
};

struct DocumentCopyOutcome
{
    qint64 key = 0; // the new document's
    DocumentCopyRefusal refusal = DocumentCopyRefusal::None;
};

// The copy in one unit of work on the calling thread's archive connection, the number checked again
// inside it; a refusal answers RuleRefused. progress is told after each row (done, total).
DbError fnDuplicaDocumento(const DocumentCopyRequest& request, DocumentCopyOutcome* outcome,
                           const std::function<void(int, int)>& progress = {});
