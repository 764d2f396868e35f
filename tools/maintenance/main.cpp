// Ordalin: compacts, backs up and restores the archive of Tavendo4.
#include "OrdalinStart.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ordalin"));
    fnOrdalinStart();
    frmMain window;
    window.show();
    const int ended = app.exec();
    return ended != 0 ? 1 : window.exitCode();
}
