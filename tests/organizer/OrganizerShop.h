// The set-up of the diary's and the reminders' tests: a program folder with a new archive, the shipped
// reports and help pages, three users (the administrator 1, Rossi Mario 2, Bianchi Anna 3), the
// scripted prompt and the clock fixed at 10 March 2025, 10.10. Items go in through plain SQL.
#pragma once

#include "Archive.h"
#include "Clock.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "ShopArchive.h"
#include "WindowManager.h"

#include <QtTest>

struct OrganizerShop : ShopArchive
{
    static inline const QDate kToday{2025, 3, 10};

    Clock::Fixed clock{kToday, QTime(10, 10)};

    // loggedUser 0: nobody is logged in.
    explicit OrganizerShop(qint64 loggedUser = 2)
    {
        run("INSERT INTO tblUtenti (IDUtente, sCognomeRS, sNome) VALUES (2, 'Rossi', 'Mario'), "
            "(3, 'Bianchi', 'Anna')");
        logIn(loggedUser);
    }
    ~OrganizerShop()
    {
        fnCloseAllForms();
        session().clearUser();
    }

    static void logIn(qint64 user)
    {
        session().clearUser();
        session().lIDUtente = user;
        session().bLettura = session().bScrittura = session().bStampa = true;
    }

    // One item: key, user, day, time, warning date (empty: none), description; type 1, not done.
    static void item(qint64 id, qint64 user, const QString& day, const QString& time, const QString& warning,
                     const QString& description, int done = 0, qint64 type = 1)
    {
        run("INSERT INTO tblScadenze (IDScadenza, IDTipoScadenza, IDUtente, dtData, sOra, dtDataAvviso, "
            "iPreavvisoGG, sDescrizione, sNote, bFatto) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
            {id, type, user, day, time, warning.isEmpty() ? QVariant() : QVariant(warning), description,
             QStringLiteral("note di ") + description, done});
    }

    // A field of one item.
    static QVariant field(qint64 id, const char* name)
    {
        return scalar(
            QStringLiteral("SELECT %1 FROM tblScadenze WHERE IDScadenza = ?").arg(QLatin1String(name)), {id});
    }
};
