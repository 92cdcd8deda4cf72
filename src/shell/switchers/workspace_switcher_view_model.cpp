#include "workspace_switcher_view_model.h"

#include "shell/shell_view_model.h"
#include "workspace_menu_items.h"
#include "workspaces/workspace_captions.h"

namespace vesk {

namespace {

const WorkspaceModel *findWorkspace(const ShellState &state, const QString &id)
{
    for (const WorkspaceModel &w : state.workspaces) {
        if (w.id == id)
            return &w;
    }
    return nullptr;
}

} // namespace

WorkspaceSwitcherViewModel::WorkspaceSwitcherViewModel(ShellViewModel &shell, QObject *parent)
    : QObject(parent), shell_(shell)
{
    connect(&shell_, &ShellViewModel::stateChanged, this, &WorkspaceSwitcherViewModel::changed);
}

bool WorkspaceSwitcherViewModel::hasWorkspace() const
{
    return shell_.state().currentWorkspace.has_value();
}

QString WorkspaceSwitcherViewModel::name() const
{
    const auto &current = shell_.state().currentWorkspace;
    return current ? current->name : QString();
}

QString WorkspaceSwitcherViewModel::avatarUrl() const
{
    const auto &current = shell_.state().currentWorkspace;
    return current ? current->avatarUrl.value_or(QString()) : QString();
}

QString WorkspaceSwitcherViewModel::planLabelKey() const
{
    const auto &current = shell_.state().currentWorkspace;
    return current ? WorkspaceCaptions::planLabelKey(current->plan) : QString();
}

int WorkspaceSwitcherViewModel::planTone() const
{
    const auto &current = shell_.state().currentWorkspace;
    return current ? WorkspaceCaptions::planTierTone(current->plan) : ColorRole::Neutral;
}

QVariantList WorkspaceSwitcherViewModel::workspaces() const
{
    const ShellState &state = shell_.state();
    QVariantList items;
    for (const WorkspaceModel &w : state.workspaces) {
        WorkspaceMenuItem item;
        item.id = w.id;
        item.name = w.name;
        item.avatarUrl = w.avatarUrl.value_or(QString());
        item.planLabelKey = WorkspaceCaptions::planLabelKey(w.plan);
        item.planTone = WorkspaceCaptions::planTierTone(w.plan);
        item.isPinned = w.isPinned;
        item.isCurrent = state.currentWorkspace && state.currentWorkspace->id == w.id;
        items.append(QVariant::fromValue(item));
    }
    return items;
}

QVariantList WorkspaceSwitcherViewModel::invitations() const
{
    QVariantList items;
    for (const WorkspaceInvitation &invitation : shell_.state().pendingInvitations) {
        InvitationMenuItem item;
        item.workspaceId = invitation.id;
        item.name = invitation.businessName;
        item.avatarUrl = invitation.avatarUrl.value_or(QString());
        item.inviterName = invitation.invitedByName;
        item.membersCount = static_cast<int>(invitation.membersCount);
        items.append(QVariant::fromValue(item));
    }
    return items;
}

void WorkspaceSwitcherViewModel::switchTo(const QString &workspaceId)
{
    if (const WorkspaceModel *target = findWorkspace(shell_.state(), workspaceId))
        shell_.switchWorkspace(*target);
}

void WorkspaceSwitcherViewModel::togglePin(const QString &workspaceId)
{
    if (const WorkspaceModel *target = findWorkspace(shell_.state(), workspaceId))
        shell_.togglePinWorkspace(*target);
}

void WorkspaceSwitcherViewModel::acceptInvitation(const QString &workspaceId)
{
    shell_.acceptInvitation(workspaceId);
}

void WorkspaceSwitcherViewModel::declineInvitation(const QString &workspaceId)
{
    shell_.declineInvitation(workspaceId);
}

} // namespace vesk
