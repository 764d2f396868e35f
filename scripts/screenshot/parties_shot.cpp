// Draws the party register inside the main window: its list page, then the card of a party being edited
// with its tax code just worked out, into two PNG files.
// Usage: t4partiesshot <list.png> <card.png>; run off screen with TAVENDO4_HOME on a scratch folder.
#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "PartiesWindows.h"
#include "PartyCard.h"
#include "Schema.h"
#include "ShellWindows.h"
#include "ShotSupport.h"
#include "frmAnagrafiche.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>

// Builds a new archive, fills it with five parties, then drives the real form by code and grabs
// the main window twice. The preferences are loaded before config().sDatabase is read for the
// archive's path. Returns 2 for missing arguments, 1 when the archive, the form or a picture
// fails, and 0 otherwise.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: t4partiesshot <list.png> <card.png>\n");
        return 2;
    }
    fnLoadPreferences();
    fnLoadLanguage();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "t4partiesshot: %s\n", qPrintable(error));
        return 1;
    }
    const char* const parties[][9] = {
        {"Rossi", "Mario", "Via Nazionale 12", "Roma", "00184", "RM", "LAZ", "06 4881234", "M"},
        {"Bianchi", "Anna", "Corso Buenos Aires 5", "Milano", "20124", "MI", "LOM", "02 29512345", "F"},
        {"Ferramenta Verdi S.r.l.", "", "Via Roma 3", "Torino", "10121", "TO", "PIE", "011 5621234", ""},
        {"Trasporti Neri", "", "Via dell'Industria 40", "Bologna", "40138", "BO", "EMR", "051 6012345", ""},
        {"Gialli", "Luca", "Piazza Duomo 1", "Trento", "38122", "TN", "TAA", "0461 234567", "M"},
    };
    qint64 key = 0;
    for (const auto& p : parties) {
        // The key is raised before use, so the rows get 1 to 5 and Rossi is the party with key 1
        // that is opened for the card below.
        QVariantList values{++key};
        // Nine strings after the key make the ten bound values. An empty string is bound as NULL,
        // so the two firms get no first name and no sex.
        for (const char* v : p)
            values << (*v ? QVariant(QString::fromUtf8(v)) : QVariant());
        sqlExec(
            Archive::archive(),
            QStringLiteral("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sNome, sIndirizzo, sCitta, "
                           "sCap, sProvincia, sRegione, sTelefono, sSesso, sNazione, IDCategoria) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '380', 1)"),
            values);
    }

    registerShellWindows();
    registerPartiesWindows();
    const auto window = showMainWindowForAdministrator(QSize(1100, 760));
    fnOpenForm(QStringLiteral("frmAnagrafiche"));
    QApplication::processEvents();
    auto* form = qobject_cast<frmAnagrafiche*>(fnFindForm(QStringLiteral("frmAnagrafiche")));
    if (!form) return 1;
    form->cmbOrdinamento->setCurrentIndex(1); // by surname
    // Setting the index by code does not emit activated, which Qt keeps for a choice by the user,
    // so it is emitted by hand for whatever listens to it.
    emit form->cmbOrdinamento->activated(1);
    form->cmbScheda->setCurrentIndex(1); // the list
    QApplication::processEvents();
    bool ok = window->grab().save(QString::fromLocal8Bit(argv[1]));

    form->fnCallFindRecord(1);
    form->action(RecordButton::Modifica)->trigger();
    PartyCard& card = *form->card;
    // Birth date and place are filled in before the two actions are triggered, so that they are
    // there when the tax code is worked out.
    card.txtDataNascita->setText(QStringLiteral("01/01/1980"));
    card.txtLuogoNascita->setText(QStringLiteral("Roma"));
    card.actComuneNascita->trigger();
    card.actCodFisc->trigger();
    QApplication::processEvents();
    // The save stands before "&& ok", so the card is still written when the list could not be.
    ok = window->grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    if (!ok) std::fprintf(stderr, "t4partiesshot: cannot write the pictures\n");
    return ok ? 0 : 1;
}
