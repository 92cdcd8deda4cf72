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
};

} // namespace vesk
