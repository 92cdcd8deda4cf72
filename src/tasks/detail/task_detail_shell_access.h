#pragma once

#include "projects/project_model.h"
#include "tasks/data/task_user.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

// What the task detail reads of the window's shell: the current workspace (read at the start
// of every operation and again after each answer), the signed-in user and the workspace's
// projects. The shell sits above this module, so it implements this over its own state; tests
// give their own.
class TaskDetailShellAccess : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // None when there is no current workspace (a blank id included).
    virtual std::optional<QString> currentWorkspaceId() const = 0;
    // None when nobody is signed in.
    virtual std::optional<TaskUser> currentUser() const = 0;
    virtual QList<ProjectModel> projects() const = 0;

Q_SIGNALS:
    // Anything the getters read may have changed.
    void changed();
};

} // namespace vesk
