#pragma once

#include "billing_plan.h"
#include "core/records/user_profile.h"
#include "ledgora_connection.h"
#include "projects/app_project_member.h"
#include "projects/project_file.h"
#include "projects/project_model.h"
#include "user_lookup_result.h"
#include "wallet_balance.h"
#include "wallet_charge.h"
#include "wallet_transaction.h"
#include "workspace_invitation.h"
#include "workspace_member.h"
#include "workspace_model.h"
#include "workspace_plan_info.h"

#include <QByteArray>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class CancelToken;

// The one repository behind the shell, the workspace screens, the project screens and the
// current-user fetch. Failures reach callers as ApiException carrying the text a user is
// shown; reads that fall back on held or cached data say so below.
class ShellRepository
{
public:
    virtual ~ShellRepository() = default;

    // Workspaces. The detail never fails: held or cached data stands in. The list falls back
    // on the cached copies and fails only when the server cannot be read and no copy exists.
    virtual QCoro::Task<QList<WorkspaceModel>> getWorkspaces() = 0;
    virtual QCoro::Task<WorkspaceModel> getWorkspaceDetail(QString workspaceId,
                                                           bool forceRefresh = false) = 0;
    virtual QCoro::Task<WorkspaceModel> createWorkspace(QString name,
                                                        std::optional<QString> instructions,
                                                        QStringList memberIdentifiers) = 0;
    virtual QCoro::Task<WorkspaceModel> togglePinWorkspace(QString workspaceId, bool pinned) = 0;
    virtual QCoro::Task<WorkspaceModel> updateWorkspace(QString workspaceId, QString name,
                                                        QString instructions) = 0;
    virtual QCoro::Task<> deleteWorkspace(QString workspaceId) = 0;
    virtual QCoro::Task<> leaveWorkspace(QString workspaceId) = 0;
    // Returns the new picture's address (possibly empty).
    virtual QCoro::Task<QString> uploadWorkspaceAvatar(QString workspaceId, QByteArray image) = 0;

    // Members. The list never fails.
    virtual QCoro::Task<QList<WorkspaceMember>> getWorkspaceMembers(QString workspaceId) = 0;
    virtual QCoro::Task<WorkspaceMember>
    inviteWorkspaceMember(QString workspaceId, QString identifier, AppWorkspaceMemberRole role) = 0;
    virtual QCoro::Task<> removeWorkspaceMember(QString workspaceId, QString memberId) = 0;
    virtual QCoro::Task<> updateWorkspaceMemberRole(QString workspaceId, QString memberId,
                                                    AppWorkspaceMemberRole role) = 0;

    // Invitations. The list never fails; accepting and declining report their failures.
    virtual QCoro::Task<QList<WorkspaceInvitation>> getPendingInvitations() = 0;
    virtual QCoro::Task<WorkspaceModel> acceptInvitation(QString workspaceId) = 0;
    virtual QCoro::Task<> declineInvitation(QString workspaceId) = 0;

    // Projects. The list falls back on the cached projects; the selectable members on none.
    // Saving, pinning, deleting and deleting a file fail with "workspace.error_not_found" when
    // the project's workspace is not known, before any request. Sections and job titles, which
    // the server does not keep, are kept by the client (ProjectLocalStore) and put back into
    // every list read. A delete whose archive step went through but whose second delete did
    // not fails with ProjectArchivedNotDeleted.
    virtual QCoro::Task<QList<ProjectModel>> getProjects(QString workspaceId) = 0;
    virtual QCoro::Task<ProjectModel> createProject(QString workspaceId, QString name,
                                                    std::optional<QString> description,
                                                    QString iconName,
                                                    std::optional<QColor> color) = 0;
    virtual QCoro::Task<ProjectModel> togglePinProject(QString projectId, bool pinned,
                                                       std::optional<QString> workspaceId = {}) = 0;
    virtual QCoro::Task<ProjectModel> updateProject(ProjectModel project, bool statusOnly) = 0;
    virtual QCoro::Task<> deleteProject(QString projectId,
                                        std::optional<QString> workspaceId = {}) = 0;
    // A cancellation through the token fails the call as cancelled.
    virtual QCoro::Task<QList<UserLookupResult>>
    getProjectSelectableMembers(QString workspaceId, QString query,
                                std::shared_ptr<CancelToken> cancelToken = {}) = 0;
    virtual QCoro::Task<QList<ProjectFile>>
    getProjectFiles(QString projectId, std::optional<QString> workspaceId = {}) = 0;
    // Streams the local file to the server, so that a large file is never held in memory;
    // the token cancels the upload and the callback hears of the bytes sent so far.
    virtual QCoro::Task<ProjectFile>
    uploadProjectFile(QString projectId, QString filePath, QString fileName,
                      std::optional<QString> workspaceId = {},
                      std::shared_ptr<CancelToken> cancelToken = {},
                      std::function<void(qint64 sent, qint64 total)> onProgress = {}) = 0;
    virtual QCoro::Task<> deleteProjectFile(QString projectId, QString fileId,
                                            std::optional<QString> workspaceId = {}) = 0;

    // Project members. The list never fails; a change drops the held list, so that the next
    // read asks the server.
    virtual QCoro::Task<QList<AppProjectMember>> getProjectMembers(QString projectId) = 0;
    virtual QCoro::Task<AppProjectMember> inviteProjectMember(QString projectId, QString identifier,
                                                              QString jobTitle,
                                                              AppProjectMemberRole role) = 0;
    virtual QCoro::Task<> updateProjectMember(QString projectId, QString memberId,
                                              std::optional<AppProjectMemberRole> role,
                                              std::optional<QString> jobTitle) = 0;
    virtual QCoro::Task<> updateProjectMemberRole(QString projectId, QString memberId,
                                                  AppProjectMemberRole role) = 0;
    virtual QCoro::Task<> removeProjectMember(QString projectId, QString memberId) = 0;

    // Users. The search never fails.
    // A cancellation through the token gives an empty list.
    virtual QCoro::Task<QList<UserLookupResult>>
    searchUsers(QString query, std::shared_ptr<CancelToken> cancelToken = {}) = 0;
    virtual QCoro::Task<UserProfile> getCurrentUser() = 0;

    // Wallet and plans. A balance or plan that cannot be loaded and was never held fails: a
    // made-up 0 or base plan would be shown as the truth.
    virtual QCoro::Task<WalletBalance> getWalletBalance(QString workspaceId,
                                                        bool forceRefresh = false) = 0;
    virtual QCoro::Task<QList<WalletTransaction>> getWalletHistory(QString workspaceId,
                                                                   bool forceRefresh = false) = 0;
    virtual QCoro::Task<std::optional<LedgoraConnection>>
    getLedgoraConnection(QString workspaceId, bool forceRefresh = false) = 0;
    virtual QCoro::Task<WalletCharge> createWalletCharge(QString workspaceId, qint64 amount) = 0;
    virtual QCoro::Task<WalletCharge> verifyWalletCharge(QString chargeId, QString workspaceId) = 0;
    virtual QCoro::Task<QList<BillingPlan>> getBillingPlans(bool forceRefresh = false) = 0;
    virtual QCoro::Task<WorkspacePlanInfo> getWorkspaceMyPlan(QString workspaceId,
                                                              bool forceRefresh = false) = 0;
    virtual QCoro::Task<> subscribeToPlan(QString workspaceId, QString planCode) = 0;
};

} // namespace vesk
