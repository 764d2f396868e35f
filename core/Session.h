// The logged user: identity and the six rights, copied at login and cleared before each login.
#pragma once

#include <QString>

struct Session
{
    int bLoginOK = 0; // -1 logged in
    qint64 lIDUtente = 0;
    QString sNominativo;
    bool bLettura = false;
    bool bScrittura = false;
    bool bStampa = false;
    bool bDocumenti = false;
    bool bPreferenze = false;
    bool bGestioneUtenti = false;
    bool bAutoLoginDone = false; // never reset within a run

    // Clears the user and the rights (not bAutoLoginDone).
    void clearUser()
    {
        const bool autoDone = bAutoLoginDone;
        *this = Session{};
        bAutoLoginDone = autoDone;
    }
};

Session& session();
