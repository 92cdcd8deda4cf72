#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A person as chat, mail replies and task reports show them.
struct ChatUserModel
{
    QString id{};
    QString name{};
    QString displayNameText{};
    QString usernameHandle{};
    // Trimmed; as the server sent it (views complete server paths).
    QString avatar{};
    QString avatarColor{};
    bool online = false;
    std::optional<QDateTime> lastSeenAt{};

    // Throws JsonTypeError when a key holds the wrong kind of value.
    static ChatUserModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // The first of display name, name and handle that is not blank, trimmed; else `fallback`
    // (the translation of "common.user").
    QString displayName(const QString &fallback) const;

    friend bool operator==(const ChatUserModel &, const ChatUserModel &) = default;
};

} // namespace vesk
