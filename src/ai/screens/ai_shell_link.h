#pragma once

#include "projects/project_model.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The signed-in user as the AI screens name the sender of a prompt.
struct AiSignedInUser
{
    QString id{};
    QString name{};
    QString avatar{};
};

// What the AI view models follow of the window above them: the current workspace and its
// changes, the workspace list, the selected project, the signed-in user, whether the device is
// offline, and whether the start-up release check approved this version. The window's start
// fills it from the shell, the connectivity service and the release view model; tests drive
// one of their own.
class AiShellLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::optional<QString> currentWorkspaceId() const = 0;
    virtual QStringList workspaceIds() const = 0;
    virtual std::optional<ProjectModel> selectedProject() const = 0;
    virtual std::optional<AiSignedInUser> currentUser() const = 0;
    // Makes the project the shell's selected one.
    virtual void selectProject(const ProjectModel &project) = 0;
    // Makes the project of that id the selected one: the shell's own record of it when it
    // finds one in the workspaces' lists, else the fallback.
    virtual void selectProjectById(const QString &projectId, const ProjectModel &fallback) = 0;
    virtual bool isOffline() const = 0;
    virtual bool startupCheckApproved() const = 0;

Q_SIGNALS:
    // An empty id stands for none.
    void workspaceChanged(const QString &previous, const QString &current);
    // An empty id stands for the global space.
    void selectedProjectChanged(const QString &projectId);
    void startupCheckApprovedChanged(bool approved);
};

} // namespace vesk
