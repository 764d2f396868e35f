#include "mdlDatabase.h"

#include "Config.h"
#include "DataSource.h"
#include "Language.h"
#include "PromptService.h"
#include "Schema.h"
#include "Session.h"
#include "frmAggiornaRecord.h"

int iRecordOpResult = 0;

namespace {
// What the user reads when a record operation ends with err: 1 done, -1 changed or gone, 0 for the
// rest; a busy archive that the user stopped waiting for is an interruption, every other failure says
// why.
int reportRecordOperation(DataSource& dc, DbError err, const QString& title, const QString& engineText,
                          const RefusalReport& refusal)
{
    switch (err) {
    case DbError::None:
        return roDone;
    case DbError::ChangedByOther:
        fnShowMessage(Msg::NonTrovato, title);
        return roChanged;
    case DbError::Locked:
        fnShowMessage(Msg::Interrotta, title);
        return roInterrupted;
    case DbError::Referenced:
        fnShowMessageDetail(Msg::NonRiuscita, title,
                            QStringLiteral("Il record è utilizzato in: ") + tableCaption(dc.referencedBy()));
        return roInterrupted;
    case DbError::RuleRefused:
        if (!refusal || !refusal()) fnShowMessage(Msg::NonRiuscita, title);
        return roInterrupted;
    default:
        // A damaged row met by the operation is told once, by the window of the data source, with the
        // remedy (fnShowReadError).
        if (!dc.hasReadError()) fnShowMessageDetail(Msg::NonRiuscita, title, engineText);
        return roInterrupted;
    }
}

// The operation with its check, retry and message; no operation: nothing is done, and that is no failure.
int runRecordOperation(DataSource& dc, std::optional<RecordOp> op, const RecordAttempt& attempt,
                       const QString& sTitle, QWidget* parent, const RefusalReport& refusal = {})
{
    const QString title = sTitle.isEmpty() ? QString::fromLatin1(kProgramShortTitle) : sTitle;
    if (!session().bScrittura) {
        iRecordOpResult = roNotAllowed;
        fnShowMessage(Msg::UsrNonAbilitato, title);
        return iRecordOpResult;
    }
    iRecordOpResult = roInterrupted;
    if (!op) return iRecordOpResult = roDone;
    // Each attempt reads the cause of its own failure.
    const RecordAttempt once = [&]() {
        clearEngineErrorText();
        return attempt ? attempt() : recordOperationStep(dc, *op);
    };
    DbError err = once();
    if (err == DbError::Locked) {
        frmAggiornaRecord window(parent);
        window.fnInit(&dc, *op);
        window.setAttempt(once);
        prompt().execDialog(&window);
        err = window.lastError();
    }
    // The source keeps the engine's own words for its writes, work stored along with the row included.
    const QString engineText = dc.lastErrorText().isEmpty() ? engineErrorText() : dc.lastErrorText();
    iRecordOpResult = reportRecordOperation(dc, err, title, engineText, refusal);
    return iRecordOpResult;
}
} // namespace

int fnRecordOperation(DataSource& dc, RecordOp op, const QString& sTitle, QWidget* parent)
{
    return runRecordOperation(dc, op, {}, sTitle, parent);
}

int fnRecordOperation(DataSource& dc, const QString& sOperation, const QString& sTitle, QWidget* parent)
{
    return runRecordOperation(dc, recordOpFromText(sOperation), {}, sTitle, parent);
}

int fnRecordOperation(DataSource& dc, RecordOp op, const RecordAttempt& attempt, const QString& sTitle,
                      QWidget* parent, const RefusalReport& refusal)
{
    return runRecordOperation(dc, op, attempt, sTitle, parent, refusal);
}

void fnShowReadError(const DataSource& dc, const QString& sTitle)
{
    fnShowMessageDetail(
        Msg::NonRiuscita, sTitle,
        dc.lastErrorText() +
            QStringLiteral("\nL'archivio potrebbe essere danneggiato: chiudere il programma e "
                           "controllarlo con Ordalin (Compatta)."));
}
