#pragma once

#include "app_project_member.h"
#include "project_model.h"
#include "project_page_services.h"
#include "project_share_panel_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>

#include <optional>

namespace vesk {

// The projects page's share dialog: its own member list, read and changed through the
// repository directly (the shell's state is not touched). Its list changes only after the
// repository agreed; failures show as error toasts. Lives as long as the dialog.
class ProjectShareDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProjectScreens")

public:
    ProjectShareDialogController(ProjectPageServices services, ProjectModel project,
                                 QObject *parent = nullptr)
        : QObject(parent), services_(std::move(services)), project_(std::move(project))
    {}

    const ProjectModel &project() const { return project_; }
    const QList<AppProjectMember> &members() const { return members_; }
    Q_INVOKABLE void dismiss() { open_ = false; }

    // Whether the user may manage the members: the user's own row decides first, then the
    // project's role caption, then the user's standing in the current workspace.
    bool canManage() const;

    // Run once when the dialog opens; a failure keeps the list.
    QCoro::Task<> loadMembers();
    // Each answers whether the server agreed; a refusal has been shown as an error toast.
    // Only a given role reaches the server; the member keeps what is not given.
    QCoro::Task<bool> updateMember(QString memberId, std::optional<QString> jobTitle,
                                   std::optional<AppProjectMemberRole> role);
    QCoro::Task<bool> removeMember(AppProjectMember member);
    // The role defaults to member.
    QCoro::Task<bool> inviteMember(QString identifier, std::optional<QString> jobTitle,
                                   std::optional<AppProjectMemberRole> role);
    // The three above, for the share panel.
    ProjectShareOperations operations();

Q_SIGNALS:
    void membersChanged();

private:
    // Static: it is asked after awaits, when the dialog may be gone, so it must not be called
    // on the dialog itself.
    static bool isShown(const ProjectShareDialogController *guard) { return guard && guard->open_; }
    void setMembers(QList<AppProjectMember> members);

    ProjectPageServices services_;
    ProjectModel project_;
    QList<AppProjectMember> members_;
    bool open_ = true;
};

} // namespace vesk
