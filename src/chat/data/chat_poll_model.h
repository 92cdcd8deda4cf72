/*
 * Holds one poll with its choices, reads it from JSON, writes it back and compares it by value.
 */
#pragma once

#include "chat_poll_option_model.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The poll of a poll message.
struct ChatPollModel
{
    QString id{};
    QString messageId{};
    QString question{};
    bool isAnonymous = true;
    bool allowsMultiple = false;
    std::optional<QDateTime> closedAt{};
    QList<ChatPollOptionModel> options{};

    static ChatPollModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // Options compare in list order, so the same choices in another order make unequal polls.
    friend bool operator==(const ChatPollModel &, const ChatPollModel &) = default;
};

} // namespace vesk
