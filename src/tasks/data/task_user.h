#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A person on a task: assignee, creator, commenter, viewer.
struct TaskUser
{
    QString id{};
    QString name{};
    // The name when the server sends none.
    QString displayName{};
    std::optional<QString> username{};
    std::optional<QString> usernameHandle{};
    std::optional<QString> avatar{};
    // The avatar when the server sends none.
    std::optional<QString> avatarUrl{};

    static TaskUser fromJson(const QJsonObject &json);
    // All seven keys, absent ones as null.
    QJsonObject toJson() const;

    // The name task views print: the display name when not empty, else the name when not
    // empty (blanks count as text), else `fallback` (the translation of "common.user").
    QString displayLabel(const QString &fallback) const;
    // The picture to load, server paths completed with the backend address: the avatar URL
    // when not empty, else the avatar when not empty, else none (a letter avatar is drawn).
    std::optional<QString> avatarSource() const;

    friend bool operator==(const TaskUser &, const TaskUser &) = default;
};

} // namespace vesk
