#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// One person on a new workspace's invite list: a picked person (with their directory id) or
// a typed text.
struct PendingMemberInvite
{
    Q_GADGET
    QML_VALUE_TYPE(pendingMemberInvite)
    Q_PROPERTY(QString identifier MEMBER identifier)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(int role MEMBER role)
    Q_PROPERTY(QString roleLabelKey MEMBER roleLabelKey)
    Q_PROPERTY(int roleTone MEMBER roleTone)

public:
    // "@handle", else the phone, else the directory identifier for a picked person; the typed
    // text otherwise.
    QString identifier;
    // Empty for typed text.
    QString userId;
    QString displayName;
    QString avatarUrl;
    // An AppWorkspaceMemberRole; shown, not sent.
    int role = 1;
    QString roleLabelKey;
    // A ColorRole::Role.
    int roleTone = 0;

    friend bool operator==(const PendingMemberInvite &, const PendingMemberInvite &) = default;
};

} // namespace vesk
