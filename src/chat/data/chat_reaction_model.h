#pragma once

#include <QJsonObject>
#include <QString>

namespace vesk {

// One emoji's summary on a message.
struct ChatReactionModel
{
    QString emoji{};
    qint64 count = 1;
    bool reactedByMe = false;

    static ChatReactionModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ChatReactionModel &, const ChatReactionModel &) = default;
};

} // namespace vesk
