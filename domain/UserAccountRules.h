// The rules that keep the user accounts usable, checked on the archive: a login name belongs to one
// user whatever its case, an administrator keeps every right and stays, and at least one user can
// still read and manage the users. The users window runs them inside the unit of work of its save and
// delete, so that a second window or another user's stale edit can never lock everybody out.
#pragma once

#include <QString>
#include <optional>

class QSqlDatabase;

class UserAccountRules
{
public:
    // What a save would store: the row's key (0 for a new one), login name, six rights, the flag.
    struct Account
    {
        qint64 id = 0;
        QString userName;
        bool lettura = false;
        bool scrittura = false;
        bool stampa = false;
        bool documenti = false;
        bool preferenze = false;
        bool gestioneUtenti = false;
        bool amministratore = false;
    };

    // The key of a user other than ownId whose login name equals name, case folded as the login folds
    // it; 0 when none; nullopt when the archive could not be read.
    static std::optional<qint64> nameTakenBy(const QSqlDatabase& db, const QString& name, qint64 ownId);
    // Whether account may be stored: its name is nobody else's, an administrator keeps the flag and
    // every right, a user who is none does not become one, and somebody still reads and manages users.
    // False too when the archive could not be read.
    static bool saveAllowed(const QSqlDatabase& db, const Account& account);
    // Whether the user id may be deleted: no administrator, and somebody else reads and manages users.
    static bool deleteAllowed(const QSqlDatabase& db, qint64 id);

private:
    // The stored user's administrator flag; nullopt when unreadable; false for a key not stored.
    static std::optional<bool> storedAdministrator(const QSqlDatabase& db, qint64 id);
    // How many users other than id read and manage users; nullopt when unreadable.
    static std::optional<int> otherManagers(const QSqlDatabase& db, qint64 id);
};
