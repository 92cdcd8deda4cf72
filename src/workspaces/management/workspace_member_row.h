#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// One row of the members tab, with everything the row decides: the role shown (a pending
// change wins over the loaded role), which role control it offers and whether it can go.
struct WorkspaceMemberRow
{
    Q_GADGET
    QML_VALUE_TYPE(workspaceMemberRow)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString identifier MEMBER identifier)
    Q_PROPERTY(bool identifierLeftToRight MEMBER identifierLeftToRight)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(bool isOnline MEMBER isOnline)
    Q_PROPERTY(bool isYou MEMBER isYou)
    Q_PROPERTY(bool isPending MEMBER isPending)
    Q_PROPERTY(QString roleTitle MEMBER roleTitle)
    Q_PROPERTY(int role MEMBER role)
    Q_PROPERTY(bool showsOwnerBadge READ showsOwnerBadge)
    Q_PROPERTY(bool roleEditable READ roleEditable)
    Q_PROPERTY(QString roleLabelKey MEMBER roleLabelKey)
    Q_PROPERTY(int roleTone MEMBER roleTone)
    Q_PROPERTY(bool canRemove MEMBER canRemove)

public:
    enum RoleControl
    {
        OwnerBadge,
        RoleBadge,
        RoleDropdown
    };

    QString id;
    QString name;
    QString identifier;
    // Addresses and handles read left to right whatever the language.
    bool identifierLeftToRight = false;
    QString avatarUrl;
    bool isOnline = false;
    bool isYou = false;
    bool isPending = false;
    // Empty when blank or one of the server's automatic titles.
    QString roleTitle;
    // An AppWorkspaceMemberRole.
    int role = 1;
    int roleControl = RoleBadge;
    QString roleLabelKey;
    // A ColorRole::Role.
    int roleTone = 0;
    bool canRemove = false;

    bool showsOwnerBadge() const { return roleControl == OwnerBadge; }
    bool roleEditable() const { return roleControl == RoleDropdown; }
};

} // namespace vesk
