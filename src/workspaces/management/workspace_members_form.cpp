/*
 * Turns the dialog's loaded member list into what the members tab shows, laying local pending
 * roles and removals over it. Rows, count and empty state are worked out anew on each read, and
 * the one changed signal tells the view to read them again. Edits only alter the two pending lists
 * until applyPendingChanges sends them through the dialog, one awaited call at a time. After each
 * await a QPointer is tested before a member is touched, because the form may be gone by then.
 */
#include "workspace_members_form.h"

#include "ui_kit/theme/app_colors.h"
#include "workspace_management_controller.h"
#include "workspace_member_row.h"
#include "workspaces/workspace_shell_access.h"

#include <QPointer>

namespace vesk {

namespace {

int roleTone(AppWorkspaceMemberRole role)
{
    // Guest leaves the switch to share Neutral with values outside the three cases; without a
    // default label the compiler can warn when a role is added.
    switch (role) {
    case AppWorkspaceMemberRole::manager:
        return ColorRole::Success;
    case AppWorkspaceMemberRole::member:
        return ColorRole::Info;
    case AppWorkspaceMemberRole::guest:
        break;
    }
    return ColorRole::Neutral;
}

} // namespace

WorkspaceMembersForm::WorkspaceMembersForm(WorkspaceManagementController &dialog)
    : QObject(&dialog), dialog_(dialog), inviteText_(new AppTextController(this))
{
    // Typed text goes through a slot of its own, since an edit may have to drop the picked person
    // before changed goes out.
    connect(inviteText_, &AppTextController::textChanged, this,
            &WorkspaceMembersForm::onInviteTextChanged);
    // The rows follow the shown workspace, and the empty state the connection.
    connect(&dialog.services().shell, &WorkspaceShellAccess::changed, this,
            &WorkspaceMembersForm::changed);
}

WorkspaceModel WorkspaceMembersForm::workspace() const
{
    return dialog_.shownWorkspace();
}

QString WorkspaceMembersForm::workspaceId() const
{
    return workspace().id;
}

bool WorkspaceMembersForm::canManageMembers() const
{
    return workspace().permissions.canManageMembers;
}

void WorkspaceMembersForm::setSearchText(const QString &text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT changed();
}

void WorkspaceMembersForm::setInviteRole(int role)
{
    // The int is cast to the enum only after this check, which relies on manager having the lowest
    // value and guest the highest.
    if (role < int(AppWorkspaceMemberRole::manager) || role > int(AppWorkspaceMemberRole::guest) ||
        role == int(inviteRole_))
        return;
    inviteRole_ = AppWorkspaceMemberRole(role);
    Q_EMIT changed();
}

std::optional<AppWorkspaceMemberRole>
WorkspaceMembersForm::pendingRoleOf(const QString &memberId) const
{
    // The first match is the only one: setPendingRole drops a member's old entry before it appends
    // a new one.
    for (const auto &[id, role] : pendingRoles_)
        if (id == memberId)
            return role;
    return std::nullopt;
}

void WorkspaceMembersForm::dropPendingRole(const QString &memberId)
{
    pendingRoles_.removeIf([&](const auto &entry) { return entry.first == memberId; });
}

// ---- What the tab shows ----

QList<WorkspaceMember> WorkspaceMembersForm::visibleMembers() const
{
    const bool manager = workspace().isManager;
    // A blank search filters nothing out; " AnN " becomes "ann" and finds "Joanna".
    const QString search = searchText_.trimmed().toLower();
    QList<WorkspaceMember> shown;
    for (const WorkspaceMember &m : dialog_.memberList()) {
        if (m.isRemoved() || pendingRemovals_.contains(m.id))
            continue;
        if (!manager && m.isPending())
            continue;
        if (!search.isEmpty() && !m.name.toLower().contains(search) &&
            !m.identifier.toLower().contains(search))
            continue;
        shown.append(m);
    }
    return shown;
}

int WorkspaceMembersForm::emptyState() const
{
    // Rows come first, so members already loaded stay on show when the connection drops.
    if (!visibleMembers().isEmpty())
        return NotEmpty;
    if (dialog_.services().shell.isOffline() && searchText_.trimmed().isEmpty())
        return Offline;
    return NoMembers;
}

void WorkspaceMembersForm::retry()
{
    dialog_.retryMembers();
}

int WorkspaceMembersForm::count() const
{
    const bool manager = workspace().isManager;
    int n = 0;
    // Keep these conditions in step with visibleMembers, or the number and the unsearched rows
    // disagree. With five loaded, one removed and one invited, a manager gets 4 and anyone else 3.
    for (const WorkspaceMember &m : dialog_.memberList())
        if (!m.isRemoved() && !pendingRemovals_.contains(m.id) && (manager || !m.isPending()))
            ++n;
    return n;
}

bool WorkspaceMembersForm::isCurrentUser(const WorkspaceMember &member) const
{
    // The member's own flag is enough even without a user profile. The later comparisons each skip
    // an empty profile value, so that two blanks never count as the same person.
    if (member.isCurrentUser)
        return true;
    const std::optional<UserProfile> user = dialog_.services().shell.currentUser();
    if (!user)
        return false;
    const QString identifier = member.identifier.toLower();
    if (!user->id.isEmpty() && user->id == member.id)
        return true;
    if (!user->email.isEmpty() && user->email.toLower() == identifier)
        return true;
    if (!user->username.isEmpty()) {
        const QString username = user->username.toLower();
        // Username "ann" fits the identifiers "ann" and "@ann", and also a member named "Ann".
        if (username == identifier || QLatin1Char('@') + username == identifier ||
            username == member.name.toLower())
            return true;
    }
    return !user->displayName.isEmpty() &&
           user->displayName.trimmed().toLower() == member.name.trimmed().toLower();
}

bool WorkspaceMembersForm::isOwnerMember(const WorkspaceMember &member) const
{
    // A missing owner id becomes empty, and the check below keeps it from matching a member whose
    // id is empty.
    const QString ownerId = workspace().ownerId.value_or(QString());
    return member.isOwner || (!ownerId.isEmpty() && ownerId == member.id);
}

QVariantList WorkspaceMembersForm::rows() const
{
    const bool manage = canManageMembers();
    QVariantList list;
    for (const WorkspaceMember &m : visibleMembers()) {
        WorkspaceMemberRow row;
        row.id = m.id;
        row.name = m.name;
        row.identifier = m.identifier;
        row.identifierLeftToRight = m.identifier.contains(QLatin1Char('@'));
        row.avatarUrl = m.avatarUrl.value_or(QString());
        row.isOnline = m.isOnline;
        row.isYou = isCurrentUser(m);
        row.isPending = m.isPending();
        const QString title = m.roleTitle.value_or(QString());
        if (!title.trimmed().isEmpty() && !title.startsWith(QLatin1String("auto_")))
            row.roleTitle = title;
        // Role, label and tone all come from this one value, so they cannot disagree within a row.
        const AppWorkspaceMemberRole role = pendingRoleOf(m.id).value_or(m.role);
        row.role = int(role);
        row.roleLabelKey = workspaceMemberRoleLabelKey(role);
        row.roleTone = roleTone(role);
        const bool owner = isOwnerMember(m);
        // Ownership is tested first, so owners get their badge on their own row too. The dropdown
        // is left for exactly the rows where canRemove below is true.
        if (owner)
            row.roleControl = WorkspaceMemberRow::OwnerBadge;
        else if (!manage || row.isYou)
            row.roleControl = WorkspaceMemberRow::RoleBadge;
        else
            row.roleControl = WorkspaceMemberRow::RoleDropdown;
        row.canRemove = manage && !row.isYou && !owner;
        list.append(QVariant::fromValue(row));
    }
    return list;
}

QStringList WorkspaceMembersForm::excludedIdentifiers() const
{
    QStringList entries;
    for (const WorkspaceMember &m : dialog_.memberList()) {
        // Someone marked for removal stops being excluded at once, before the removal is sent.
        // Invited members stay excluded for everyone, unlike in visibleMembers.
        if (m.isRemoved() || pendingRemovals_.contains(m.id))
            continue;
        entries.append(m.id);
        for (const QString &more : {m.userId.value_or(QString()), m.identifier, m.name})
            if (!more.isEmpty())
                entries.append(more);
    }
    // The owner is excluded even when the member list does not hold them; the id may then appear
    // twice.
    const QString ownerId = workspace().ownerId.value_or(QString());
    if (!ownerId.isEmpty())
        entries.append(ownerId);
    return entries;
}

// ---- Inviting ----

void WorkspaceMembersForm::pick(const UserLookupResult &person)
{
    picked_ = person;
    Q_EMIT changed();
}

void WorkspaceMembersForm::onInviteTextChanged()
{
    const QString text = inviteText_->text();
    // The comparison is exact, so even a trailing space drops the pick, and the typed text is what
    // gets sent.
    if (picked_ && text != picked_->displayName() && text != picked_->handle())
        picked_.reset();
    Q_EMIT changed();
}

void WorkspaceMembersForm::invite()
{
    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle.
    sendInvitation();
}

QCoro::Task<> WorkspaceMembersForm::sendInvitation()
{
    // A pick sends the person's id, not the name or handle shown in the field.
    const QString identifier = picked_ ? picked_->id : inviteText_->text().trimmed();
    // The inviting_ test stops a second click from sending another invitation while one is under
    // way.
    if (identifier.isEmpty() || inviting_)
        co_return;
    QPointer<WorkspaceMembersForm> self(this);
    inviting_ = true;
    Q_EMIT changed();
    const bool invited = co_await dialog_.inviteMember(identifier, inviteRole_);
    if (!self)
        co_return;
    // After a refusal the text and the pick stay, ready for another try.
    if (invited) {
        picked_.reset();
        inviteText_->clear();
    }
    // Reset on either outcome, since canInvite stays false while this is set.
    inviting_ = false;
    Q_EMIT changed();
}

// ---- Pending changes ----

void WorkspaceMembersForm::markForRemoval(const QString &memberId)
{
    // Marking twice keeps one entry, at its first place in the sending order.
    if (!pendingRemovals_.contains(memberId))
        pendingRemovals_.append(memberId);
    dropPendingRole(memberId);
    Q_EMIT changed();
}

void WorkspaceMembersForm::setPendingRole(const QString &memberId, int role)
{
    if (role < int(AppWorkspaceMemberRole::manager) || role > int(AppWorkspaceMemberRole::guest))
        return;
    const auto chosen = AppWorkspaceMemberRole(role);
    std::optional<AppWorkspaceMemberRole> loaded;
    for (const WorkspaceMember &m : dialog_.memberList())
        if (m.id == memberId)
            loaded = m.role;
    // Dropping first keeps one entry per member and lets a choice be undone: for a loaded member
    // role, guest adds an entry and going back to member leaves none. An id missing from the list
    // has no loaded role to compare with, so its choice is kept.
    dropPendingRole(memberId);
    if (!loaded || *loaded != chosen)
        pendingRoles_.append({memberId, chosen});
    Q_EMIT changed();
}

void WorkspaceMembersForm::discardPendingChanges()
{
    pendingRoles_.clear();
    pendingRemovals_.clear();
    Q_EMIT changed();
}

QCoro::Task<> WorkspaceMembersForm::applyPendingChanges()
{
    if (!hasPendingChanges())
        co_return;
    QPointer<WorkspaceMembersForm> self(this);
    // Copies, because the pending lists can change during an await and would upset a loop running
    // over them. Marks added meanwhile are not in this batch and stay pending.
    QList<std::pair<QString, AppWorkspaceMemberRole>> roles = pendingRoles_;
    QStringList removals = pendingRemovals_;
    // The owner is never sent, whatever was marked for it.
    QStringList owners;
    for (const WorkspaceMember &m : dialog_.memberList())
        if (isOwnerMember(m))
            owners.append(m.id);
    roles.removeIf([&](const auto &entry) { return owners.contains(entry.first); });
    removals.removeIf([&](const QString &id) { return owners.contains(id); });

    for (const QString &id : std::as_const(removals)) {
        const bool removed = co_await dialog_.removeMember(id);
        // The loop's id lives in the coroutine's own copy, but pendingRemovals_ belongs to the
        // form, hence the test before it is used.
        if (!self)
            co_return;
        if (removed)
            pendingRemovals_.removeAll(id);
    }
    // The copied removals are consulted here because they still hold the ids that pendingRemovals_
    // lost when their removal succeeded.
    for (const auto &entry : std::as_const(roles)) {
        const QString id = entry.first;
        // A member on the way out keeps no role, whether the removal went through or not.
        if (removals.contains(id))
            continue;
        const bool updated = co_await dialog_.updateMemberRole(id, entry.second);
        if (!self)
            co_return;
        if (updated)
            dropPendingRole(id);
    }
    // Marks cleared along the way are announced together, once the whole batch has been answered.
    Q_EMIT changed();
}

} // namespace vesk
