/*
 * Guards the recalculation with a flag in the settings file: the flag is read first, then the user
 * is asked, and it is written after DocumentStore::recalculateAll has reported no error. A refusal
 * or a failure leaves it unset, so the question comes back.
 */
#include "TotalsRecalculation.h"

#include "Config.h"
#include "DocumentStore.h"
#include "Language.h"
#include "Numbers.h"
#include "ProfileFile.h"
#include "PromptService.h"
#include "Session.h"

bool fnRecalculateTotalsOnce(QWidget* parent, const QString& title)
{
    const QString section = QStringLiteral("updates");
    const QString key = QStringLiteral("ricalcolo1");
    // A missing key reads as "0" and lets the question through. A user who may not write is turned
    // away before any prompt.
    if (fnNumVal(fnReadINI(section, key, QStringLiteral("0"), config().sIniFile)) == 1 ||
        !session().bScrittura)
        return false;
    if (prompt().message(MsgIcon::Exclamation, MsgButtons::YesNo, title,
                         QStringLiteral("Il database dei documenti necessita dell'aggiornamento") +
                             QStringLiteral(" dei totali. Eseguire il ricalcolo adesso?"),
                         parent) != vbYes)
        return false; // asked again next time
    int finalsKept = 0;
    if (DocumentStore::recalculateAll(Archive::archive(), &finalsKept) != DbError::None) {
        fnShowMessageDetail(Msg::NonRiuscita, title, engineErrorText());
        return false;
    }
    // Written after the work has succeeded; set earlier, a failed run would not be offered again.
    fnWriteINI(section, key, QStringLiteral("1"), config().sIniFile);
    prompt().message(MsgIcon::Information, MsgButtons::Ok, title,
                     QStringLiteral("Procedura eseguita con successo!") + QStringLiteral("\n\n") +
                         QStringLiteral("Documenti definitivi lasciati come emessi, con i loro totali: %1.")
                             .arg(finalsKept),
                     parent);
    return true;
}
