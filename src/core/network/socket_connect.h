#pragma once

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QString>

#include <chrono>

class QAbstractSocket;

namespace vesk {

// How a connection attempt ended; `error` says why when it did not connect.
struct SocketConnectResult
{
    bool connected = false;
    QString error;
};

// Connects the socket and waits until it is connected, it fails or the time-out passes,
// whichever comes first. QCoro's waitForConnected watches only `connected`, so a refused
// connection would sit out the whole time-out; every plain connect in the client goes
// through here instead. A socket that did not connect is aborted.
QCoro::Task<SocketConnectResult> connectSocket(QAbstractSocket &socket, QString host, quint16 port,
                                               std::chrono::milliseconds timeout);
QCoro::Task<SocketConnectResult> connectSocket(QAbstractSocket &socket, QHostAddress address,
                                               quint16 port, std::chrono::milliseconds timeout);

} // namespace vesk
