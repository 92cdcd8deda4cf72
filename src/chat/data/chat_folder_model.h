#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace vesk {

// A folder of rooms in the room list.
struct ChatFolderModel
{
    QString id{};
    QString name{};
    qint64 position = 0;
    QStringList roomIds{};

    static ChatFolderModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ChatFolderModel &, const ChatFolderModel &) = default;
};

} // namespace vesk
