#include "project_share_dialog_controller.h"

#include "ui_kit/theme/app_colors.h"
#include "workspaces/data/shell_repository.h"

#include <QPointer>

namespace vesk {

void ProjectShareDialogController::setMembers(QList<AppProjectMember> members)
{
    members_ = std::move(members);
    Q_EMIT membersChanged();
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

QCoro::Task<> ProjectShareDialogController::updateMember(QString memberId,
                                                         std::optional<QString> jobTitle,
                                                         std::optional<AppProjectMemberRole> role)
{
    QPointer<ProjectShareDialogController> self(this);
    try {
        co_await services_.repository.updateProjectMember(project_.id, memberId, role, jobTitle);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (isShown(self))
            services_.errorToast(error);
        co_return;
    }
    if (!isShown(self))
        co_return;
    QList<AppProjectMember> members = members_;
    for (AppProjectMember &member : members)
        if (member.id == memberId)
            member = member.copyWith(jobTitle, role);
    setMembers(members);
}

QCoro::Task<> ProjectShareDialogController::removeMember(AppProjectMember member)
{
    QPointer<ProjectShareDialogController> self(this);
    try {
        co_await services_.repository.removeProjectMember(project_.id, member.id);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (isShown(self))
            services_.errorToast(error);
        co_return;
    }
    if (!isShown(self))
        co_return;
    QList<AppProjectMember> members = members_;
    members.removeIf([&](const AppProjectMember &m) { return m.id == member.id; });
    setMembers(members);
    services_.toastKey("project_share.member_removed_success", ColorRole::Success);
}

QCoro::Task<> ProjectShareDialogController::inviteMember(QString identifier,
                                                         std::optional<QString> jobTitle,
                                                         std::optional<AppProjectMemberRole> role)
{
    QPointer<ProjectShareDialogController> self(this);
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
        co_return;
    }
    if (!isShown(self))
        co_return;
    QList<AppProjectMember> members = members_;
    members.append(invited);
    setMembers(members);
    services_.toastKey("project_share.invite_success", ColorRole::Success);
}

} // namespace vesk
