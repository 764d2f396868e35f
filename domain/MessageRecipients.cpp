/*
 * Reads and replaces the recipients stored for a message. partiesOf() gives the keys, readParty()
 * turns a key into name and address, and write() stores a new list in the order given.
 */
#include "MessageRecipients.h"

#include "Archive.h"

#include <QSqlError>
#include <QSqlQuery>

namespace MessageRecipients {

Party readParty(qint64 id)
{
    Party p;
    DbError err = DbError::None;
    QSqlQuery q =
        sqlExec(Archive::archive(),
                QStringLiteral("SELECT sCognomeRS, sNome, sEMail FROM tblAnagrafiche WHERE IDAnagrafica = ?"),
                {id}, &err);
    // A failed query and a missing party end alike, with found still false.
    if (err != DbError::None || !q.next()) return p;
    p.found = true;
    p.name = q.value(0).toString();
    if (const QString nome = q.value(1).toString(); !nome.isEmpty()) p.name += QLatin1Char(' ') + nome;
    p.address = q.value(2).toString().trimmed();
    return p;
}

QList<qint64> partiesOf(qint64 message)
{
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(
        Archive::archive(),
        QStringLiteral("SELECT IDAnagrafica FROM tblDestinatari WHERE IDEMail = ? ORDER BY IDDestinatario"),
        {message}, &err);
    QList<qint64> keys;
    // The error is tested first, so a query that failed is not stepped.
    while (err == DbError::None && q.next())
        keys << q.value(0).toLongLong();
    return keys;
}

// errorText must not be null. On an error the old rows may already be gone, so the caller has to
// roll back.
DbError write(const QSqlDatabase& db, qint64 message, const QList<qint64>& parties, QString* errorText)
{
    DbError err = DbError::None;
    QSqlQuery del =
        sqlExec(db, QStringLiteral("DELETE FROM tblDestinatari WHERE IDEMail = ?"), {message}, &err);
    if (err != DbError::None) {
        *errorText = del.lastError().text();
        return err;
    }
    for (qint64 party : parties) {
        // Asked anew for each party. With keys 1, 2 and 5 taken, three parties get 3, 4 and 6:
        // still rising, which keeps the order partiesOf() sorts by.
        const qint64 id =
            freeKey(db, QStringLiteral("tblDestinatari"), QStringLiteral("IDDestinatario"), &err);
        if (err != DbError::None) return err;
        QSqlQuery ins = sqlExec(
            db,
            QStringLiteral(
                "INSERT INTO tblDestinatari (IDDestinatario, IDEMail, IDAnagrafica) VALUES (?, ?, ?)"),
            {id, message, party}, &err);
        if (err != DbError::None) {
            *errorText = ins.lastError().text();
            return err;
        }
    }
    return DbError::None;
}

} // namespace MessageRecipients
