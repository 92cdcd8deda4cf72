#pragma once

#include "chat_user_model.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A request to join a room, as its administrators review it.
struct ChatJoinRequestModel
{
    QString id{};
    QString roomId{};
    // Read from an empty object when missing.
    ChatUserModel user{};
    QString status = QStringLiteral("pending");
    QDateTime createdAt{};
    std::optional<QDateTime> reviewedAt{};

    static ChatJoinRequestModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ChatJoinRequestModel &, const ChatJoinRequestModel &) = default;
};

} // namespace vesk
