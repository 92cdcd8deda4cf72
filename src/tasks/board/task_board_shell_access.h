#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

// What the board reads of the window's shell and asks of it: the current workspace and the
// selected project it follows, the inputs of the list-editing rule, the manage-projects check
// with its notice, and selecting the project a route names. The shell sits above this module,
// so it implements this over its own state; tests give their own.
class TaskBoardShellAccess : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // None when there is no current workspace (a blank id included).
    virtual std::optional<QString> currentWorkspaceId() const = 0;
    // None when no project is selected.
    virtual std::optional<QString> selectedProjectId() const = 0;
    // The current workspace grants "can_manage_projects".
    virtual bool workspaceCanManageProjects() const = 0;
    // The selected project's role label of the signed-in user, as the server gave it.
    virtual std::optional<QString> selectedProjectRole() const = 0;
    // True when there is no current workspace or it grants the permission; otherwise shows
    // "workspace.permissions.manage_projects_denied" and answers false.
    virtual bool ensureCanManageProjects() = 0;
    // Makes the project of that id the selected one (from the shell's list when it holds it).
    virtual void selectProject(const QString &projectId) = 0;

Q_SIGNALS:
    // Anything the getters read may have changed.
    void changed();
};

} // namespace vesk
