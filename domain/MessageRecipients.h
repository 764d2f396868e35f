// The recipients of a stored message: the parties it goes to (tblDestinatari) and how each reads as a
// recipient. The e-mail window keeps its list through these; no SQL of its own.
#pragma once

#include "RecordAccess.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace MessageRecipients {

// A party as a recipient: surname, name, the address in angle brackets.
struct Party
{
    bool found = false;
    QString name;
    QString address;
    QString text() const { return name + QStringLiteral(" <") + address + QLatin1Char('>'); }
};

// The party of the register with this key, as the register holds it now; found false when it is gone or
// unreadable.
Party readParty(qint64 id);

// The parties of a message, in the order they were stored; empty on an error.
QList<qint64> partiesOf(qint64 message);

// Replaces the parties of a message, inside the caller's unit of work, with the smallest free keys.
DbError write(const QSqlDatabase& db, qint64 message, const QList<qint64>& parties, QString* errorText);

} // namespace MessageRecipients
