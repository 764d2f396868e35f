// Tavendo4: the counter and back office of the shop.
#include "Config.h"
#include "Language.h"
#include "Login.h"
#include "ProgramVersion.h"
#include "ShellWindows.h"
#include "StartupSequence.h"
#include "mdiMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavendo4"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    fnLoadPreferences();
    fnLoadLanguage();

    registerShellWindows();

    if (fnLogin() != -1) return 0;
    const auto mainWindow = StartupSequence::fnRun();
    return app.exec();
}
