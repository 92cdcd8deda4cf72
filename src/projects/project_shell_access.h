#pragma once

#include "project_model.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

// What the projects view model reads of the window's shell and asks of it: the shell owns the
// project list every screen shows. The shell sits above this module, so it implements this over
// its view model; tests may give their own.
class ProjectShellAccess : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString currentWorkspaceId() const = 0;
    virtual QList<ProjectModel> projects() const = 0;
    // The shell is (re)loading its state.
    virtual bool isLoading() const = 0;
    // The shell's project (the members it loaded for its selected project, when that is it).
    virtual std::optional<QString> selectedProjectId() const = 0;
    virtual QList<AppProjectMember> selectedProjectMembers() const = 0;
    // The signed-in user's id; empty while unknown.
    virtual QString currentUserId() const = 0;
    // The current workspace makes the user its owner or one of its managers; false without one.
    virtual bool managesCurrentWorkspace() const = 0;

    // All fail with the repository's failure (its user-facing text) and leave the shell's
    // list as it was before the call.
    virtual QCoro::Task<> updateProject(ProjectModel project, bool serverFirst) = 0;
    // Flips the project's pin.
    virtual QCoro::Task<> togglePinProject(ProjectModel project) = 0;
    virtual QCoro::Task<ProjectModel> createProject(QString name,
                                                    std::optional<QString> description,
                                                    QString iconName,
                                                    std::optional<QColor> color) = 0;
    virtual QCoro::Task<> deleteProject(QString projectId) = 0;
    virtual QCoro::Task<> selectProject(ProjectModel project) = 0;

    // The shell's own operations on the members of its selected project: each reads the list
    // back into selectedProjectMembers and answers whether the change went through; none
    // fails, and without a selected project none does anything.
    virtual QCoro::Task<bool> inviteSelectedProjectMember(QString identifier,
                                                          std::optional<QString> jobTitle,
                                                          AppProjectMemberRole role) = 0;
    virtual QCoro::Task<bool> removeSelectedProjectMember(QString memberId) = 0;
    virtual QCoro::Task<bool> updateSelectedProjectMember(QString memberId,
                                                          std::optional<AppProjectMemberRole> role,
                                                          std::optional<QString> jobTitle) = 0;
    virtual QCoro::Task<bool> refreshSelectedProjectMembers() = 0;

Q_SIGNALS:
    // Anything the getters read changed.
    void changed();
};

} // namespace vesk
