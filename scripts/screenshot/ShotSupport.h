// What the documentation pictures share: a user logged in with every right and the main window as
// the start-up leaves it, the navigation pane docked.
#pragma once

#include "Session.h"
#include "T4Window.h"
#include "WindowManager.h"
#include "mdiMain.h"

#include <QSize>
#include <memory>

inline std::unique_ptr<mdiMain> showMainWindowForAdministrator(QSize size)
{
    Session& user = session();
    user.bLoginOK = -1;
    user.sNominativo = QStringLiteral("Amministratore");
    user.bLettura = user.bScrittura = user.bStampa = user.bDocumenti = user.bPreferenze =
        user.bGestioneUtenti = true;

    auto window = std::make_unique<mdiMain>();
    window->resize(size);
    window->fnInit();
    window->show();
    window->fnDockPane(fnLoadForm(QString::fromLatin1(kNavigationPane)));
    return window;
}
