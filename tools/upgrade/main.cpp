// Schemora: carries an older archive of Tavendo4 into the new archive shipped beside it.
#include "SchemoraStart.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Schemora"));
    UpgradeSettings settings;
    if (const int failed = fnSchemoraStart(&settings)) return failed;
    frmMain window(settings);
    window.show();
    const int ended = app.exec();
    return ended != 0 ? 1 : window.exitCode();
}
