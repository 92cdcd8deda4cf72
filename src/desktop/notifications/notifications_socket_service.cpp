#include "notifications_socket_service.h"

#include "core/logging/app_logger.h"
#include "core/network/api_path.h"
#include "core/network/authorized_socket.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QPointer>
#include <QWebSocket>

#include <cmath>
#include <stdexcept>

namespace vesk {

namespace {

const QString kPath = QStringLiteral("/ws/notifications/");

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The count a message carries: none when missing or null; throws for a value of another kind.
std::optional<int> unreadCountOf(const QJsonObject &message)
{
    const QJsonValue value = message.value(QLatin1String("unread_count"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        throw std::invalid_argument("unread_count is not a number");
    return int(std::trunc(value.toDouble()));
}

} // namespace

NotificationsSocketService::NotificationsSocketService(NotificationsSocketSettings settings,
                                                       QObject *parent)
    : QObject(parent), settings_(std::move(settings))
{
    if (!settings_.clock)
        settings_.clock = NotificationsClock::system();
}

NotificationsSocketService::~NotificationsSocketService()
{
    dispose();
}

std::optional<QUrl> NotificationsSocketService::socketAddress(const QString &backendAddress,
                                                              const std::optional<QString> &token)
{
    const QUrl backend(backendAddress.trimmed());
    const bool secure = backend.scheme() == QLatin1String("https");
    if (!backend.isValid() || backend.host().isEmpty())
        return std::nullopt;
    if (!secure && !isLoopbackHost(backend.host()))
        return std::nullopt;
    QUrl address;
    address.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    address.setHost(backend.host());
    address.setPort(backend.port());
    address.setPath(kPath);
    if (token && !token->isEmpty())
        address.setQuery(QStringLiteral("token=") + ApiPath::queryComponent(*token),
                         QUrl::StrictMode);
    return address;
}

bool NotificationsSocketService::isConnected() const
{
    return channel_ && channel_->state() == AuthorizedSocketChannel::State::Ready &&
           channel_->socket()->state() == QAbstractSocket::ConnectedState;
}

void NotificationsSocketService::setState(NotificationsSnapshot state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

QCoro::Task<> NotificationsSocketService::connectUser(std::optional<QString> userId)
{
    if (disposed_)
        co_return;
    const int generation = ++generation_;
    disconnectSocket();
    if (userId != currentUser_) {
        currentUser_ = userId;
        knownIds_.clear();
        knownOrder_.clear();
        setState({});
    }
    if (!userId)
        co_return;
    QPointer<NotificationsSocketService> self(this);

    if (settings_.notificationsEnabled && settings_.notificationsEnabled() &&
        settings_.ensureNotificationsReady) {
        try {
            const bool ready = co_await settings_.ensureNotificationsReady();
            Q_UNUSED(ready);
        } catch (...) {
        }
        if (!self || isStale(generation))
            co_return;
    }

    std::optional<QString> token;
    if (settings_.accessToken) {
        try {
            auto stored = co_await settings_.accessToken();
            token = stored;
        } catch (...) {
            // Without a readable token the server decides, as without a session.
        }
    }
    if (!self || isStale(generation))
        co_return;

    const QString backend = settings_.backendAddress ? settings_.backendAddress() : QString();
    const std::optional<QUrl> address = socketAddress(backend, token);
    if (!address) {
        // Retrying cannot make the address acceptable, so nothing is scheduled.
        log(QStringLiteral("Connection refused: a plain ws address is allowed only to this "
                           "machine"));
        co_return;
    }

    channel_ = connectAuthorizedSocket(*address, token, kHandshakeTimeout);
    QPointer<AuthorizedSocketChannel> channel(channel_.get());
    // Listening from the start: the server's first frame can come with the handshake's answer.
    QWebSocket *socket = channel_->socket();
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, generation](const QString &text) {
                if (isStale(generation))
                    return;
                const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
                if (document.isObject())
                    handleSocketMessage(document.object());
            });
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
    if (isStale(generation) || !channel || channel.data() != channel_.get()) {
        // A newer attempt owns the service now; the socket this one reached is closed.
        if (channel && channel.data() == channel_.get())
            disconnectSocket();
        co_return;
    }
    deadline_.reset();
    if (failed) {
        log(timedOut ? QStringLiteral("Connection error: handshake timed out")
                     : QStringLiteral("Connection error: ") +
                           QString::fromLatin1(
                               QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(
                                   channel->socket()->error())));
        disconnectSocket();
        scheduleReconnect(generation);
        co_return;
    }

    connect(socket, &QWebSocket::disconnected, this, [this, generation] { onClosed(generation); });
    ping_ = settings_.clock->startPeriodic(kPingInterval, [this] {
        if (isConnected())
            channel_->socket()->sendTextMessage(QStringLiteral("{\"type\":\"ping\"}"));
    });
    log(QStringLiteral("Connected"));
    // A server that closes right after the upgrade can do so before the signals above were
    // connected.
    if (socket->state() != QAbstractSocket::ConnectedState)
        onClosed(generation);
}

void NotificationsSocketService::onClosed(int generation)
{
    ping_.reset();
    if (isStale(generation) || !channel_)
        return;
    const int code = int(channel_->socket()->closeCode());
    log(QStringLiteral("Closed (code %1)").arg(code));
    disconnectSocket();
    if (code == kUnauthorizedCloseCode)
        return;
    scheduleReconnect(generation);
}

void NotificationsSocketService::scheduleReconnect(int generation)
{
    if (isStale(generation))
        return;
    reconnect_ = settings_.clock->startOneShot(kReconnectDelay, [this, generation] {
        // The handle goes on the next turn: this callback runs inside it.
        if (QObject *fired = reconnect_.release())
            fired->deleteLater();
        if (!isStale(generation))
            connectUser(currentUser_);
    });
}

void NotificationsSocketService::disconnectSocket()
{
    if (reconnect_)
        reconnect_.release()->deleteLater();
    ping_.reset();
    deadline_.reset();
    if (!channel_)
        return;
    // The channel may be the sender of the signal that got here: it goes on the next turn.
    AuthorizedSocketChannel *channel = channel_.release();
    QWebSocket *socket = channel->socket();
    disconnect(socket, nullptr, this, nullptr);
    if (channel->state() == AuthorizedSocketChannel::State::Connecting)
        channel->abandon(QStringLiteral("closed"));
    else if (socket->state() == QAbstractSocket::ConnectedState)
        socket->close();
    else
        socket->abort();
    channel->deleteLater();
}

void NotificationsSocketService::dispose()
{
    if (disposed_)
        return;
    ++generation_;
    disconnectSocket();
    disposed_ = true;
}

void NotificationsSocketService::handleSocketMessage(const QJsonObject &message)
{
    try {
        applyMessage(message);
    } catch (const std::exception &) {
        // A malformed frame is dropped whole.
    }
}

void NotificationsSocketService::applyMessage(const QJsonObject &message)
{
    const int count = unreadCountOf(message).value_or(state_.unreadCount);
    const QString type = message.value(QLatin1String("type")).toString();
    if (type == QLatin1String("notification.snapshot")) {
        const QJsonValue list = message.value(QLatin1String("notifications"));
        if (!list.isUndefined() && !list.isNull() && !list.isArray())
            throw std::invalid_argument("notifications is not a list");
        QList<AppNotificationItem> items;
        for (const QJsonValue &element : list.toArray())
            items.append(AppNotificationItem::fromJson(element));
        for (const AppNotificationItem &item : std::as_const(items)) {
            if (!knownIds_.contains(item.id)) {
                knownIds_.insert(item.id);
                knownOrder_.push_back(item.id);
            }
        }
        setState({items, count});
        return;
    }
    if (type == QLatin1String("notification.new")) {
        const QJsonValue value = message.value(QLatin1String("notification"));
        if (!value.isObject())
            return;
        const AppNotificationItem item = AppNotificationItem::fromJson(value);
        if (item.id.isEmpty() || knownIds_.contains(item.id))
            return;
        knownIds_.insert(item.id);
        knownOrder_.push_back(item.id);
        while (knownOrder_.size() > size_t(kRememberedIds)) {
            knownIds_.remove(knownOrder_.front());
            knownOrder_.pop_front();
        }
        QList<AppNotificationItem> items{item};
        for (const AppNotificationItem &kept : std::as_const(state_.items)) {
            if (items.size() >= kMaxItems)
                break;
            if (kept.id != item.id)
                items.append(kept);
        }
        setState({items, count});
        if (!item.readAt && settings_.showNotification)
            settings_.showNotification(item.id, item.title, item.body, item.toastPayload());
        return;
    }
    if (type == QLatin1String("notification.counts"))
        setState({state_.items, count});
}

void NotificationsSocketService::log(const QString &line) const
{
    if (settings_.logger)
        settings_.logger->debug(QStringLiteral("[NotificationsSocket] ") + line);
}

} // namespace vesk
