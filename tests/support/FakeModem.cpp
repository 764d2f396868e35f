/*
 * Opens a raw pseudo-terminal pair and polls the master side for what was written to the slave.
 */
#include "FakeModem.h"

#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

FakeModem::FakeModem()
{
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) == 0) m_name = QString::fromLocal8Bit(name);
}

FakeModem::~FakeModem()
{
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
}

QByteArray FakeModem::readAll()
{
    QByteArray out;
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    char buf[256];
    // Each try reads up to 256 bytes or waits 20 ms, so 50 tries end the loop after about a
    // second.
    for (int tries = 0; tries < 50; ++tries) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, n);
            if (out.endsWith('\r')) break;
        } else {
            QTest::qWait(20);
        }
    }
    return out;
}
