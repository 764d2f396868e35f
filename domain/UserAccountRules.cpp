/*
 * Answers whether an account may be saved or deleted from what the user table holds at that
 * moment. The helpers return nullopt for a failed read, and both decisions turn that into a
 * refusal. The answer holds only until the table changes, so the check and the write must share
 * one unit of work.
 */
#include "UserAccountRules.h"

#include "Archive.h"
#include "SqlLike.h"

std::optional<qint64> UserAccountRules::nameTakenBy(const QSqlDatabase& db, const QString& name, qint64 ownId)
{
    DbError err = DbError::None;
    const QVariant other = sqlScalar(db,
                                     QStringLiteral("SELECT IDUtente FROM tblUtenti WHERE ") +
                                         sqlTextEquals(QStringLiteral("sUserName")) +
                                         QStringLiteral(" AND IDUtente <> ? ORDER BY IDUtente LIMIT 1"),
                                     {name, ownId}, &err);
    if (err != DbError::None) return std::nullopt;
    return other.isValid() && !other.isNull() ? other.toLongLong() : 0;
}

std::optional<bool> UserAccountRules::storedAdministrator(const QSqlDatabase& db, qint64 id)
{
    DbError err = DbError::None;
    const QVariant flag =
        sqlScalar(db, QStringLiteral("SELECT bAmministratore FROM tblUtenti WHERE IDUtente = ?"), {id}, &err);
    if (err != DbError::None) return std::nullopt;
    // A key without a row reads as false, so saveAllowed() refuses a new account that carries the
    // administrator flag.
    return flag.isValid() && !flag.isNull() && flag.toLongLong() != 0;
}

std::optional<int> UserAccountRules::otherManagers(const QSqlDatabase& db, qint64 id)
{
    DbError err = DbError::None;
    const QVariant n =
        sqlScalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM tblUtenti WHERE IDUtente <> ? AND "
                                 "COALESCE(bLettura, 0) <> 0 AND COALESCE(bGestioneUtenti, 0) <> 0"),
                  {id}, &err);
    // COUNT gives a value even when no user matches, so a missing value is treated as a failed
    // read and not as 0.
    if (err != DbError::None || !n.isValid()) return std::nullopt;
    return n.toInt();
}

bool UserAccountRules::saveAllowed(const QSqlDatabase& db, const Account& a)
{
    const std::optional<qint64> taken = nameTakenBy(db, a.userName, a.id);
    if (!taken || *taken != 0) return false;
    const std::optional<bool> admin = storedAdministrator(db, a.id);
    if (!admin || *admin != a.amministratore) return false;
    if (*admin && !(a.lettura && a.scrittura && a.stampa && a.documenti && a.preferenze && a.gestioneUtenti))
        return false;
    const std::optional<int> others = otherManagers(db, a.id);
    // The account counts with the rights it would have after the save: when no other user manages
    // users, it passes only if it keeps both lettura and gestioneUtenti.
    return others && *others + (a.lettura && a.gestioneUtenti ? 1 : 0) > 0;
}

bool UserAccountRules::deleteAllowed(const QSqlDatabase& db, qint64 id)
{
    const std::optional<bool> admin = storedAdministrator(db, id);
    if (!admin || *admin) return false;
    const std::optional<int> others = otherManagers(db, id);
    return others && *others > 0;
}
