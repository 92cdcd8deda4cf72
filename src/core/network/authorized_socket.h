#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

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
    // The largest message a server may send; every event is far smaller.
    static constexpr quint64 kMaxIncomingMessageBytes = 16 * 1024 * 1024;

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

private:
    // A ready() waiting for the outcome. It is resumed on the turn after the channel settles,
    // or at once when the channel is destroyed first (its frame would otherwise wait forever
    // and hold everything it refers to).
    struct Waiter
    {
        AuthorizedSocketChannel *channel;
        std::coroutine_handle<> handle;
        bool destroyed = false;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiting);
        bool await_resume() const noexcept { return !destroyed; }
    };

    void settle();
    void fail(const QString &text);
    void wake(bool destroyed);

    QWebSocket *socket_;
    QTimer *timer_;
    State state_ = State::Connecting;
    QString failure_;
    std::vector<Waiter *> waiting_;
};

std::unique_ptr<AuthorizedSocketChannel> connectAuthorizedSocket(
    const QUrl &address, const std::optional<QString> &accessToken,
    std::chrono::milliseconds connectTimeout = AuthorizedSocketChannel::kConnectTimeout);

} // namespace vesk
