#pragma once

#include "workspace_model.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// Texts an invitation read falls back on, already in the active language.
struct InvitationReadTexts
{
    QString workspace; // "shell.workspace_fallback"
    QString user;      // "common.user"
};

// An invitation of the current user into a workspace; it is known by its workspace's id.
struct WorkspaceInvitation
{
    QString id;
    QString businessId;
    QString businessName;
    QString invitedByName;
    std::optional<QString> avatarUrl;
    std::optional<QString> plan;
    qint64 membersCount = 1;
    std::optional<QDateTime> createdAt;

    // Throws JsonTypeError when a key holds the wrong kind of value.
    static WorkspaceInvitation fromJson(const QJsonObject &json, const InvitationReadTexts &texts);

    // The workspace as the client knows it before the server has said anything about the
    // user's rights there: least privilege (chat and mail, no manager flag) until the server's
    // own record replaces it.
    WorkspaceModel toWorkspace() const;

    friend bool operator==(const WorkspaceInvitation &a, const WorkspaceInvitation &b)
    {
        return a.id == b.id;
    }
};

} // namespace vesk
