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

int DocumentBackend::recordOperation(RecordOp op)
{
    if (op == RecordOp::Salva) return save();
    return DataSourceBackend::recordOperation(op);
}

int DocumentBackend::save()
{
    DataSource& header = source();
    const std::vector<DocRow> rows = m_rows ? m_rows() : std::vector<DocRow>();
    SaveOutcome outcome;
    // The lock-retry window repeats the whole unit of work.
    const RecordAttempt attempt = [&] { return DocumentStore::saveAttempt(header, rows, &outcome); };
    const DocumentHeader values = DocumentHeader::fromSource(header);
    // Another user may have taken the number since the window's check: the same message as the check.
    const RefusalReport refusal = [&] {
        if (outcome.refusal != SaveRefusal::NumberTaken) return false;
        showNumberTaken(values);
        return true;
    };
    const int result =
        fnRecordOperation(header, RecordOp::Salva, attempt, windowCaption(), window(), refusal);
    if (result == roDone) {
        header.cancelUpdate(); // stored: the window reads it again
        m_lastSave = outcome;
        DocumentStore::afterCommit(values, outcome);
    }
    return result;
}
