#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

class TranslationService;

// A project's role of a member; the owner is a manager with the owner flag.
enum class AppProjectMemberRole
{
    guest,
    member,
    manager
};

// One member of a project.
struct AppProjectMember
{
    QString id;
    std::optional<QString> userId;
    QString fullName;
    std::optional<QString> email;
    std::optional<QString> avatar;
    bool isOwner = false;
    std::optional<QString> roleLabel;
    AppProjectMemberRole role = AppProjectMemberRole::member;
    std::optional<QString> jobTitle;
    QString status = QStringLiteral("active");
    bool online = false;
    std::optional<QDateTime> lastSeenAt;
    bool isCurrentUser = false;
    std::optional<QDateTime> joinedAt;

    // Throws JsonTypeError when a key holds the wrong kind of value.
    // Names and roles the record lacks are filled in from the translations.
    static AppProjectMember fromJson(const QJsonObject &json,
                                     const TranslationService &translations,
                                     const QString &currentUserId = {});
    QJsonObject toJson() const;
    AppProjectMember copyWith(std::optional<QString> jobTitle,
                              std::optional<AppProjectMemberRole> role) const;

    friend bool operator==(const AppProjectMember &a, const AppProjectMember &b)
    {
        return a.id == b.id && a.role == b.role;
    }
};

// Also true for a role label in the current language.
bool isProjectManagerOrOwner(const AppProjectMember &member,
                             const TranslationService &translations);

} // namespace vesk
