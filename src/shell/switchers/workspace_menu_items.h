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
    Q_PROPERTY(bool showsPlanBadge MEMBER showsPlanBadge)
    Q_PROPERTY(QString planLabelKey MEMBER planLabelKey)
    Q_PROPERTY(int planTone MEMBER planTone)
    Q_PROPERTY(bool isPinned MEMBER isPinned)
    Q_PROPERTY(QString planText MEMBER planText)
    Q_PROPERTY(int membersCount MEMBER membersCount)
    Q_PROPERTY(QString roleLabelKey MEMBER roleLabelKey)
    Q_PROPERTY(int roleTone MEMBER roleTone)

public:
    QString id;
    QString name;
    QString avatarUrl;
    // Only a plan other than the base plan is shown.
    bool showsPlanBadge = false;
    QString planLabelKey;
    // A ColorRole::Role.
    int planTone = 0;
    bool isPinned = false;
    // The plan as the server names it (empty: none), the member count (1 when unknown) and
    // the user's role there, for the profile page's workspace tiles.
    QString planText;
    int membersCount = 1;
    QString roleLabelKey;
    // A ColorRole::Role.
    int roleTone = 0;
};

} // namespace vesk
