#pragma once

#include "core/app/app_clock.h"
#include "notification_records.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class SocketLink;

// What the notifications socket needs of the session and the process.
struct NotificationsSocketSettings
{
    std::function<QString()> backendAddress{};
    // Read at every connect, so that a refreshed token is used.
    std::function<QCoro::Task<std::optional<QString>>()> accessToken{};
    // The user's setting "notificationsEnabled".
    std::function<bool()> notificationsEnabled{};
    // The notification service's initialisation, run before connecting while the setting is on.
    std::function<QCoro::Task<bool>()> ensureNotificationsReady{};
    std::function<void(const QString &id, const QString &title, const QString &body,
                       const QString &payload)>
        showNotification{};
    std::shared_ptr<AppClock> clock = AppClock::system();
    std::shared_ptr<AppLogger> logger{};
};

// The signed-in user's live notifications: one socket to "/ws/notifications/" (the token in
// the query and the "Authorization" header), the recent notifications and the unread count as
// its state, and a desktop notification for every new unread one. It follows the user: a new
// user connects afresh (the list, count and remembered ids cleared first), none disconnects.
// A handshake that has not finished within 20 s is given up; every failure or close is
// followed by a new attempt after 5 s, except a close with code 4401, which ends the attempts
// until the user changes. A plain "ws" address to a host other than loopback is refused and
// not retried. The connection itself is a SocketLink; this service holds the messages. The
// log never carries the address (it holds the token) or a socket's own error text.
class NotificationsSocketService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kReconnectDelay{5};
    static constexpr std::chrono::seconds kPingInterval{30};
    static constexpr int kMaxItems = 50;
    static constexpr int kRememberedIds = 1000;
    static constexpr int kUnauthorizedCloseCode = 4401;

    explicit NotificationsSocketService(NotificationsSocketSettings settings,
                                        QObject *parent = nullptr);
    ~NotificationsSocketService() override;

    const NotificationsSnapshot &state() const { return state_; }
    bool isConnected() const;
    bool isReconnectScheduled() const;

    // Starts a new attempt for the user (none: signed out, no socket). Returns when the attempt
    // has connected or ended; never throws.
    QCoro::Task<> connectUser(std::optional<QString> userId);
    // Cancels the timers and closes the socket.
    void disconnectSocket();
    // Applies one server message; a malformed one changes nothing.
    void handleSocketMessage(const QJsonObject &message);
    // Ends everything for good.
    void dispose();

    // "wss" for an https backend, else "ws"; the backend's host and port; the socket's path;
    // "?token=" when there is a token. None for a plain "ws" address to another machine.
    static std::optional<QUrl> socketAddress(const QString &backendAddress,
                                             const std::optional<QString> &token);

Q_SIGNALS:
    void stateChanged();

private:
    void setState(NotificationsSnapshot state);
    void applyMessage(const QJsonObject &message);
    // Remembers the id as seen; the oldest go past kRememberedIds.
    void remember(const QString &id);

    NotificationsSocketSettings settings_;
    NotificationsSnapshot state_;
    std::optional<QString> currentUser_;
    std::unique_ptr<SocketLink> link_;
    QSet<QString> knownIds_;
    std::deque<QString> knownOrder_;
};

} // namespace vesk
