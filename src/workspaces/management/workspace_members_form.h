#pragma once

#include "ui_kit/input/app_text_controller.h"
#include "workspaces/data/user_lookup_result.h"
#include "workspaces/data/workspace_member.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

namespace vesk {

class WorkspaceManagementController;
struct WorkspaceModel;

// The members tab: the rows it shows (removed members, members marked for removal and, for
// anyone but a manager, invited ones left out; then the search), the invitation, and the role
// changes and removals it collects until the dialog's Save sends them (removals first, in the
// order they were marked, then role changes; the owner is never touched) or its Cancel drops
// them. A change the server refused stays pending.
class WorkspaceMembersForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the management dialog")
    Q_PROPERTY(vesk::AppTextController *inviteText READ inviteText CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(int inviteRole READ inviteRole WRITE setInviteRole NOTIFY changed)
    Q_PROPERTY(bool inviting READ inviting NOTIFY changed)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY changed)
    Q_PROPERTY(bool canManageMembers READ canManageMembers NOTIFY changed)
    // workspaceMemberRow values, in the dialog's order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The members counted without the search.
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QStringList excludedIdentifiers READ excludedIdentifiers NOTIFY changed)
    Q_PROPERTY(bool hasPendingChanges READ hasPendingChanges NOTIFY changed)
    Q_PROPERTY(QString workspaceId READ workspaceId NOTIFY changed)
    Q_PROPERTY(int emptyState READ emptyState NOTIFY changed)

public:
    // What stands in for the rows when none shows.
    enum EmptyState
    {
        // There are rows.
        NotEmpty,
        // None while the backend cannot be reached and nothing is searched: the offline
        // state, whose retry reloads.
        Offline,
        // None found, or none at all while online.
        NoMembers
    };
    Q_ENUM(EmptyState)

    explicit WorkspaceMembersForm(WorkspaceManagementController &dialog);

    AppTextController *inviteText() const { return inviteText_; }
    QString searchText() const { return searchText_; }
    void setSearchText(const QString &text);
    int inviteRole() const { return int(inviteRole_); }
    void setInviteRole(int role);
    bool inviting() const { return inviting_; }
    bool canInvite() const { return !inviting_ && !inviteText_->text().trimmed().isEmpty(); }
    bool canManageMembers() const;
    QVariantList rows() const;
    int count() const;
    QStringList excludedIdentifiers() const;
    bool hasPendingChanges() const
    {
        return !pendingRoles_.isEmpty() || !pendingRemovals_.isEmpty();
    }
    QString workspaceId() const;
    int emptyState() const;

    QList<WorkspaceMember> visibleMembers() const;
    bool isCurrentUser(const WorkspaceMember &member) const;
    bool isOwnerMember(const WorkspaceMember &member) const;
    // In the order they were made.
    const QList<std::pair<QString, AppWorkspaceMemberRole>> &pendingRoles() const
    {
        return pendingRoles_;
    }
    std::optional<AppWorkspaceMemberRole> pendingRoleOf(const QString &memberId) const;
    const QStringList &pendingRemovals() const { return pendingRemovals_; }

    // A person picked from the invite field's suggestions; an edit to anything but the
    // person's name or handle drops the pick.
    Q_INVOKABLE void pick(const vesk::UserLookupResult &person);
    Q_INVOKABLE void invite();
    Q_INVOKABLE void markForRemoval(const QString &memberId);
    Q_INVOKABLE void setPendingRole(const QString &memberId, int role);
    Q_INVOKABLE void discardPendingChanges();
    // The offline state's retry.
    Q_INVOKABLE void retry();
    QCoro::Task<> sendInvitation();
    QCoro::Task<> applyPendingChanges();

Q_SIGNALS:
    void changed();

private:
    WorkspaceModel workspace() const;
    void onInviteTextChanged();

    WorkspaceManagementController &dialog_;
    AppTextController *inviteText_;
    QString searchText_;
    AppWorkspaceMemberRole inviteRole_ = AppWorkspaceMemberRole::member;
    std::optional<UserLookupResult> picked_;
    bool inviting_ = false;
    void dropPendingRole(const QString &memberId);

    QList<std::pair<QString, AppWorkspaceMemberRole>> pendingRoles_;
    // In the order they were marked.
    QStringList pendingRemovals_;
};

} // namespace vesk
