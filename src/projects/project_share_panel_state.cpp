/*
 * Holds the share panel's unsaved changes as an overlay on the member list it was given. Marks and
 * edits go into pending containers keyed by member id, and visibleMembers lays them over members_
 * for the views, so the stored list is never edited in place. saveChanges sends the entries
 * through the callbacks and drops each one as it succeeds; the new values then have to arrive
 * through setMembers. The invitation fields and the copied-link confirmation are separate from
 * this and take effect without a save.
 */
#include "project_share_panel_state.h"

#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/logging/app_logger.h"
#include "ui_kit/input/clipboard_copy.h"
#include "ui_kit/theme/app_colors.h"

#include <QGuiApplication>
#include <QPointer>
#include <QVariantMap>

namespace vesk {

namespace {

// Gives blank and missing titles one form so that they compare equal: "  Lead " becomes "Lead",
// and "   " becomes no title.
std::optional<QString> normalizedTitle(const std::optional<QString> &title)
{
    if (!title || title->trimmed().isEmpty())
        return std::nullopt;
    return title->trimmed();
}

} // namespace

// The translation service is held by reference and must outlive this object. showToast may be
// empty; saving then ends without a message.
ProjectSharePanelState::ProjectSharePanelState(ProjectShareOperations operations,
                                               const TranslationService &translations,
                                               std::function<void(const QString &, int)> showToast,
                                               QObject *parent)
    : QObject(parent), operations_(std::move(operations)), translations_(translations),
      showToast_(std::move(showToast))
{
    copiedTimer_.setSingleShot(true);
    connect(&copiedTimer_, &QTimer::timeout, this, [this] {
        copied_ = false;
        Q_EMIT changed();
    });
}

void ProjectSharePanelState::setProject(const ProjectModel &project)
{
    project_ = project;
    Q_EMIT changed();
}

void ProjectSharePanelState::setMembers(const QList<AppProjectMember> &members)
{
    members_ = members;
    Q_EMIT changed();
}

void ProjectSharePanelState::setMayManage(bool mayManage)
{
    if (mayManage_ == mayManage)
        return;
    mayManage_ = mayManage;
    Q_EMIT changed();
}

// The pointer leads into members_ and is valid only until the list is next replaced, so it must
// not be held across a wait.
const AppProjectMember *ProjectSharePanelState::memberById(const QString &id) const
{
    for (const AppProjectMember &member : members_)
        if (member.id == id)
            return &member;
    return nullptr;
}

// A false mayManage_ settles the matter. Otherwise the user's own row decides, and mayManage_
// alone suffices only when the list has no such row.
bool ProjectSharePanelState::canManage() const
{
    if (!mayManage_)
        return false;
    for (const AppProjectMember &member : members_)
        if (member.isCurrentUser)
            return isProjectManagerOrOwner(member, translations_);
    return true;
}

// editedIds_ need not be asked: applyEdit lists an id there only while one of the two maps holds
// an entry for it.
bool ProjectSharePanelState::hasPendingChanges() const
{
    return !pendingRemovals_.isEmpty() || !pendingRoles_.isEmpty() || !pendingJobTitles_.isEmpty();
}

QList<AppProjectMember> ProjectSharePanelState::visibleMembers() const
{
    QList<AppProjectMember> visible;
    for (const AppProjectMember &member : members_) {
        if (pendingRemovals_.contains(member.id))
            continue;
        AppProjectMember shown = member;
        // The contains test is needed because value() returns a default role for a missing id,
        // which could not be told from a real one.
        if (pendingRoles_.contains(member.id))
            shown.role = pendingRoles_.value(member.id);
        // A pending "no job title" keeps showing the old one: the update cannot clear it.
        const std::optional<QString> title = pendingJobTitles_.value(member.id);
        if (title)
            shown.jobTitle = title;
        visible.append(shown);
    }
    return visible;
}

QStringList ProjectSharePanelState::excludedInviteKeys() const
{
    QStringList keys;
    const auto add = [&keys](const QString &value) {
        if (!value.isEmpty())
            keys.append(value);
    };
    // Starting from the visible members means that someone marked for removal no longer blocks the
    // search, even before the save.
    for (const AppProjectMember &member : visibleMembers()) {
        if (member.status.toLower() == QLatin1String("removed"))
            continue;
        add(member.id);
        add(member.userId.value_or(QString()));
        add(member.email.value_or(QString()));
        add(member.fullName);
    }
    add(project_.ownerName.value_or(QString()));
    return keys;
}

bool ProjectSharePanelState::isOwnerMember(const AppProjectMember &member) const
{
    if (member.isOwner)
        return true;
    // Without the flag, the role caption decides. It may be the Persian word, the current
    // language's translation, or "owner" in any letter case; the first two must match exactly.
    const QString label = member.roleLabel.value_or(QString());
    if (label.isEmpty())
        return false;
    return label == QStringLiteral("مالک") ||
           label == translations_.translate(QStringLiteral("project_share.owner")) ||
           label.toLower() == QLatin1String("owner");
}

bool ProjectSharePanelState::isEditable(const AppProjectMember &member) const
{
    return canManage() && !isOwnerMember(member) && !member.isCurrentUser;
}

void ProjectSharePanelState::markForRemoval(const QString &memberId)
{
    if (memberId.isEmpty() || pendingRemovals_.contains(memberId))
        return;
    pendingRemovals_.append(memberId);
    // A removal replaces earlier edits of the same member; otherwise the save would remove the
    // member and then try to update them.
    pendingRoles_.remove(memberId);
    pendingJobTitles_.remove(memberId);
    editedIds_.removeAll(memberId);
    Q_EMIT changed();
}

void ProjectSharePanelState::applyEdit(const QString &memberId, AppProjectMemberRole role,
                                       const std::optional<QString> &jobTitle)
{
    const AppProjectMember *base = memberById(memberId);
    // For an id not in the list, the given values serve as their own base, so nothing becomes
    // pending.
    const AppProjectMemberRole baseRole = base ? base->role : role;
    const std::optional<QString> baseTitle =
        base ? normalizedTitle(base->jobTitle) : normalizedTitle(jobTitle);
    // Returning to the stored value withdraws the change. With a stored role of member and title
    // "Lead", an answer of manager and " Lead " leaves only the role pending; a second answer of
    // member and "Lead" leaves nothing.
    if (role == baseRole)
        pendingRoles_.remove(memberId);
    else
        pendingRoles_.insert(memberId, role);
    const std::optional<QString> title = normalizedTitle(jobTitle);
    if (title == baseTitle)
        pendingJobTitles_.remove(memberId);
    else
        pendingJobTitles_.insert(memberId, title);
    // Removing before appending keeps the id unique and moves it to the end, so edits are sent in
    // the order of their latest change.
    editedIds_.removeAll(memberId);
    if (pendingRoles_.contains(memberId) || pendingJobTitles_.contains(memberId))
        editedIds_.append(memberId);
    Q_EMIT changed();
}

void ProjectSharePanelState::discardChanges()
{
    // A running save has already copied the ids it will send and still looks up their pending
    // values, so these must not be cleared under it.
    if (saving_)
        return;
    pendingRemovals_.clear();
    pendingRoles_.clear();
    pendingJobTitles_.clear();
    editedIds_.clear();
    Q_EMIT changed();
}

QCoro::Task<> ProjectSharePanelState::saveChanges()
{
    // saving_ is set before the first wait, so a second call during the save returns at once.
    if (saving_ || !hasPendingChanges())
        co_return;
    saving_ = true;
    Q_EMIT changed();
    QPointer<ProjectSharePanelState> self(this);
    bool allSaved = true;
    // The loop walks a copy because entries leave pendingRemovals_ as they succeed. With A, B and
    // C marked and B refused, A is gone, B and C stay with all edits, and the next save starts at
    // B.
    const QStringList removals = pendingRemovals_;
    for (const QString &id : removals) {
        AppProjectMember member;
        if (const AppProjectMember *held = memberById(id)) {
            // Copied because setMembers may replace the list while the removal is awaited.
            member = *held;
        } else {
            // Gone from the list meanwhile: still handed on, by its id.
            member.id = id;
            member.role = AppProjectMemberRole::member;
        }
        const bool done = co_await operations_.remove(member);
        // The panel may be destroyed during the wait; from then on no member can be touched, not
        // even to reset saving_.
        if (!self)
            co_return;
        if (!done) {
            allSaved = false;
            break;
        }
        pendingRemovals_.removeAll(id);
        Q_EMIT changed();
    }
    if (allSaved) {
        const QStringList edited = editedIds_;
        for (const QString &id : edited) {
            // A member marked for removal while the edits are being sent is skipped here; that
            // removal waits for the next save.
            if (pendingRemovals_.contains(id))
                continue;
            // Stays empty when only the job title changed, so the update carries no role.
            std::optional<AppProjectMemberRole> role;
            if (pendingRoles_.contains(id))
                role = pendingRoles_.value(id);
            const std::optional<QString> title = pendingJobTitles_.value(id);
            const bool done = co_await operations_.update(id, role, title);
            if (!self)
                co_return;
            if (!done) {
                allSaved = false;
                break;
            }
            pendingRoles_.remove(id);
            pendingJobTitles_.remove(id);
            editedIds_.removeAll(id);
            Q_EMIT changed();
        }
    }
    saving_ = false;
    Q_EMIT changed();
    if (allSaved && showToast_)
        showToast_(translations_.translate(QStringLiteral("project_share.changes_saved_success")),
                   ColorRole::Success);
}

void ProjectSharePanelState::setInviteText(const QString &text)
{
    inviteText_ = text;
    // Text equal to the picked person's name or handle keeps the pick, so a view can write either
    // into the field after picking. Any other text drops it, and the invitation then goes to what
    // was typed.
    if (invitee_ && text != invitee_->displayName() && text != invitee_->handle())
        invitee_.reset();
    Q_EMIT changed();
}

void ProjectSharePanelState::setJobTitleText(const QString &text)
{
    jobTitleText_ = text;
    Q_EMIT changed();
}

void ProjectSharePanelState::setInviteRole(AppProjectMemberRole role)
{
    inviteRole_ = role;
    Q_EMIT changed();
}

void ProjectSharePanelState::pickInvitee(const UserLookupResult &person)
{
    invitee_ = person;
    Q_EMIT changed();
}

QCoro::Task<> ProjectSharePanelState::invite()
{
    // The target, title and role are copied before the fields are emptied. Emptying them before
    // the wait makes a second call find no target and return, and a refused invitation does not
    // bring the text back.
    const QString target = invitee_ ? invitee_->id : inviteText_.trimmed();
    if (target.isEmpty())
        co_return;
    std::optional<QString> title;
    if (!jobTitleText_.trimmed().isEmpty())
        title = jobTitleText_.trimmed();
    const AppProjectMemberRole role = inviteRole_;
    inviteText_.clear();
    jobTitleText_.clear();
    invitee_.reset();
    inviteRole_ = AppProjectMemberRole::member;
    Q_EMIT inviteCleared();
    Q_EMIT changed();
    // Nothing of this object is used after the wait, so no guard pointer is needed.
    co_await operations_.invite(target, title, role);
}

QVariantList ProjectSharePanelState::rows() const
{
    QVariantList list;
    for (const AppProjectMember &member : visibleMembers())
        list.append(
            QVariantMap{{QStringLiteral("id"), member.id},
                        {QStringLiteral("name"), isolatedText(member.fullName)},
                        {QStringLiteral("email"), isolatedText(member.email.value_or(QString()))},
                        {QStringLiteral("avatar"), member.avatar.value_or(QString())},
                        {QStringLiteral("online"), member.online},
                        {QStringLiteral("isCurrentUser"), member.isCurrentUser},
                        {QStringLiteral("isOwner"), isOwnerMember(member)},
                        {QStringLiteral("role"), int(member.role)},
                        {QStringLiteral("jobTitle"),
                         isolatedText(member.jobTitle.value_or(QString()).trimmed())},
                        {QStringLiteral("editable"), isEditable(member)}});
    return list;
}

void ProjectSharePanelState::setInviteRoleValue(int role)
{
    // Views pass plain integers, so values outside guest to manager are ignored before the cast.
    // This relies on those two being the ends of the enum's accepted range.
    if (role >= int(AppProjectMemberRole::guest) && role <= int(AppProjectMemberRole::manager))
        setInviteRole(AppProjectMemberRole(role));
}

void ProjectSharePanelState::edit(const QString &memberId, int role, const QString &jobTitle)
{
    if (role < int(AppProjectMemberRole::guest) || role > int(AppProjectMemberRole::manager))
        return;
    applyEdit(memberId, AppProjectMemberRole(role),
              jobTitle.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(jobTitle));
}

void ProjectSharePanelState::copyLink()
{
    // Does nothing until setLogger was called, as the copy needs a logger, and the confirmation
    // appears only when the copy reports success.
    if (logger_ && copyTextToClipboard(QGuiApplication::clipboard(), shareLink(webHost_), *logger_))
        markCopied();
}

QString ProjectSharePanelState::shareLink(const QString &webHost) const
{
    QString host = webHost;
    // Trailing slashes are dropped so that the path has exactly one: "host//" with project id "42"
    // gives "host/p/42".
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/p/") + project_.id;
}

void ProjectSharePanelState::markCopied()
{
    copied_ = true;
    // Starting a running timer restarts it: copies at 0 and 1500 ms keep the confirmation up until
    // 3500 ms.
    copiedTimer_.start(kCopiedMs);
    Q_EMIT changed();
}

} // namespace vesk
