#pragma once

#include <QHostAddress>
#include <QTcpServer>

namespace vesk::test {

// A loopback port that nobody listens on: taken from the system, then given back.
inline quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace vesk::test
