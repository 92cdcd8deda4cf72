#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A member's role in a workspace. Owners are managers with the owner flag.
enum class AppWorkspaceMemberRole
{
    manager,
    member,
    guest
};

// "owner", "manager" and "admin" are managers, "guest" is a guest, anything else a member;
// the text is lower-cased but not trimmed.
AppWorkspaceMemberRole workspaceMemberRoleFromText(const QString &role);
// How a request names the role: "admin", "member" or "guest".
QString workspaceMemberRoleWireName(AppWorkspaceMemberRole role);
// The translation key of the role's caption.
QString workspaceMemberRoleLabelKey(AppWorkspaceMemberRole role);

// Texts a member read falls back on, already in the active language.
struct MemberReadTexts
{
    QString user;    // "common.user"
    QString justNow; // "common.just_now"
};

// The signed-in user as the member reader compares rows with it; e-mail and user name are
// lower-cased by the caller.
struct MemberReadUser
{
    QString id{};
    QString email{};
    QString username{};
};

// One member of a workspace.
struct WorkspaceMember
{
    QString id;
    std::optional<QString> userId;
    QString name;
    // The contact line: e-mail, identifier, "@handle" or phone; may be empty.
    QString identifier;
    std::optional<QString> avatarUrl;
    AppWorkspaceMemberRole role = AppWorkspaceMemberRole::member;
    std::optional<QString> roleTitle;
    // As the server sent it; shown as it is.
    QString joinedAt;
    QString status = QStringLiteral("active");
    bool isCurrentUser = false;
    bool isOwner = false;
    bool isOnline = false;
    std::optional<QDateTime> lastSeenAt;

    // The member list that comes back with a new workspace, whose creator is its owner.
    // Throws JsonTypeError when a key holds the wrong kind of value.
    static WorkspaceMember fromJson(const QJsonObject &json, const MemberReadTexts &texts);
    // The member list of an existing workspace; the person may be nested under "user".
    static WorkspaceMember fromMembershipJson(const QJsonObject &json, const MemberReadUser &user,
                                              const MemberReadTexts &texts);

    WorkspaceMember copyWith(AppWorkspaceMemberRole newRole) const;
    bool isPending() const;
    bool isRemoved() const;

    friend bool operator==(const WorkspaceMember &a, const WorkspaceMember &b)
    {
        return a.id == b.id && a.role == b.role && a.isOwner == b.isOwner;
    }
};

} // namespace vesk
