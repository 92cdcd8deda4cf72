#include "core/network/socket_connect.h"

#include <QAbstractSocket>
#include <QCoro/QCoroSignal>

namespace vesk {

namespace {

// One signal for both ways a connection attempt can end.
class ConnectOutcome : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void ended();
};

} // namespace

QCoro::Task<SocketConnectResult> connectSocket(QAbstractSocket &socket, QString host, quint16 port,
                                               std::chrono::milliseconds timeout)
{
    ConnectOutcome outcome;
    bool ended = false;
    const auto end = [&] {
        ended = true;
        Q_EMIT outcome.ended();
    };
    QObject::connect(&socket, &QAbstractSocket::connected, &outcome, end);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &outcome, end);
    // A literal address can fail inside connectToHost itself, before anything is awaited.
    socket.connectToHost(host, port);
    if (!ended && socket.state() != QAbstractSocket::ConnectedState)
        co_await qCoro(&outcome, &ConnectOutcome::ended, timeout);
    if (socket.state() == QAbstractSocket::ConnectedState)
        co_return SocketConnectResult{true, {}};
    const QString error = ended ? socket.errorString() : QStringLiteral("Connection timed out");
    socket.abort();
    co_return SocketConnectResult{false, error};
}

QCoro::Task<SocketConnectResult> connectSocket(QAbstractSocket &socket, QHostAddress address,
                                               quint16 port, std::chrono::milliseconds timeout)
{
    // A literal address needs no look-up.
    return connectSocket(socket, address.toString(), port, timeout);
}

} // namespace vesk

#include "socket_connect.moc"
