#include "notifications_socket_service.h"

#include "core/logging/app_logger.h"
#include "core/network/api_path.h"
#include "core/network/socket_link.h"
#include "core/records/json_fields.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vesk {

namespace {

const QString kPath = QStringLiteral("/ws/notifications/");

// Host names are not looked up: apart from "localhost", only a literal IP address can pass, since
// QHostAddress is null for any other name.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The count a message carries, truncated: none when missing or null; throws for a value of
// another kind and for one no count can be (beyond the range of a count), which a cast would
// turn into undefined behaviour.
std::optional<int> unreadCountOf(const QJsonObject &message)
{
    const QString key = QStringLiteral("unread_count");
    const QJsonValue value = message.value(key);
    // No count is not an error: the caller then keeps the one it has.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble())
        throw std::invalid_argument("unread_count is not a number");
    const std::optional<qint64> whole = JsonFields::wholeNumber(message, key);
    // The value may fit qint64 and still not int: 3000000000 is above 2147483647 and throws.
    if (!whole || *whole < std::numeric_limits<int>::min() ||
        *whole > std::numeric_limits<int>::max())
        throw std::invalid_argument("unread_count is out of range");
    return int(*whole);
}

// Asks for the notification service when the user wants notifications; it does not decide
// whether the socket connects.
QCoro::Task<> prepareNotifications(std::function<bool()> enabled,
                                   std::function<QCoro::Task<bool>()> ensureReady)
{
    // Both functions are taken by value, so the coroutine frame owns them while it is suspended.
    // An unset one ends the preparation quietly.
    if (!enabled || !enabled() || !ensureReady)
        co_return;
    const bool ready = co_await ensureReady();
    Q_UNUSED(ready);
}

} // namespace

NotificationsSocketService::NotificationsSocketService(NotificationsSocketSettings settings,
                                                       QObject *parent)
    : QObject(parent), settings_(std::move(settings))
{
    // A caller may have put null over the default clock; the link's timers are built from this
    // one.
    if (!settings_.clock)
        settings_.clock = AppClock::system();
    SocketLinkSettings link;
    // The lambda holds a copy of the function, not its result, so backendAddress is asked anew at
    // each call. Without one the address is empty and socketAddress() answers none.
    link.address = [backend = settings_.backendAddress](const std::optional<QString> &token) {
        return socketAddress(backend ? backend() : QString(), token);
    };
    link.accessToken = settings_.accessToken;
    link.prepare = [enabled = settings_.notificationsEnabled,
                    ensureReady = settings_.ensureNotificationsReady] {
        return prepareNotifications(enabled, ensureReady);
    };
    link.timers = SocketLinkTimers::of(settings_.clock);
    link.logger = settings_.logger;
    link.logPrefix = QStringLiteral("[NotificationsSocket] ");
    // The argument is ignored, so the wait stays at 5 s however often it is asked for.
    link.reconnectDelay = [](int) -> std::chrono::milliseconds { return kReconnectDelay; };
    link.pingInterval = kPingInterval;
    link.pingText = QStringLiteral("{\"type\":\"ping\"}");
    link.refusalCodes = {kUnauthorizedCloseCode};
    link.dropLine = [](int code, const QString &) {
        return QStringLiteral("Closed (code %1)").arg(code);
    };
    link_ = std::make_unique<SocketLink>(std::move(link));
    connect(link_.get(), &SocketLink::textReceived, this, [this](const QString &text) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        // Text that does not parse gives a null document, which is dropped here along with lists.
        if (document.isObject())
            handleSocketMessage(document.object());
    });
}

NotificationsSocketService::~NotificationsSocketService()
{
    // knownOrder_ and knownIds_ are destroyed before link_, so the link has to be silenced while
    // they still exist.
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
    // Only host and port are taken over, and the backend's own path is left behind: an https
    // backend on port 8443 with path /api gives wss, port 8443 and /ws/notifications/. A missing
    // port is -1, which setPort() takes as none.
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
    return link_->isConnected();
}

bool NotificationsSocketService::isReconnectScheduled() const
{
    return link_->isReconnectScheduled();
}

void NotificationsSocketService::setState(NotificationsSnapshot state)
{
    // An equal snapshot emits nothing, so a repeated count does not wake the listeners. Otherwise
    // the state is stored before the signal, and a listener that calls state() sees the new one.
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

QCoro::Task<> NotificationsSocketService::connectUser(std::optional<QString> userId)
{
    if (link_->isDisposed())
        co_return;
    // The link drops whatever attempt or socket the previous call left, and with it every late
    // frame of the old user's socket.
    disconnectSocket();
    // Connecting again for the same user keeps list and ids, so an item sent a second time is not
    // announced twice. For another user the ids go before setState() emits.
    if (userId != currentUser_) {
        currentUser_ = userId;
        knownIds_.clear();
        knownOrder_.clear();
        setState({});
    }
    if (!userId)
        co_return;
    co_await link_->open();
}

void NotificationsSocketService::disconnectSocket()
{
    link_->close();
}

void NotificationsSocketService::dispose()
{
    // The link emits nothing afterwards: no frame reaches the state again.
    link_->dispose();
}

void NotificationsSocketService::handleSocketMessage(const QJsonObject &message)
{
    // Dropping the frame whole relies on applyMessage() finishing all parsing that can throw
    // before its first change to the members.
    try {
        applyMessage(message);
    } catch (const std::exception &) {
        // A malformed frame is dropped whole.
    }
}

void NotificationsSocketService::remember(const QString &id)
{
    if (knownIds_.contains(id))
        return;
    knownIds_.insert(id);
    knownOrder_.push_back(id);
    while (knownOrder_.size() > size_t(kRememberedIds)) {
        knownIds_.remove(knownOrder_.front());
        knownOrder_.pop_front();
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
        // The list is the server's, of any length: the state keeps the first kMaxItems, as a
        // new notification does, and no more ids than kRememberedIds are read and remembered.
        // The list is newest first; its ids are remembered oldest first, so that the newest
        // are the last to be forgotten.
        const QJsonArray elements = list.toArray();
        const qsizetype read = std::min<qsizetype>(elements.size(), kRememberedIds);
        QList<AppNotificationItem> items;
        items.reserve(read);
        for (qsizetype i = 0; i < read; ++i)
            items.append(AppNotificationItem::fromJson(elements.at(i)));
        for (qsizetype i = read - 1; i >= 0; --i)
            remember(items.at(i).id);
        setState({items.mid(0, kMaxItems), count});
        return;
    }
    if (type == QLatin1String("notification.new")) {
        const QJsonValue value = message.value(QLatin1String("notification"));
        if (!value.isObject())
            return;
        const AppNotificationItem item = AppNotificationItem::fromJson(value);
        if (item.id.isEmpty() || knownIds_.contains(item.id))
            return;
        remember(item.id);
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

} // namespace vesk
