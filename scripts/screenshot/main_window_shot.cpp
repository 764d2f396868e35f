// Draws the main window, as a user logged in with every right sees it, into a PNG file.
// Usage: t4screenshot <file.png>; run with QT_QPA_PLATFORM=offscreen and TAVENDO4_HOME on a scratch folder.
#include "Config.h"
#include "Language.h"
#include "ShellWindows.h"
#include "ShotSupport.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: t4screenshot <file.png>\n");
        return 2;
    }
    fnLoadPreferences();
    fnLoadLanguage();
    registerShellWindows();

    const auto window = showMainWindowForAdministrator(QSize(1024, 700));
    QApplication::processEvents();

    if (!window->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "t4screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
