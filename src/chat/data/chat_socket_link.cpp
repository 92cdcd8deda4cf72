#include "chat_socket_link.h"

#include "chat_socket_address.h"
#include "core/logging/app_logger.h"
#include "core/network/authorized_socket.h"

#include <QMetaEnum>
#include <QPointer>
#include <QWebSocket>

#include <algorithm>

namespace vesk {

namespace {

// The kind of a socket failure, by its enum name: Qt's error strings can echo the address,
// which carries the token.
QString failureKind(QAbstractSocket::SocketError error)
{
    const char *name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error);
    return name ? QString::fromLatin1(name) : QStringLiteral("socket error %1").arg(int(error));
}

} // namespace

ChatSocketLink::ChatSocketLink(ChatSocketSettings settings, QString path, QString tag,
                               std::optional<std::chrono::milliseconds> pingInterval,
                               QObject *parent)
    : QObject(parent), settings_(std::move(settings)), path_(std::move(path)), tag_(std::move(tag)),
      pingInterval_(pingInterval)
{
    if (!settings_.clock)
        settings_.clock = ChatClock::system();
}

ChatSocketLink::~ChatSocketLink()
{
    dispose();
}

std::chrono::seconds ChatSocketLink::reconnectDelay(int attempt)
{
    return std::chrono::seconds(std::clamp(2 * attempt, 2, 30));
}

bool ChatSocketLink::isConnected() const
{
    return open_ && channel_ && channel_->socket()->state() == QAbstractSocket::ConnectedState;
}

QCoro::Task<> ChatSocketLink::open()
{
    if (disposed_ || isConnected() || connecting_)
        co_return;
    connecting_ = true;
    QPointer<ChatSocketLink> self(this);
    const quint64 generation = generation_;

    std::optional<QString> token;
    if (settings_.accessToken) {
        try {
            auto stored = co_await settings_.accessToken();
            token = stored;
        } catch (...) {
            // Without a readable token the server decides, as without a session.
        }
    }
    if (!self)
        co_return;
    // Closed while the token was read: that token may be the signed-out user's.
    if (generation != generation_)
        co_return;
    const bool hasToken = token && !token->isEmpty();
    log(QStringLiteral("Connecting (hasToken: %1) ...")
            .arg(hasToken ? QStringLiteral("true") : QStringLiteral("false")));
    if (disposed_) {
        connecting_ = false;
        co_return;
    }

    const QString backend = settings_.backendAddress ? settings_.backendAddress() : QString();
    const std::optional<QUrl> address = ChatSocketAddress::build(backend, path_, token);
    if (!address) {
        // Retrying cannot make the address acceptable, so nothing is scheduled.
        connecting_ = false;
        log(QStringLiteral("Connection refused: a plain ws address is allowed only to this "
                           "machine"));
        Q_EMIT connectionChanged(false);
        co_return;
    }

    channel_ = connectAuthorizedSocket(*address, token, kHandshakeTimeout);
    QPointer<AuthorizedSocketChannel> channel(channel_.get());
    bool timedOut = false;
    deadline_ = settings_.clock->startOneShot(kHandshakeTimeout, [channel, &timedOut] {
        if (!channel)
            return;
        timedOut = true;
        channel->abandon(QStringLiteral("the handshake did not finish in time"));
    });
    bool failed = false;
    try {
        co_await channel->ready();
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self)
        co_return;
    if (generation != generation_)
        co_return;
    deadline_.reset();
    if (disposed_ || !channel || channel.data() != channel_.get()) {
        connecting_ = false;
        if (channel && channel.data() == channel_.get())
            releaseChannel();
        co_return;
    }
    if (failed) {
        const QString kind = timedOut ? QStringLiteral("handshake timed out")
                                      : failureKind(channel->socket()->error());
        connecting_ = false;
        log(QStringLiteral("Connection error: ") + kind);
        releaseChannel();
        Q_EMIT connectionChanged(false);
        scheduleReconnect();
        co_return;
    }

    open_ = true;
    QWebSocket *socket = channel_->socket();
    connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        if (!disposed_)
            Q_EMIT textReceived(text);
    });
    connect(socket, &QWebSocket::disconnected, this,
            [this] { onDropped(QStringLiteral("socket closed")); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError error) {
                onDropped(QStringLiteral("socket error: ") + failureKind(error));
            });
    if (pingInterval_)
        ping_ = settings_.clock->startPeriodic(*pingInterval_, [this] {
            if (isConnected())
                channel_->socket()->ping();
        });
    attempts_ = 0;
    connecting_ = false;
    log(QStringLiteral("Connected"));
    Q_EMIT connectionChanged(true);
    // A server that closes right after the upgrade can do so before the signals above were
    // connected.
    if (self && !disposed_ && open_ && socket->state() != QAbstractSocket::ConnectedState)
        onDropped(QStringLiteral("socket closed"));
}

bool ChatSocketLink::sendText(const QString &text)
{
    if (disposed_ || !isConnected())
        return false;
    return channel_->socket()->sendTextMessage(text) > 0 || text.isEmpty();
}

void ChatSocketLink::close()
{
    if (disposed_)
        return;
    ++generation_;
    reconnect_.reset();
    attempts_ = 0;
    connecting_ = false;
    const bool wasOpen = open_;
    if (channel_ && !open_)
        channel_->abandon(QStringLiteral("closed"));
    releaseChannel();
    if (wasOpen)
        Q_EMIT connectionChanged(false);
}

void ChatSocketLink::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    reconnect_.reset();
    // A connect under way ends now: its coroutine resumes, sees the flag and stops.
    if (channel_ && !open_)
        channel_->abandon(QStringLiteral("disposed"));
    releaseChannel();
}

void ChatSocketLink::onDropped(const QString &reason)
{
    if (!open_)
        return;
    log(reason);
    releaseChannel();
    if (disposed_)
        return;
    Q_EMIT connectionChanged(false);
    scheduleReconnect();
}

void ChatSocketLink::scheduleReconnect()
{
    if (disposed_ || reconnect_)
        return;
    ++attempts_;
    reconnect_ = settings_.clock->startOneShot(reconnectDelay(attempts_), [this] {
        reconnect_.reset();
        if (!disposed_)
            open();
    });
}

void ChatSocketLink::releaseChannel()
{
    ping_.reset();
    deadline_.reset();
    open_ = false;
    if (!channel_)
        return;
    // The channel may be the sender of the signal that got here: it goes on the next turn.
    AuthorizedSocketChannel *channel = channel_.release();
    QWebSocket *socket = channel->socket();
    disconnect(socket, nullptr, this, nullptr);
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->close();
    else
        socket->abort();
    channel->deleteLater();
}

void ChatSocketLink::log(const QString &line) const
{
    if (settings_.logger)
        settings_.logger->debug(QLatin1Char('[') + tag_ + QStringLiteral("] ") + line);
}

} // namespace vesk
