// The document window's data: the documents in key order, and a save that stores header, rows, effects
// and till row as one unit of work through the document store, with the lock retry and the messages of
// every record operation.
#pragma once

#include "DataSourceBackend.h"
#include "DocumentStore.h"

#include <functional>

class DocumentBackend : public DataSourceBackend
{
public:
    DocumentBackend();

    // The rows the save stores (the window's row list).
    void setRows(std::function<std::vector<DocRow>()> rows) { m_rows = std::move(rows); }
    // What the last save that went through did.
    const SaveOutcome& lastSave() const { return m_lastSave; }
    // The header the window shows, or holds while adding or editing.
    DocumentHeader header();

    int recordOperation(RecordOp op) override;

private:
    int save();

    std::function<std::vector<DocRow>()> m_rows;
    SaveOutcome m_lastSave;
    std::optional<DocumentHeader> m_asRead; // the stored header as the edit began, for the save's check
};
