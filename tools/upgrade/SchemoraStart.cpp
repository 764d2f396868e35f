#include "SchemoraStart.h"

#include "ProgramFolder.h"
#include "PromptService.h"
#include "Startup.h"

#include <QLockFile>
#include <memory>

namespace {
std::unique_ptr<QLockFile> g_instance;
}

int fnSchemoraStart(UpgradeSettings* settings)
{
    if (!g_instance) {
        auto lock = std::make_unique<QLockFile>(programPath(QStringLiteral("Schemora.lock")));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) return 1;
        g_instance = std::move(lock);
    }
    fnLoadQtTranslation();
    const UpgradeSettings::Problem problem = settings->load();
    if (problem == UpgradeSettings::None) return 0;
    prompt().message(MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Schemora"),
                     UpgradeSettings::problemText(problem));
    return 1;
}

void fnSchemoraRelease()
{
    g_instance.reset();
}
