#pragma once

#include "ai/screens/ai_shell_link.h"

namespace vesk {

class AppReleaseViewModel;
class ConnectivityService;
class ShellViewModel;

// What the AI view models follow of one window: the current workspace, the workspace list,
// the selected project and the signed-in user of the window's shell state, whether the device
// is offline, and the process's start-up release check (none: nothing gates the AI lists).
// The shell, the connectivity service and the release view model outlive it.
class ShellAiLink : public AiShellLink
{
    Q_OBJECT

public:
    ShellAiLink(ShellViewModel &shell, ConnectivityService &connectivity,
                AppReleaseViewModel *release, QObject *parent = nullptr);

    std::optional<QString> currentWorkspaceId() const override;
    QStringList workspaceIds() const override;
    std::optional<ProjectModel> selectedProject() const override;
    std::optional<AiSignedInUser> currentUser() const override;
    void selectProject(const ProjectModel &project) override;
    void selectProjectById(const QString &projectId, const ProjectModel &fallback) override;
    bool isOffline() const override;
    bool startupCheckApproved() const override;

private:
    void followShell();

    ShellViewModel &shell_;
    ConnectivityService &connectivity_;
    AppReleaseViewModel *release_;
    QString workspace_;
    QString project_;
    bool approved_ = false;
};

} // namespace vesk
