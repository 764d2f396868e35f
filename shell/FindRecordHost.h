// What the find-by-code dialog calls on the window that opened it.
#pragma once

#include <QtGlobal>

class FindRecordHost
{
public:
    virtual ~FindRecordHost() = default;
    // Makes the row with that key current.
    virtual void fnCallFindRecord(qint64 lID) = 0;
};
