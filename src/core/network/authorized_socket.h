#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QWebSocket;
class QTimer;

namespace vesk {

// A WebSocket opened with the access token in its "Authorization" header. It is handed back
// at once; its readiness completes when the connection is up and fails when it is refused,
// breaks, or is not established within the time-out.
class AuthorizedSocketChannel : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Connecting,
        Ready,
        Failed
    };

    static constexpr std::chrono::seconds kConnectTimeout{20};

    AuthorizedSocketChannel(const QUrl &address, const std::optional<QString> &accessToken,
                            std::chrono::milliseconds connectTimeout = kConnectTimeout,
                            QObject *parent = nullptr);
    ~AuthorizedSocketChannel() override;

    QWebSocket *socket() const { return socket_; }
    State state() const { return state_; }
    // Free of addresses and tokens.
    QString failureText() const { return failure_; }

    // Completes when the connection is ready; throws std::runtime_error with failureText().
    QCoro::Task<> ready();
    // Gives up a connection that is still being established (a deadline of the caller's own
    // clock passed): it fails with the text and the socket is aborted.
    void abandon(const QString &text);

Q_SIGNALS:
    void settled();

private:
    void fail(const QString &text);

    QWebSocket *socket_;
    QTimer *timer_;
    State state_ = State::Connecting;
    QString failure_;
};

std::unique_ptr<AuthorizedSocketChannel> connectAuthorizedSocket(
    const QUrl &address, const std::optional<QString> &accessToken,
    std::chrono::milliseconds connectTimeout = AuthorizedSocketChannel::kConnectTimeout);

} // namespace vesk
