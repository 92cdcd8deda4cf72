#pragma once

#include "chat_user_model.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A member of a room as the member list shows it. `id` is the member record's identifier,
// which the member paths use (not the user's).
struct ChatMemberModel
{
    QString id{};
    QString roomId{};
    // Read from an empty object when missing, so always present.
    ChatUserModel user{};
    QString role = QStringLiteral("member");
    QString status = QStringLiteral("active");
    bool canPost = true;
    qint64 lastReadSeq = 0;
    std::optional<QDateTime> lastReadAt{};
    std::optional<QDateTime> mutedUntil{};
    bool notificationsEnabled = true;
    bool isPinned = false;
    QDateTime joinedAt{};
    std::optional<QDateTime> leftAt{};

    static ChatMemberModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ChatMemberModel &, const ChatMemberModel &) = default;
};

} // namespace vesk
