// Draws the VAT-rate window inside the main window, browsing and then editing, into two PNG files.
// Usage: t4codetableshot <browsing.png> <editing.png>; run off screen with TAVENDO4_HOME on a scratch
// folder.
#include "Archive.h"
#include "CatalogueWindows.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "ShellWindows.h"
#include "ShotSupport.h"
#include "frmCodeTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: t4codetableshot <browsing.png> <editing.png>\n");
        return 2;
    }
    fnLoadPreferences();
    fnLoadLanguage();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "t4codetableshot: %s\n", qPrintable(error));
        return 1;
    }
    // The picture shows rates with a note, in place of the ones a new archive starts with.
    sqlExec(Archive::archive(), QStringLiteral("DELETE FROM tblAliquoteIVA"));
    const QList<std::tuple<int, const char*, int>> rates = {
        {1, "Ordinaria", 22}, {2, "Ridotta", 10}, {3, "Minima", 4}};
    for (const auto& [id, name, rate] : rates)
        sqlExec(Archive::archive(),
                QStringLiteral("INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota, sNote) "
                               "VALUES (?, ?, ?, ?)"),
                {id, QString::fromLatin1(name), rate, QStringLiteral("Aliquota in vigore")});

    registerShellWindows();
    registerCatalogueWindows();
    const auto window = showMainWindowForAdministrator(QSize(1024, 720));
    fnOpenForm(QStringLiteral("frmAliquoteIVA"));
    QApplication::processEvents();
    auto* form = qobject_cast<frmCodeTable*>(fnFindForm(QStringLiteral("frmAliquoteIVA")));
    if (!form) return 1;
    form->controller().press(RecordButton::Successivo);
    QApplication::processEvents();
    bool ok = window->grab().save(QString::fromLocal8Bit(argv[1]));

    form->controller().press(RecordButton::Modifica);
    form->txtNote->setPlainText(QStringLiteral("Aliquota ordinaria, in vigore dal 1° ottobre 2013"));
    QApplication::processEvents();
    ok = window->grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    if (!ok) std::fprintf(stderr, "t4codetableshot: cannot write the pictures\n");
    return ok ? 0 : 1;
}
