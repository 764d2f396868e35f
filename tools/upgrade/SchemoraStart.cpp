#include "SchemoraStart.h"

#include "LanguageTable.h"
#include "ProgramFolder.h"
#include "PromptService.h"
#include "SingleInstance.h"
#include "Startup.h"

namespace {
const QString kLockName = QStringLiteral("Schemora.lock");
}

int fnSchemoraStart(UpgradeSettings* settings)
{
    // The rule of Tavendo4's own lock: a lock left by a Schemora that has ended (a power cut, even before
    // it wrote its name) is taken over; a running one here ends this one without a word.
    QString machine;
    const InstanceLock instance = fnInstanceLock(kLockName, &machine);
    if (instance == InstanceLock::Running) return 1;
    fnLoadQtTranslation();
    // The program folder on a share: the other machine may have ended long ago, or be running still.
    if (instance == InstanceLock::OtherMachine &&
        prompt().message(MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Schemora"),
                         lng(Lng::MessaggiDiAvvio::AltroComputer).arg(machine, programPath(kLockName))) !=
            vbYes)
        return 1;
    const UpgradeSettings::Problem problem = settings->load();
    if (problem == UpgradeSettings::None) return 0;
    prompt().message(MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Schemora"),
                     UpgradeSettings::problemText(problem));
    return 1;
}

void fnSchemoraRelease()
{
    fnReleaseInstanceLock(kLockName);
}
