#pragma once

#include "core/locale/calendars.h"
#include "workspaces/data/workspace_invitation.h"

#include <QDate>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// A pending invitation as its cards show it: on the onboarding screen and in the switcher's
// details beside the menu. Known by its workspace's id.
struct InvitationCardItem
{
    Q_GADGET
    QML_VALUE_TYPE(invitationCardItem)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(QString inviterName MEMBER inviterName)
    Q_PROPERTY(QString inviterInitial MEMBER inviterInitial)
    Q_PROPERTY(QString planLabelKey MEMBER planLabelKey)
    Q_PROPERTY(int planTone MEMBER planTone)
    Q_PROPERTY(int detailsPlanTone MEMBER detailsPlanTone)
    Q_PROPERTY(int membersCount MEMBER membersCount)
    Q_PROPERTY(QString dateText MEMBER dateText)

public:
    QString id;
    QString name;
    QString avatarUrl;
    QString inviterName;
    // The first character of the inviter's name; empty when the name is.
    QString inviterInitial;
    QString planLabelKey;
    // ColorRole::Role values: the plan's tier on the onboarding card, the pro/other split in
    // the switcher's details.
    int planTone = 0;
    int detailsPlanTone = 0;
    int membersCount = 1;
    QString dateText;

    // An invitation without a date shows the 7th of March 2026.
    static InvitationCardItem of(const WorkspaceInvitation &invitation, AppCalendarSystem calendar,
                                 const QString &language, QDate today);
    static QString dateTextOf(const WorkspaceInvitation &invitation, AppCalendarSystem calendar,
                              const QString &language, QDate today);
};

} // namespace vesk
