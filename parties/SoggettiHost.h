// What the recipient picker asks of the window that opens it: the parties it holds now, which the
// picker shows checked, and the chosen set, which replaces them as a whole.
#pragma once

#include <QList>

class SoggettiHost
{
public:
    virtual ~SoggettiHost() = default;
    // The keys of the parties the window holds now.
    virtual QList<qint64> soggetti() const = 0;
    // Replaces the window's parties with these, all or none: 0 when done, else an own error number
    // (10113, a party the window holds already) and the window keeps the parties it had.
    virtual int setSoggetti(const QList<qint64>& keys) = 0;
};
