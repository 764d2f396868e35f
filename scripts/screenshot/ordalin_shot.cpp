// Draws Ordalin's window with a backup chosen and its paths filled into a PNG file.
// Usage: t4ordalinshot <file.png>; run with QT_QPA_PLATFORM=offscreen.
#include "frmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: t4ordalinshot <file.png>\n");
        return 2;
    }
    frmMain window;
    window.cmdBackup_Click();
    window.txtMDBFile->setText(QStringLiteral("/opt/Tavendo4/Data/dbTavendo4.db"));
    window.txtZIPFile->setText(QStringLiteral("/home/negozio/backup/dbTavendo4-2026-12-17.zip"));
    window.fnSetControls();
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "t4ordalinshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
