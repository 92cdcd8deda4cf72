/*
 * Holds one poll choice with its place, its vote count and the user's own vote, and converts it to
 * and from JSON.
 */
#pragma once

#include <QJsonObject>
#include <QString>

namespace vesk {

// One choice of a poll.
struct ChatPollOptionModel
{
    QString id{};
    QString text{};
    qint64 position = 0;
    qint64 votes = 0;
    bool votedByMe = false;

    static ChatPollOptionModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ChatPollOptionModel &, const ChatPollOptionModel &) = default;
};

} // namespace vesk
