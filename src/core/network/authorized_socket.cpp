/*
 * Opens a WebSocket and turns its signals into a single outcome that coroutines can await. The
 * constructor starts the timer and the socket; the first of connected, error, disconnected or
 * time-out moves the state out of Connecting, and later ones leave it alone. That outcome queues a
 * wake, which resumes each coroutine suspended in the readiness call.
 */
#include "core/network/authorized_socket.h"

#include "core/logging/log_redaction.h"

#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>

#include <stdexcept>
#include <utility>

namespace vesk {

AuthorizedSocketChannel::AuthorizedSocketChannel(const QUrl &address,
                                                 const std::optional<QString> &accessToken,
                                                 std::chrono::milliseconds connectTimeout,
                                                 QObject *parent)
    : QObject(parent), socket_(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this)),
      timer_(new QTimer(this))
{
    // Qt takes messages of up to 2 GiB by default: a server's frame larger than any event is
    // refused (the socket closes with 1009 and its link connects again) instead of held whole.
    socket_->setMaxAllowedIncomingMessageSize(kMaxIncomingMessageBytes);
    socket_->setMaxAllowedIncomingFrameSize(kMaxIncomingMessageBytes);
    QNetworkRequest request(address);
    if (accessToken && !accessToken->isEmpty())
        request.setRawHeader("Authorization", "Bearer " + accessToken->toUtf8());

    connect(socket_, &QWebSocket::connected, this, [this] {
        timer_->stop();
        if (state_ != State::Connecting)
            return;
        state_ = State::Ready;
        settle();
    });
    connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError) {
                fail(LogRedaction::maskText(socket_->errorString()));
            });
    // After Ready this changes nothing, since a failure counts only while connecting; a later drop
    // has to be watched on the socket itself.
    connect(socket_, &QWebSocket::disconnected, this,
            [this] { fail(QStringLiteral("the connection closed before it was ready")); });
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Recorded before the abort, so that a disconnect signalled by it cannot replace this
        // text.
        fail(QStringLiteral("the connection was not established in time"));
        socket_->abort();
    });
    timer_->start(connectTimeout);
    socket_->open(request);
}

AuthorizedSocketChannel::~AuthorizedSocketChannel()
{
    // Direct, not queued: a call queued on this object is dropped once it is destroyed.
    wake(true);
}

void AuthorizedSocketChannel::Waiter::await_suspend(std::coroutine_handle<> awaiting)
{
    handle = awaiting;
    // The waiter lives in the suspended coroutine's frame, so this pointer holds only until it is
    // resumed.
    channel->waiting_.push_back(this);
}

void AuthorizedSocketChannel::settle()
{
    // The waiter resumes on the next turn, never inside the socket's signal that settled it.
    QMetaObject::invokeMethod(
        this, [this] { wake(false); }, Qt::QueuedConnection);
}

void AuthorizedSocketChannel::wake(bool destroyed)
{
    // The list is emptied first so that no waiter is resumed twice. With three waiting, if the
    // first destroys the channel, the nested wake finds none, and the other two see a null pointer
    // here.
    std::vector<Waiter *> waiting = std::exchange(waiting_, {});
    QPointer<AuthorizedSocketChannel> self(this);
    for (Waiter *waiter : waiting) {
        // A waiter resumed before may have destroyed the channel; the rest learn it so.
        waiter->destroyed = destroyed || !self;
        waiter->handle.resume();
    }
}

void AuthorizedSocketChannel::fail(const QString &text)
{
    timer_->stop();
    if (state_ != State::Connecting)
        return;
    state_ = State::Failed;
    failure_ = text;
    settle();
}

void AuthorizedSocketChannel::abandon(const QString &text)
{
    // A connection already Ready stays open.
    if (state_ != State::Connecting)
        return;
    fail(text);
    socket_->abort();
}

QCoro::Task<> AuthorizedSocketChannel::ready()
{
    if (state_ == State::Connecting) {
        Waiter outcome{this, {}};
        const bool alive = co_await outcome;
        // Thrown before any member is read, as the channel may be gone.
        if (!alive)
            throw std::runtime_error("socket channel was destroyed");
    }
    if (state_ != State::Ready)
        throw std::runtime_error(failure_.toStdString());
}

std::unique_ptr<AuthorizedSocketChannel>
connectAuthorizedSocket(const QUrl &address, const std::optional<QString> &accessToken,
                        std::chrono::milliseconds connectTimeout)
{
    return std::make_unique<AuthorizedSocketChannel>(address, accessToken, connectTimeout);
}

} // namespace vesk
