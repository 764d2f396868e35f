// What the navigation pane asks of the article window: make a record current by its key.
#pragma once

#include <QtGlobal>

class RecordFinder
{
public:
    virtual ~RecordFinder() = default;
    virtual void fnCallFindRecord(qint64 lID) = 0;
};
