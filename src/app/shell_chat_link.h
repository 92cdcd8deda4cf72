#pragma once

#include "chat/screens/chat_shell_link.h"
#include "shell/app_lifecycle.h"

class QWindow;

namespace vesk {

class ShellViewModel;

// What the chat's inbox follows of one window: the signed-in user, the workspaces and projects
// of the window's shell state, a switch of its current workspace (also to and from none), the
// window coming to the front and the application coming back to the foreground (shown again or
// restored). The shell, the lifecycle and the window outlive it.
class ShellChatLink : public ChatShellLink
{
    Q_OBJECT

public:
    ShellChatLink(ShellViewModel &shell, AppLifecycle *lifecycle, QWindow *window,
                  QObject *parent = nullptr);

    QString currentUserId() const override;
    std::optional<ChatUserModel> currentUser() const override;
    std::optional<QString> currentWorkspaceId() const override;
    QStringList workspaceIds() const override;
    QList<ChatShellProject> projects() const override;
    std::optional<ChatShellProject> selectedProject() const override;
    QStringList onlineProjectMemberIds() const override;
    void selectProject(const QString &projectId) override;
    void clearSelectedProject() override;

private:
    void followShell();

    ShellViewModel &shell_;
    QString workspace_;
    QList<ChatShellProject> projects_;
    std::optional<ChatUserModel> user_;
    QStringList onlineMembers_;
    AppLifecycleState lifecycle_ = AppLifecycleState::resumed;
};

} // namespace vesk
