#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace vesk {

// The server's copy of a room's unsent text.
struct ChatDraftModel
{
    QString roomId{};
    QString body{};
    QDateTime updatedAt{};

    static ChatDraftModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ChatDraftModel &, const ChatDraftModel &) = default;
};

} // namespace vesk
