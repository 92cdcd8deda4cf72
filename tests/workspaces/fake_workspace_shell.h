/*
 * Stands in for the app shell so that screens can be tested without one. Tests fill the public
 * fields, the overridden getters hand them out, and the operations note themselves in calls or a
 * counter before they answer. No coroutine here waits on anything, so the work of a call is
 * finished when it returns its task. Writing a field directly sends no signal, so a test that
 * needs an open screen to react goes through a method that emits changed().
 */
#pragma once

#include "workspaces/workspace_shell_access.h"

#include "core/network/api_exception.h"

#include <QStringList>

#include <optional>

namespace vesk::test {

// A shell of the test's own: what it holds is set directly, and each operation is recorded and
// answers as the test scripted it.
class FakeWorkspaceShell : public WorkspaceShellAccess
{
public:
    std::optional<WorkspaceModel> current;
    QList<WorkspaceModel> list;
    QList<WorkspaceInvitation> invitations;
    std::optional<UserProfile> user;
    QString error;
    // "update <id> <name>", "leave <id>", "create <name>|<description>|<ids>", ...
    QStringList calls;
    // A failure text makes the next operation of that kind throw it.
    std::optional<QString> failCreate;
    // Throwing does not clear the text, so a test resets it before the next leave is meant to
    // succeed.
    std::optional<QString> failLeave;
    // When false, accepting and declining both fail, and the invitation stays in the list.
    bool answerInvitations = true;
    int signOuts = 0;
    bool offline = false;
    // What a full reload leaves the connection as; each reload is recorded as "refresh".
    bool onlineAfterRefresh = true;

    // Replaces the whole list with this one workspace, so anything listed before is gone.
    void setCurrent(const WorkspaceModel &workspace)
    {
        current = workspace;
        list = {workspace};
        Q_EMIT changed();
    }

    std::optional<WorkspaceModel> currentWorkspace() const override { return current; }
    QList<WorkspaceModel> workspaces() const override { return list; }
    QList<WorkspaceInvitation> pendingInvitations() const override { return invitations; }
    std::optional<UserProfile> currentUser() const override { return user; }
    QString lastError() const override { return error; }

    void updateWorkspace(const WorkspaceModel &workspace) override
    {
        calls.append(QStringLiteral("update %1 %2").arg(workspace.id, workspace.name));
        // The list and current hold separate copies, so both are updated. An id found in neither
        // changes nothing, yet the call is still noted and changed() still sent.
        for (WorkspaceModel &w : list)
            if (w.id == workspace.id)
                w = workspace;
        if (current && current->id == workspace.id)
            current = workspace;
        Q_EMIT changed();
    }

    QCoro::Task<> leaveWorkspace(QString workspaceId) override
    {
        // Noted before the throw, so a refused leave shows in calls as well. A successful one
        // leaves current and the list as they were.
        calls.append(QStringLiteral("leave ") + workspaceId);
        if (failLeave)
            throw ApiException(*failLeave);
        co_return;
    }

    QCoro::Task<> deleteWorkspace(QString workspaceId) override
    {
        calls.append(QStringLiteral("delete ") + workspaceId);
        co_return;
    }

    QCoro::Task<WorkspaceModel> createWorkspace(QString name, std::optional<QString> description,
                                                QStringList memberIdentifiers) override
    {
        calls.append(QStringLiteral("create %1|%2|%3")
                         .arg(name, description.value_or(QStringLiteral("<none>")),
                              memberIdentifiers.join(QLatin1Char(','))));
        if (failCreate)
            throw ApiException(*failCreate);
        WorkspaceModel created;
        created.id = QStringLiteral("new-") + name;
        created.name = name;
        // The new workspace becomes current and joins the list before the signal, so a listener
        // sees both in place.
        current = created;
        list.append(created);
        Q_EMIT changed();
        co_return created;
    }

    QCoro::Task<bool> acceptInvitation(QString workspaceId) override
    {
        calls.append(QStringLiteral("accept ") + workspaceId);
        co_return answer(workspaceId);
    }

    QCoro::Task<bool> declineInvitation(QString workspaceId) override
    {
        calls.append(QStringLiteral("decline ") + workspaceId);
        co_return answer(workspaceId);
    }

    QCoro::Task<> signOut() override
    {
        ++signOuts;
        co_return;
    }

    bool isOffline() const override { return offline; }
    void setOffline(bool value)
    {
        offline = value;
        Q_EMIT changed();
    }

    QCoro::Task<bool> refreshAllAppData() override
    {
        calls.append(QStringLiteral("refresh"));
        // Emits changed() before the result is returned, so screens already know the connection
        // state when their awaited refresh ends.
        setOffline(!onlineAfterRefresh);
        co_return onlineAfterRefresh;
    }

private:
    // Shared end of accept and decline. A refusal sets the error text and sends no signal.
    // Otherwise the invitation is removed first and the signal follows, so listeners no longer
    // find it.
    bool answer(const QString &workspaceId)
    {
        if (!answerInvitations) {
            error = QStringLiteral("refused");
            return false;
        }
        invitations.removeIf([&](const WorkspaceInvitation &i) { return i.id == workspaceId; });
        Q_EMIT changed();
        return true;
    }
};

} // namespace vesk::test
