#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// One notification as the notifications socket sends it; never written back.
struct AppNotificationItem
{
    QString id;
    QString source;
    QString title;
    QString body;
    QString url;
    QJsonObject payload;
    std::optional<QString> objectId;
    std::optional<QDateTime> createdAt;
    // Set: the notification was read already and is not shown on the desktop.
    std::optional<QDateTime> readAt;

    // Lenient with texts (a number becomes its text); throws std::invalid_argument for a value
    // that is not an object.
    static AppNotificationItem fromJson(const QJsonValue &value);
    // The payload of the desktop notification: exactly "id", "source", "url", "objectId" (null
    // when none) and "payload", as JSON text.
    QString toastPayload() const;

    friend bool operator==(const AppNotificationItem &, const AppNotificationItem &) = default;
};

// What the notifications socket holds: the recent notifications, newest first, and the
// unread count.
struct NotificationsSnapshot
{
    QList<AppNotificationItem> items;
    int unreadCount = 0;

    friend bool operator==(const NotificationsSnapshot &, const NotificationsSnapshot &) = default;
};

} // namespace vesk
