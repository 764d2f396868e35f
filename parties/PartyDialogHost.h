// What the quick-add party dialog calls back on the window that opened it (the document window).
#pragma once

#include <QString>
#include <QVariant>

class PartyDialogHost
{
public:
    virtual ~PartyDialogHost() = default;
    // After a save: selects in the host's party list the party whose sField is vVal (the new party's key;
    // 0 when no key was drawn).
    virtual void fnFindAnagrafica(const QString& sField, const QVariant& vVal) = 0;
};
