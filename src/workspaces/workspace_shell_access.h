#pragma once

#include "core/records/user_profile.h"
#include "workspaces/data/workspace_invitation.h"
#include "workspaces/data/workspace_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// What the workspace screens read of the window's shell and ask of it. The shell sits above
// this module, so it implements this over its view model; tests give a fake of their own.
class WorkspaceShellAccess : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window's shell provides it")

public:
    using QObject::QObject;

    virtual std::optional<WorkspaceModel> currentWorkspace() const = 0;
    virtual QList<WorkspaceModel> workspaces() const = 0;
    virtual QList<WorkspaceInvitation> pendingInvitations() const = 0;
    virtual std::optional<UserProfile> currentUser() const = 0;
    // The text of the last failed shell operation; empty when the last one succeeded.
    virtual QString lastError() const = 0;

    // Replaces the workspace of that id in the shell's list (and as the current one), so that
    // every view shows the change at once; no request.
    virtual void updateWorkspace(const WorkspaceModel &workspace) = 0;
    // These fail with the repository's failure.
    virtual QCoro::Task<> leaveWorkspace(QString workspaceId) = 0;
    virtual QCoro::Task<> deleteWorkspace(QString workspaceId) = 0;
    // Completes once the new workspace is the current one.
    virtual QCoro::Task<WorkspaceModel> createWorkspace(QString name,
                                                        std::optional<QString> description,
                                                        QStringList memberIdentifiers) = 0;
    // True when the server agreed; a failure leaves its text in lastError().
    virtual QCoro::Task<bool> acceptInvitation(QString workspaceId) = 0;
    virtual QCoro::Task<bool> declineInvitation(QString workspaceId) = 0;
    // Ends the session here and on the server, and leaves for the sign-in page.
    virtual QCoro::Task<> signOut() = 0;
    // Whether the backend cannot be reached right now; changed() follows it.
    virtual bool isOffline() const = 0;
    // The app's full reload (the shell's data, then every module's); true when it ran and the
    // app is online at its end. Never throws.
    virtual QCoro::Task<bool> refreshAllAppData() = 0;

Q_SIGNALS:
    // Any of what the getters read changed.
    void changed();
};

} // namespace vesk
