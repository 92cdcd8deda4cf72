#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// A workspace as the switcher's menu lists it.
struct WorkspaceMenuItem
{
    Q_GADGET
    QML_VALUE_TYPE(workspaceMenuItem)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(QString planLabelKey MEMBER planLabelKey)
    Q_PROPERTY(int planTone MEMBER planTone)
    Q_PROPERTY(bool isPinned MEMBER isPinned)
    Q_PROPERTY(bool isCurrent MEMBER isCurrent)

public:
    QString id;
    QString name;
    QString avatarUrl;
    QString planLabelKey;
    // A ColorRole::Role.
    int planTone = 0;
    bool isPinned = false;
    bool isCurrent = false;
};

// A pending invitation as the switcher's menu lists it; known by its workspace's id.
struct InvitationMenuItem
{
    Q_GADGET
    QML_VALUE_TYPE(invitationMenuItem)
    Q_PROPERTY(QString workspaceId MEMBER workspaceId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(QString inviterName MEMBER inviterName)
    Q_PROPERTY(int membersCount MEMBER membersCount)

public:
    QString workspaceId;
    QString name;
    QString avatarUrl;
    QString inviterName;
    int membersCount = 1;
};

} // namespace vesk
