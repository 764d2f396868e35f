// Draws Schemora's window while it copies a table into a PNG file.
// Usage: t4schemorashot <file.png>; run with QT_QPA_PLATFORM=offscreen.
#include "ctrProgress.h"
#include "frmMain.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

// Stages the window without running a copy from here: main itself sets the label's text and puts
// the bar at 62.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: t4schemorashot <file.png>\n");
        return 2;
    }
    UpgradeSettings settings;
    settings.appName = QStringLiteral("Progetto Vendaro 4");
    settings.archive = QStringLiteral("/opt/Tavendo4/Data/dbTavendo4.db");
    // The target is the archive's path with a suffix, here /opt/Tavendo4/Data/dbTavendo4.db.upg.
    settings.target = settings.archive + QStringLiteral(".upg");
    frmMain window(settings);
    window.lblTbl->setText(QStringLiteral("Copia della tabella tblArticoli in corso..."));
    window.pbrMain->setValue(62);
    window.show();
    // Pending events are handled before the grab, so the window is laid out when it is drawn.
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "t4schemorashot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
