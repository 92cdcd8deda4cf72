#pragma once

#include "chat_message_model.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A message pinned in a room.
struct ChatPinnedMessageModel
{
    QString id{};
    QString roomId{};
    // Read from an empty object when missing.
    ChatMessageModel message{};
    std::optional<QString> pinnedBy{};
    QDateTime pinnedAt{};

    static ChatPinnedMessageModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ChatPinnedMessageModel &,
                           const ChatPinnedMessageModel &) = default;
};

} // namespace vesk
