#include "core/network/socket_link.h"

#include "core/logging/app_logger.h"
#include "core/network/authorized_socket.h"

#include <QMetaEnum>
#include <QPointer>
#include <QWebSocket>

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

SocketLink::SocketLink(SocketLinkSettings settings, QObject *parent)
    : QObject(parent), settings_(std::move(settings))
{}

SocketLink::~SocketLink()
{
    dispose();
}

bool SocketLink::isConnected() const
{
    return open_ && channel_ && channel_->socket()->state() == QAbstractSocket::ConnectedState;
}

QCoro::Task<> SocketLink::open()
{
    if (disposed_ || isConnected() || connecting_)
        co_return;
    // Connecting now: a reconnect that was waiting has nothing left to do.
    reconnect_.reset();
    connecting_ = true;
    QPointer<SocketLink> self(this);
    const quint64 generation = generation_;

    if (settings_.prepare) {
        try {
            co_await settings_.prepare();
        } catch (...) {
            // What it prepares is the owner's; the socket does not depend on it.
        }
        if (!self || generation != generation_)
            co_return;
    }

    std::optional<QString> token;
    bool unreadable = false;
    if (settings_.accessToken) {
        try {
            auto stored = co_await settings_.accessToken();
            token = stored;
        } catch (...) {
            unreadable = true;
        }
    }
    if (!self)
        co_return;
    // Closed while the token was read: that token may be the signed-out user's.
    if (generation != generation_)
        co_return;
    if (disposed_) {
        connecting_ = false;
        co_return;
    }
    if (unreadable && settings_.retriesUnreadableToken) {
        connecting_ = false;
        Q_EMIT connectionChanged(false);
        if (self)
            scheduleReconnect();
        co_return;
    }
    // Without a readable token (and not waiting for one) the server decides, as without a
    // session.
    const bool hasToken = token && !token->isEmpty();
    if (settings_.logsConnecting)
        log(QStringLiteral("Connecting (hasToken: %1) ...")
                .arg(hasToken ? QStringLiteral("true") : QStringLiteral("false")));

    const std::optional<QUrl> address =
        settings_.address ? settings_.address(token) : std::optional<QUrl>();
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
    // Listening from the start: the server's first frame can come with the handshake's answer.
    connect(channel_->socket(), &QWebSocket::textMessageReceived, this,
            [this, generation](const QString &text) {
                if (!disposed_ && generation == generation_)
                    Q_EMIT textReceived(text);
            });
    // Shared with the deadline's callback, which may outlive this attempt.
    const auto timedOut = std::make_shared<bool>(false);
    deadline_ = settings_.timers.oneShot(kHandshakeTimeout, [channel, timedOut] {
        if (!channel)
            return;
        *timedOut = true;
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
        const QString kind = *timedOut ? QStringLiteral("handshake timed out")
                                       : failureKind(channel->socket()->error());
        connecting_ = false;
        log(QStringLiteral("Connection error: ") + kind);
        releaseChannel();
        Q_EMIT connectionChanged(false);
        if (self)
            scheduleReconnect();
        co_return;
    }

    open_ = true;
    QWebSocket *socket = channel_->socket();
    connect(socket, &QWebSocket::disconnected, this, [this] { onDropped(QString()); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError error) { onDropped(failureKind(error)); });
    if (settings_.pingInterval)
        ping_ = settings_.timers.periodic(*settings_.pingInterval, [this] { ping(); });
    const bool afterFailures = failures_ > 0;
    failures_ = 0;
    connecting_ = false;
    log(QStringLiteral("Connected"));
    Q_EMIT connectionChanged(true);
    if (self && !disposed_ && afterFailures)
        Q_EMIT reconnected();
    // A server that closes right after the upgrade can do so before the signals above were
    // connected.
    if (self && !disposed_ && open_ && channel_ &&
        channel_->socket()->state() != QAbstractSocket::ConnectedState)
        onDropped(QString());
}

bool SocketLink::sendText(const QString &text)
{
    if (disposed_ || !isConnected())
        return false;
    return channel_->socket()->sendTextMessage(text) > 0 || text.isEmpty();
}

void SocketLink::close()
{
    if (disposed_)
        return;
    ++generation_;
    reconnect_.reset();
    failures_ = 0;
    connecting_ = false;
    const bool wasOpen = open_;
    if (channel_ && !open_)
        channel_->abandon(QStringLiteral("closed"));
    releaseChannel();
    if (wasOpen)
        Q_EMIT connectionChanged(false);
}

void SocketLink::dispose()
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

void SocketLink::ping()
{
    if (!isConnected())
        return;
    if (!settings_.pingText.isEmpty()) {
        // The answer to a text ping is the server's own business.
        channel_->socket()->sendTextMessage(settings_.pingText);
        return;
    }
    channel_->socket()->ping();
}

void SocketLink::onDropped(const QString &errorKind)
{
    if (!open_ || !channel_)
        return;
    const int code = int(channel_->socket()->closeCode());
    log(settings_.dropLine    ? settings_.dropLine(code, errorKind)
        : errorKind.isEmpty() ? QStringLiteral("socket closed")
                              : QStringLiteral("socket error: ") + errorKind);
    releaseChannel();
    if (disposed_)
        return;
    QPointer<SocketLink> self(this);
    Q_EMIT connectionChanged(false);
    if (!self || disposed_)
        return;
    // Only a close frame of the server sets such a code, even when the socket's error came
    // before its "disconnected".
    if (settings_.refusalCodes.contains(code)) {
        Q_EMIT refused(code);
        return;
    }
    scheduleReconnect();
}

void SocketLink::scheduleReconnect()
{
    if (disposed_ || reconnect_ || !settings_.reconnectDelay)
        return;
    ++failures_;
    reconnect_ = settings_.timers.oneShot(settings_.reconnectDelay(failures_), [this] {
        // The handle goes on the next turn: this callback runs inside it.
        if (QObject *fired = reconnect_.release())
            fired->deleteLater();
        if (!disposed_)
            open();
    });
}

void SocketLink::releaseChannel()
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
    // Ours until the next turn deletes it; a link that goes first (a screen closed as the event
    // loop stops, which never gets that turn) takes it along.
    channel->setParent(this);
    channel->deleteLater();
}

void SocketLink::log(const QString &line) const
{
    if (settings_.logger)
        settings_.logger->debug(settings_.logPrefix + line);
}

} // namespace vesk
