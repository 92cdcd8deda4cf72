/*
 * Derives what the workspace switcher shows from the shell's state and hands the user's choices
 * back to the shell. The shell's state is not cached: the getters read it anew on each call, and
 * its stateChanged is passed on as changed. The search text, calendar and language are kept here,
 * and their setters emit the same signal. Switching and pinning look the workspace up by id first,
 * while the invitation actions pass the id straight on.
 */
#include "workspace_switcher_view_model.h"

#include "core/locale/bidi_text.h"

#include "shell/shell_view_model.h"
#include "workspace_menu_items.h"
#include "workspaces/onboarding/invitation_card_item.h"
#include "workspaces/workspace_captions.h"
#include "workspaces/workspace_card_item.h"

#include <algorithm>

namespace vesk {

namespace {

// The result points into the list held by the given state, so use it at once and do not keep it
// across a change of that state. Null means that no workspace has this id.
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
    // The shell is held by reference and must outlive this object.
    connect(&shell_, &ShellViewModel::stateChanged, this, &WorkspaceSwitcherViewModel::changed);
}

bool WorkspaceSwitcherViewModel::hasWorkspace() const
{
    return shell_.state().currentWorkspace.has_value();
}

QString WorkspaceSwitcherViewModel::name() const
{
    const auto &current = shell_.state().currentWorkspace;
    return current ? isolatedText(current->name) : QString();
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

QString WorkspaceSwitcherViewModel::planText() const
{
    const auto &current = shell_.state().currentWorkspace;
    return current ? isolatedText(current->plan.trimmed()) : QString();
}

// Not interchangeable with planTone: it asks a different caption function, and without a workspace
// it gives Info instead of Neutral.
int WorkspaceSwitcherViewModel::planBadgeTone() const
{
    const auto &current = shell_.state().currentWorkspace;
    return current ? WorkspaceCaptions::planBadgeTone(current->plan) : ColorRole::Info;
}

QString WorkspaceSwitcherViewModel::roleLabelKey() const
{
    const auto &current = shell_.state().currentWorkspace;
    return current ? WorkspaceCaptions::roleLabel(*current).key : QString();
}

int WorkspaceSwitcherViewModel::roleTone() const
{
    const auto &current = shell_.state().currentWorkspace;
    return current ? WorkspaceCaptions::roleLabel(*current).tone : ColorRole::Neutral;
}

bool WorkspaceSwitcherViewModel::isManagerMenu() const
{
    const auto &current = shell_.state().currentWorkspace;
    // Having no current workspace counts as a manager's menu, which showsUpgrade relies on.
    return !current || current->isManager;
}

bool WorkspaceSwitcherViewModel::showsUpgrade() const
{
    const auto &current = shell_.state().currentWorkspace;
    // True for a manager on the base plan and when there is no current workspace; a member who is
    // no manager never gets it, whatever the plan.
    return isManagerMenu() && (!current || current->isBasePlan());
}

int WorkspaceSwitcherViewModel::memberCount() const
{
    const auto &current = shell_.state().currentWorkspace;
    if (!current)
        return kMemberCountWithoutWorkspace;
    // A current workspace whose count is unknown gives 0, unlike the list items of workspaces(),
    // which fall back to 1.
    return int(current->membersCount.value_or(0));
}

void WorkspaceSwitcherViewModel::setSearchText(const QString &text)
{
    // An equal text emits nothing, which spares the listeners a needless rebuild of the lists.
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT changed();
}

void WorkspaceSwitcherViewModel::setCalendar(int calendar)
{
    // A value outside 0 to 2 is ignored and the earlier one stays, so the cast to
    // AppCalendarSystem in invitationsMatching gets only values from this range.
    if (calendar == calendar_ || calendar < 0 || calendar > 2)
        return;
    calendar_ = calendar;
    Q_EMIT changed();
}

void WorkspaceSwitcherViewModel::setLanguage(const QString &language)
{
    // An empty language leaves the last one in place.
    if (language.isEmpty() || language == language_)
        return;
    language_ = language;
    Q_EMIT changed();
}

bool WorkspaceSwitcherViewModel::showsOthers() const
{
    const ShellState &state = shell_.state();
    // The search text plays no part here, so a query without hits does not change the answer.
    return !state.workspaces.isEmpty() || !state.pendingInvitations.isEmpty();
}

QVariantList WorkspaceSwitcherViewModel::workspaces() const
{
    const ShellState &state = shell_.state();
    const QString query = search();
    // Holds copies, because the sort below must not reorder the shell's own list. If the shell has
    // A, B, C and D with B and D pinned, the result is B, D, A, C: the stable sort keeps the order
    // within both groups.
    QList<WorkspaceModel> shown;
    for (const WorkspaceModel &w : state.workspaces) {
        if (state.currentWorkspace && state.currentWorkspace->id == w.id)
            continue;
        // Only the name is lower-cased here, so the query must already be lower case to match.
        if (!query.isEmpty() && !w.name.toLower().contains(query))
            continue;
        shown.append(w);
    }
    // Pinned first; otherwise the shell's order.
    std::stable_sort(
        shown.begin(), shown.end(),
        [](const WorkspaceModel &a, const WorkspaceModel &b) { return a.isPinned && !b.isPinned; });
    QVariantList items;
    for (const WorkspaceModel &w : std::as_const(shown)) {
        WorkspaceMenuItem item;
        item.id = w.id;
        item.name = isolatedText(w.name);
        item.avatarUrl = w.avatarUrl.value_or(QString());
        // The label and tone below are filled in even when this is false, so a view has to look at
        // the flag before it draws the badge.
        item.showsPlanBadge = WorkspaceCaptions::showsPlanBadge(w.plan);
        item.planLabelKey = WorkspaceCaptions::planLabelKey(w.plan);
        item.planTone = WorkspaceCaptions::planBadgeTone(w.plan);
        item.isPinned = w.isPinned;
        item.planText = isolatedText(w.plan.trimmed());
        item.membersCount = w.membersCount ? int(*w.membersCount) : 1;
        const WorkspaceCaption role = WorkspaceCaptions::roleLabel(w);
        item.roleLabelKey = role.key;
        item.roleTone = role.tone;
        items.append(QVariant::fromValue(item));
    }
    return items;
}

QVariantList WorkspaceSwitcherViewModel::invitations() const
{
    return invitationsMatching(search());
}

QVariantList WorkspaceSwitcherViewModel::allInvitations() const
{
    // The empty query switches the filter off, so this list stays whole while the user searches.
    return invitationsMatching(QString());
}

QVariantList WorkspaceSwitcherViewModel::invitationsMatching(const QString &query) const
{
    // Read once, so that all items of one list are built against the same day even if midnight
    // passes meanwhile.
    const QDate today = QDate::currentDate();
    QVariantList items;
    for (const WorkspaceInvitation &invitation : shell_.state().pendingInvitations) {
        // A hit in either name is enough: an invitation is dropped only when both the business and
        // the inviter miss the query.
        if (!query.isEmpty() && !invitation.businessName.toLower().contains(query) &&
            !invitation.invitedByName.toLower().contains(query))
            continue;
        items.append(QVariant::fromValue(
            InvitationCardItem::of(invitation, AppCalendarSystem(calendar_), language_, today)));
    }
    return items;
}

QVariantList WorkspaceSwitcherViewModel::otherWorkspaceCards() const
{
    const ShellState &state = shell_.state();
    QVariantList items;
    // Unlike workspaces(), this keeps the shell's order, with neither search nor pinned-first
    // sorting. Without a current workspace each one gets a card.
    for (const WorkspaceModel &w : state.workspaces)
        if (!state.currentWorkspace || state.currentWorkspace->id != w.id)
            items.append(QVariant::fromValue(WorkspaceCardItem::of(w)));
    return items;
}

void WorkspaceSwitcherViewModel::switchTo(const QString &workspaceId)
{
    // An id that is not in the shell's list, such as one that has been removed since the menu was
    // drawn, is ignored.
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
    // The invitation is named by its workspace's id, and no lookup is made here: what happens with
    // an unknown id is left to the shell.
    shell_.acceptInvitation(workspaceId);
}

void WorkspaceSwitcherViewModel::declineInvitation(const QString &workspaceId)
{
    shell_.declineInvitation(workspaceId);
}

} // namespace vesk
