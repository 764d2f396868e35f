// What the row dialog calls on the window that opened it to enter document rows: a new row is handed
// over with fnAddRiga (the dialog stays open for the next one), a changed row with fnEditRiga (the
// dialog then closes). The row's element 0 is the host's own item key, handed back unchanged.
#pragma once

#include "DocRow.h"

class RowDialogHost
{
public:
    virtual ~RowDialogHost() = default;
    virtual void fnAddRiga(const DocRow& vRiga) = 0;
    virtual void fnEditRiga(const DocRow& vRiga) = 0;
};
