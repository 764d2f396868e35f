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

    // The rows the save stores (the window's row list), and the rows the window loaded and shows, as
    // stored: an edit records them with the header as it begins, and its save is written only over them.
    void setRows(std::function<std::vector<DocRow>()> rows, std::function<StoredRows()> asLoaded)
    {
        m_rows = std::move(rows);
        m_rowsAsLoaded = std::move(asLoaded);
    }
    // What the last save that went through did.
    const SaveOutcome& lastSave() const { return m_lastSave; }
    // The header the window shows, or holds while adding or editing.
    DocumentHeader header();

    int recordOperation(RecordOp op) override;

private:
    int save();
    // The bytes of the texts of the header shown that are not stored as the UTF-8 of their text.
    StoredTexts headerBytes();

    std::function<std::vector<DocRow>()> m_rows;
    std::function<StoredRows()> m_rowsAsLoaded;
    SaveOutcome m_lastSave;
    // The stored header and rows as the edit began, for the save's check.
    std::optional<DocumentAsRead> m_asRead;
};
