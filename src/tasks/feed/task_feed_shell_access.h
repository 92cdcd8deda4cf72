#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

// How a row shows the project a task belongs to.
struct TaskProjectBadge
{
    QString name;
    QString icon;
    QString color;
};

// A project the list offers as a quick pick.
struct TaskProjectPick
{
    QString id;
    TaskProjectBadge look;
};

// What the task list reads of the window's shell and asks of it: the current workspace, the
// selected project it narrows to, the signed-in user (for the badge and the delete rule), and
// selecting or clearing the project a page names. The shell sits above this module, so it
// implements this over its own state; tests give their own.
class TaskFeedShellAccess : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // None when there is no current workspace (a blank id included).
    virtual std::optional<QString> currentWorkspaceId() const = 0;
    // None when no project is selected.
    virtual std::optional<QString> selectedProjectId() const = 0;
    // None when nobody is signed in.
    virtual std::optional<QString> currentUserId() const = 0;
    // The project of that id among the shell's projects; none when it holds no such project.
    virtual std::optional<TaskProjectBadge> projectBadge(const QString &projectId) const = 0;
    // The shell's projects that are not archived, in its order.
    virtual QList<TaskProjectPick> activeProjects() const = 0;
    // Makes the project of that id the selected one (looked up when the shell's list lacks it).
    virtual void selectProject(const QString &projectId) = 0;
    virtual void clearSelectedProject() = 0;

Q_SIGNALS:
    // Anything the getters read may have changed.
    void changed();
};

} // namespace vesk
