/*
 * Keeps a project's member list in step with the repository while a share dialog is open. Each
 * change takes the same path: send it, wait, check that the dialog still exists and is open, then
 * replace members_ through setMembers, which notifies listeners. operations() wraps the three
 * changes as callbacks for the share panel, which acts only on their true or false answers. Since
 * the dialog can be dismissed or destroyed during a wait, each member coroutine takes a QPointer
 * to itself before waiting and asks it afterwards.
 */
#include "project_share_dialog_controller.h"

#include "ui_kit/theme/app_colors.h"
#include "workspaces/data/shell_repository.h"

#include "project_shell_access.h"
#include "projects_view_model.h"

#include <QPointer>

namespace vesk {

void ProjectShareDialogController::setMembers(QList<AppProjectMember> members)
{
    members_ = std::move(members);
    Q_EMIT membersChanged();
}

// The answer depends on members_, which is empty until loadMembers succeeds, so a caller has to
// ask again after membersChanged.
bool ProjectShareDialogController::canManage() const
{
    return services_.mayManageProject(project_, members_);
}

namespace {

// Coroutines of their own, so that what they need lives in their frame and not in the
// callers' closures.
QCoro::Task<bool> inviteThrough(QPointer<ProjectShareDialogController> dialog, QString identifier,
                                std::optional<QString> jobTitle, AppProjectMemberRole role)
{
    if (!dialog)
        co_return false;
    const bool done = co_await dialog->inviteMember(identifier, jobTitle, role);
    co_return done;
}

QCoro::Task<bool> removeThrough(QPointer<ProjectShareDialogController> dialog,
                                AppProjectMember member)
{
    if (!dialog)
        co_return false;
    const bool done = co_await dialog->removeMember(member);
    co_return done;
}

QCoro::Task<bool> updateThrough(QPointer<ProjectShareDialogController> dialog, QString memberId,
                                std::optional<AppProjectMemberRole> role,
                                std::optional<QString> jobTitle)
{
    if (!dialog)
        co_return false;
    // The panel's callback passes the role before the job title, while updateMember takes them the
    // other way round.
    const bool done = co_await dialog->updateMember(memberId, jobTitle, role);
    co_return done;
}

} // namespace

ProjectShareOperations ProjectShareDialogController::operations()
{
    // The callbacks can be copied and may outlive the dialog. A QPointer becomes null when the
    // dialog is destroyed, and a later call then answers false without sending a request.
    QPointer<ProjectShareDialogController> self(this);
    ProjectShareOperations ops;
    ops.invite = [self](QString identifier, std::optional<QString> jobTitle,
                        AppProjectMemberRole role) {
        return inviteThrough(self, std::move(identifier), std::move(jobTitle), role);
    };
    ops.remove = [self](AppProjectMember member) { return removeThrough(self, std::move(member)); };
    ops.update = [self](QString memberId, std::optional<AppProjectMemberRole> role,
                        std::optional<QString> jobTitle) {
        return updateThrough(self, std::move(memberId), role, std::move(jobTitle));
    };
    return ops;
}

QCoro::Task<> ProjectShareDialogController::loadMembers()
{
    QPointer<ProjectShareDialogController> self(this);
    try {
        const QList<AppProjectMember> members =
            co_await services_.repository.getProjectMembers(project_.id);
        if (isShown(self))
            setMembers(members);
    } catch (...) {
        // The list stays as it was.
    }
}

QCoro::Task<bool>
ProjectShareDialogController::updateMember(QString memberId, std::optional<QString> jobTitle,
                                           std::optional<AppProjectMemberRole> role)
{
    QPointer<ProjectShareDialogController> self(this);
    try {
        co_await services_.repository.updateProjectMember(project_.id, memberId, role, jobTitle);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // services_ belongs to the dialog, so it may be touched only once the guard has confirmed
        // that the dialog is still there.
        if (isShown(self))
            services_.errorToast(error);
        co_return false;
    }
    // False can also follow a change the server accepted: the dialog closed during the wait, so
    // its list is left alone.
    if (!isShown(self))
        co_return false;
    // Copied after the wait, not before it, so that changes other operations made to the list
    // meanwhile are kept.
    QList<AppProjectMember> members = members_;
    for (AppProjectMember &member : members)
        if (member.id == memberId)
            member = member.copyWith(jobTitle, role);
    setMembers(members);
    co_return true;
}

QCoro::Task<bool> ProjectShareDialogController::removeMember(AppProjectMember member)
{
    QPointer<ProjectShareDialogController> self(this);
    try {
        // Only the id is used, so the panel can pass a member that has nothing but its id filled
        // in.
        co_await services_.repository.removeProjectMember(project_.id, member.id);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (isShown(self))
            services_.errorToast(error);
        co_return false;
    }
    if (!isShown(self))
        co_return false;
    QList<AppProjectMember> members = members_;
    members.removeIf([&](const AppProjectMember &m) { return m.id == member.id; });
    setMembers(members);
    services_.toastKey("project_share.member_removed_success", ColorRole::Success);
    co_return true;
}

QCoro::Task<bool>
ProjectShareDialogController::inviteMember(QString identifier, std::optional<QString> jobTitle,
                                           std::optional<AppProjectMemberRole> role)
{
    QPointer<ProjectShareDialogController> self(this);
    // Declared outside the try block because the answer is still needed after it.
    AppProjectMember invited;
    try {
        const AppProjectMember answered = co_await services_.repository.inviteProjectMember(
            project_.id, identifier, jobTitle.value_or(QString()),
            role.value_or(AppProjectMemberRole::member));
        invited = answered;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (isShown(self))
            services_.errorToast(error);
        co_return false;
    }
    if (!isShown(self))
        co_return false;
    QList<AppProjectMember> members = members_;
    // The server's record is appended rather than the typed fields, so the new row carries the id
    // that later updates and removals send.
    members.append(invited);
    setMembers(members);
    services_.toastKey("project_share.invite_success", ColorRole::Success);
    co_return true;
}

} // namespace vesk
