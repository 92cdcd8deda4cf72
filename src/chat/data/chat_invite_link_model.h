#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// An invite link of a room; the address people open is built from the token by the room's
// information panel.
struct ChatInviteLinkModel
{
    QString id{};
    QString roomId{};
    QString token{};
    std::optional<QDateTime> expiresAt{};
    std::optional<qint64> usageLimit{};
    qint64 usageCount = 0;
    std::optional<QDateTime> revokedAt{};
    QDateTime createdAt{};

    static ChatInviteLinkModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ChatInviteLinkModel &, const ChatInviteLinkModel &) = default;
};

} // namespace vesk
