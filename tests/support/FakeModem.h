// A pseudo-terminal pair standing in for the modem: the program writes to the slave side, the test
// reads the master side.
#pragma once

#include <QByteArray>
#include <QString>

class FakeModem
{
public:
    FakeModem();
    ~FakeModem();
    FakeModem(const FakeModem&) = delete;
    FakeModem& operator=(const FakeModem&) = delete;

    // The slave side's device name, for config().sSerialPort; empty when no terminal could be opened.
    QString port() const { return m_name; }
    // What the program wrote, up to a carriage return or a second of silence.
    QByteArray readAll();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_name;
};
