/*
 * Checks a user name and password against tblUtenti and, on a match, writes the user's identity
 * and rights into a Session. fnLogin clears the session's user, runs the login dialog and reports
 * the session's login state.
 */
#include "Login.h"

#include "Archive.h"
#include "PasswordHash.h"
#include "Session.h"
#include "SqlLike.h"
#include "WindowManager.h"
#include "frmLogin.h"

#include <QSqlRecord>

LoginLookup fnLookupUser(const QString& sUserName, const QString& sPassword, Session& user)
{
    const QSqlDatabase db = Archive::archive();
    if (!db.isOpen()) return LoginLookup::Failed;
    DbError error = DbError::None;
    QSqlQuery q =
        sqlExec(db,
                QStringLiteral("SELECT IDUtente, sPassword, sCognomeRS, sNome, bLettura, "
                               "bScrittura, bStampa, bDocumenti, bPreferenze, bGestioneUtenti "
                               "FROM tblUtenti WHERE ") +
                    sqlTextEquals(QStringLiteral("sUserName")) + QStringLiteral(" ORDER BY IDUtente"),
                {sUserName}, &error);
    if (error != DbError::None) return LoginLookup::Failed;
    // Several users may share a name: the rows come by ascending IDUtente, and the first whose
    // password verifies is taken. Until then user is left untouched.
    while (q.next()) {
        const QSqlRecord row = q.record();
        if (!fnVerifyPassword(row.value(QStringLiteral("sPassword")).toString(), sPassword)) continue;

        // A NULL field converts to 0 and so denies the right; any other number, 1 or -1 alike,
        // grants it.
        const auto flag = [&row](const char* field) {
            return row.value(QLatin1String(field)).toLongLong() != 0;
        };
        user.bLoginOK = -1;
        user.lIDUtente = row.value(QStringLiteral("IDUtente")).toLongLong();
        user.sNominativo = row.value(QStringLiteral("sCognomeRS")).toString();
        const QString nome = row.value(QStringLiteral("sNome")).toString();
        if (!nome.isEmpty()) user.sNominativo += QLatin1Char(' ') + nome;
        user.bLettura = flag("bLettura");
        user.bScrittura = flag("bScrittura");
        user.bStampa = flag("bStampa");
        user.bDocumenti = flag("bDocumenti");
        user.bPreferenze = flag("bPreferenze");
        user.bGestioneUtenti = flag("bGestioneUtenti");
        return LoginLookup::Found;
    }
    // next() also returns false when reading fails, so the query's error separates a failure from
    // a wrong name or password.
    return q.lastError().isValid() ? LoginLookup::Failed : LoginLookup::NotFound;
}

int fnLogin()
{
    // The clearing comes before the dialog because the result is read from the session once the
    // dialog has closed.
    session().clearUser();
    frmLogin dialog;
    fnOpenForm(&dialog, fmModal);
    return session().bLoginOK;
}
