#include "DocumentBackend.h"

#include "DocumentTitle.h"
#include "Language.h"
#include "mdlDatabase.h"

namespace {
// The message of a number already taken in the series and year of the document (10113), titled with the
// type's name and the number.
void showNumberTaken(const DocumentHeader& header)
{
    fnShowOwnError(
        errDuplicato,
        fnDocumentTitle(DocumentStore::typeName(Archive::archive(), header.IDTipoDocFiscale), header.lNumero),
        QString::number(header.dtData.year()));
}
} // namespace

DocumentBackend::DocumentBackend()
    : DataSourceBackend(QStringLiteral("tblDocumentiFiscali"), QStringLiteral("IDDocFiscale"),
                        QStringLiteral("IDDocFiscale"))
{
}

DocumentHeader DocumentBackend::header()
{
    DocumentHeader h;
    DocumentHeader::fieldMap().read(h, source());
    return h;
}

int DocumentBackend::recordOperation(RecordOp op)
{
    if (op == RecordOp::Salva) return save();
    const int result = DataSourceBackend::recordOperation(op);
    // The edit reads the stored header again and starts from the rows the window shows: the save writes
    // only while the archive still holds both as they are now.
    if (op == RecordOp::Modifica && result == roDone)
        m_asRead.emplace(header(), m_rowsAsLoaded ? m_rowsAsLoaded() : StoredRows(), headerBytes());
    return result;
}

StoredTexts DocumentBackend::headerBytes()
{
    StoredTexts bytes;
    for (const auto& f : DocumentHeader::fieldMap().fields()) {
        const QByteArray stored = source().storedBytes(f.name);
        if (!stored.isNull()) bytes.insert(f.name, stored);
    }
    return bytes;
}

int DocumentBackend::save()
{
    DataSource& source = this->source();
    const bool adding = source.editMode() == DataSource::EditMode::New;
    const bool writing = adding || (source.editMode() == DataSource::EditMode::Editing && m_asRead);
    // The document as the window's boxes hold it (written into the source's buffer).
    const Document document{header(), m_rows ? m_rows() : std::vector<DocRow>()};
    const std::optional<DocumentAsRead> asRead = adding ? std::nullopt : m_asRead;
    SaveOutcome outcome;
    // The lock-retry window repeats the whole unit of work.
    const RecordAttempt attempt = [&] {
        if (!writing) return DbError::NoCurrentRecord;
        return DocumentStore::saveAttempt(document, asRead, &outcome);
    };
    // Another user may have taken the number since the window's check: the same message as the check.
    const RefusalReport refusal = [&] {
        if (outcome.refusal != SaveRefusal::NumberTaken) return false;
        showNumberTaken(document.header);
        return true;
    };
    const int result =
        fnRecordOperation(source, RecordOp::Salva, attempt, windowCaption(), window(), refusal);
    if (result == roDone) {
        source.cancelUpdate(); // stored: the window reads it again
        m_asRead.reset();
        m_lastSave = outcome;
        DocumentStore::afterCommit(document.header, outcome);
    }
    return result;
}
