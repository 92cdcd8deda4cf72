#pragma once

#include "chat/data/chat_user_model.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// A project of the shell's list, as the inbox matches rooms to it.
struct ChatShellProject
{
    QString id{};
    QString name{};
    // What a project without a room shows in the chat sidebar.
    QString description{};
    // The project's icon name and colour ("#RRGGBB"), empty when it has none.
    QString icon{};
    QString color{};
    std::optional<QDateTime> createdAt{};
    std::optional<QDateTime> updatedAt{};

    friend bool operator==(const ChatShellProject &, const ChatShellProject &) = default;
};

// What the inbox follows of the window's shell, which sits above the chat: the signed-in user,
// the current workspace and its changes, the workspace and project lists, the selected project,
// and the window's focus and the application's return to the foreground. The window's start
// fills it from the shell; tests drive one of their own.
class ChatShellLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString currentUserId() const = 0;
    virtual std::optional<QString> currentWorkspaceId() const = 0;
    virtual QStringList workspaceIds() const = 0;
    virtual QList<ChatShellProject> projects() const = 0;
    virtual std::optional<ChatShellProject> selectedProject() const = 0;
    // The signed-in user's profile as chat shows a person (id, name, display name, avatar and
    // handle); none while nobody is known.
    virtual std::optional<ChatUserModel> currentUser() const { return std::nullopt; }
    // The ids and user ids of the selected project's members who are online now; a person's
    // row shows them online even when the room's record has not said so yet.
    virtual QStringList onlineProjectMemberIds() const { return {}; }
    // Makes the project the shell's selected one (opening a project's chat does).
    virtual void selectProject(const QString &projectId) { Q_UNUSED(projectId); }
    // Leaves the shell without a selected project (opening a room of no project does).
    virtual void clearSelectedProject() {}

Q_SIGNALS:
    // An empty id stands for none.
    void workspaceChanged(const QString &previous, const QString &current);
    // The projects of the current workspace, as `projects` gives them, changed.
    void projectsChanged();
    // The signed-in user, or what `currentUser` gives of them (name, picture), changed.
    void currentUserChanged();
    // What `onlineProjectMemberIds` gives changed.
    void onlineProjectMembersChanged();
    void windowFocused();
    void appResumed();
};

} // namespace vesk
