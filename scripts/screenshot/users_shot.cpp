// Draws the users window inside the main window, its card and its list page, and the general
// preferences dialog, into three PNG files.
// Usage: t4usersshot <card.png> <list.png> <preferences.png>; run off screen with TAVENDO4_HOME on a
// scratch folder.
#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "ShellWindows.h"
#include "ShotSupport.h"
#include "frmGestioneUtenti.h"
#include "frmPreferenzeGenerali.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>

// Creates an archive, completes its first user, adds three more and draws the list, the card and
// the preferences in that order, though the card's file is the first argument. Returns 2 for
// missing arguments, 1 when the archive, the form or a picture fails, and 0 otherwise.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: t4usersshot <card.png> <list.png> <preferences.png>\n");
        return 2;
    }
    fnLoadPreferences();
    fnLoadLanguage();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "t4usersshot: %s\n", qPrintable(error));
        return 1;
    }
    sqlExec(Archive::archive(),
            QStringLiteral("UPDATE tblUtenti SET sNome = 'Negozio', sCitta = 'Roma', sCap = '00184', "
                           "sProvincia = 'RM', sRegione = 'LAZ', sNazione = '380' WHERE IDUtente = 1"));
    const char* const users[][6] = {
        {"Rossi", "Mario", "Roma", "06 4881234", "MROSSI", "111100"},
        {"Bianchi", "Anna", "Milano", "02 29512345", "ABIANCHI", "101000"},
        {"Verdi", "Luca", "Torino", "011 5621234", "LVERDI", "111111"},
    };
    // Key 1 belongs to the user updated above; raised before use, the key gives the new rows 2, 3
    // and 4.
    qint64 key = 1;
    for (const auto& u : users) {
        const QString rights = QString::fromLatin1(u[5]);
        QVariantList values{++key};
        // Stops before the sixth string, which holds the rights and is bound flag by flag below.
        for (int i = 0; i < 5; ++i)
            values << QString::fromUtf8(u[i]);
        values << fnHashPassword(QStringLiteral("cassa"));
        // Each character becomes one flag, in the column order from bLettura to bGestioneUtenti:
        // "101000" sets bLettura and bStampa and clears the other four. With the key, five texts
        // and the password hash this makes the thirteen bound values; bAmministratore is a fixed
        // 0.
        for (int i = 0; i < 6; ++i)
            values << (rights[i] == QLatin1Char('1'));
        sqlExec(Archive::archive(),
                QStringLiteral(
                    "INSERT INTO tblUtenti (IDUtente, sCognomeRS, sNome, sCitta, sTelefono, sUserName, "
                    "sPassword, bLettura, bScrittura, bStampa, bDocumenti, bPreferenze, "
                    "bGestioneUtenti, bAmministratore, sNazione) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?, 0, '380')"),
                values);
    }

    registerShellWindows();
    const auto window = showMainWindowForAdministrator(QSize(1100, 760));
    fnOpenForm(QStringLiteral("frmGestioneUtenti"));
    QApplication::processEvents();
    auto* form = qobject_cast<frmGestioneUtenti*>(fnFindForm(QStringLiteral("frmGestioneUtenti")));
    if (!form) return 1;
    form->cmbOrdinamento->setCurrentIndex(1); // by surname
    // activated is not emitted when the index is set by code, so it is sent by hand.
    emit form->cmbOrdinamento->activated(1);
    form->cmbScheda->setCurrentIndex(1); // the list
    QApplication::processEvents();
    bool ok = window->grab().save(QString::fromLocal8Bit(argv[2]));

    form->cmbScheda->setCurrentIndex(0); // the card

    // Key 2 is Rossi, the first of the rows added above, with the rights "111100".
    form->fnCallFindRecord(2);
    form->action(RecordButton::Modifica)->trigger();
    QApplication::processEvents();
    ok = window->grab().save(QString::fromLocal8Bit(argv[1])) && ok;

    // Declared after the window it is given, the dialog is destroyed before it when main returns.
    frmPreferenzeGenerali preferences(window.get());
    preferences.fnInit();
    preferences.show();
    QApplication::processEvents();
    ok = preferences.grab().save(QString::fromLocal8Bit(argv[3])) && ok;
    if (!ok) std::fprintf(stderr, "t4usersshot: cannot write the pictures\n");
    return ok ? 0 : 1;
}
