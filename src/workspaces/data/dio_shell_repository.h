#pragma once

#include "core/app/liveness.h"
#include "core/network/request_flight.h"
#include "shell_repository.h"

#include <QHash>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class ApiClient;
class ApiError;
class AppLogger;
class ConnectivityService;
class LocalCacheService;
class SecureStorageService;
class TranslationService;

// ShellRepository over the shared HTTP client, the session store and the local cache. It
// keeps what it read in memory for as long as it lives (details, member lists, wallets, plans,
// project members and files) and drops entries where a change makes them stale; nothing of it
// reaches the disk except the two cached copies of the workspace list and the project lists.
//
// Its lines go to the logger at debug level, each starting "DioShellRepository: " and naming
// the operation; they never carry what a user typed to find a person.
class DioShellRepository : public ShellRepository
{
public:
    DioShellRepository(ApiClient &client, SecureStorageService &storage, LocalCacheService &cache,
                       ConnectivityService &connectivity, const TranslationService &translations,
                       std::shared_ptr<AppLogger> logger);
    ~DioShellRepository() override;

    QCoro::Task<QList<WorkspaceModel>> getWorkspaces() override;
    QCoro::Task<WorkspaceModel> getWorkspaceDetail(QString workspaceId,
                                                   bool forceRefresh = false) override;
    QCoro::Task<WorkspaceModel> createWorkspace(QString name, std::optional<QString> instructions,
                                                QStringList memberIdentifiers) override;
    QCoro::Task<WorkspaceModel> togglePinWorkspace(QString workspaceId, bool pinned) override;
    QCoro::Task<WorkspaceModel> updateWorkspace(QString workspaceId, QString name,
                                                QString instructions) override;
    QCoro::Task<> deleteWorkspace(QString workspaceId) override;
    QCoro::Task<> leaveWorkspace(QString workspaceId) override;
    QCoro::Task<QString> uploadWorkspaceAvatar(QString workspaceId, QByteArray image) override;

    QCoro::Task<QList<WorkspaceMember>> getWorkspaceMembers(QString workspaceId) override;
    QCoro::Task<WorkspaceMember> inviteWorkspaceMember(QString workspaceId, QString identifier,
                                                       AppWorkspaceMemberRole role) override;
    QCoro::Task<> removeWorkspaceMember(QString workspaceId, QString memberId) override;
    QCoro::Task<> updateWorkspaceMemberRole(QString workspaceId, QString memberId,
                                            AppWorkspaceMemberRole role) override;

    QCoro::Task<QList<WorkspaceInvitation>> getPendingInvitations() override;
    QCoro::Task<WorkspaceModel> acceptInvitation(QString workspaceId) override;
    QCoro::Task<> declineInvitation(QString workspaceId) override;

    QCoro::Task<QList<ProjectModel>> getProjects(QString workspaceId) override;
    QCoro::Task<ProjectModel> createProject(QString workspaceId, QString name,
                                            std::optional<QString> description, QString iconName,
                                            std::optional<QColor> color) override;
    QCoro::Task<ProjectModel> togglePinProject(QString projectId, bool pinned,
                                               std::optional<QString> workspaceId = {}) override;
    QCoro::Task<ProjectModel> updateProject(ProjectModel project, bool statusOnly) override;
    QCoro::Task<> deleteProject(QString projectId,
                                std::optional<QString> workspaceId = {}) override;
    QCoro::Task<QList<UserLookupResult>>
    getProjectSelectableMembers(QString workspaceId, QString query,
                                std::shared_ptr<CancelToken> cancelToken = {}) override;
    QCoro::Task<QList<ProjectFile>>
    getProjectFiles(QString projectId, std::optional<QString> workspaceId = {}) override;
    QCoro::Task<ProjectFile>
    uploadProjectFile(QString projectId, QString filePath, QString fileName,
                      std::optional<QString> workspaceId = {},
                      std::shared_ptr<CancelToken> cancelToken = {},
                      std::function<void(qint64 sent, qint64 total)> onProgress = {}) override;
    QCoro::Task<> deleteProjectFile(QString projectId, QString fileId,
                                    std::optional<QString> workspaceId = {}) override;

    QCoro::Task<QList<AppProjectMember>> getProjectMembers(QString projectId) override;
    QCoro::Task<AppProjectMember> inviteProjectMember(QString projectId, QString identifier,
                                                      QString jobTitle,
                                                      AppProjectMemberRole role) override;
    QCoro::Task<> updateProjectMember(QString projectId, QString memberId,
                                      std::optional<AppProjectMemberRole> role,
                                      std::optional<QString> jobTitle) override;
    QCoro::Task<> updateProjectMemberRole(QString projectId, QString memberId,
                                          AppProjectMemberRole role) override;
    QCoro::Task<> removeProjectMember(QString projectId, QString memberId) override;

    QCoro::Task<QList<UserLookupResult>>
    searchUsers(QString query, std::shared_ptr<CancelToken> cancelToken = {}) override;
    QCoro::Task<UserProfile> getCurrentUser() override;
    // The account repository's profile fetch that runs now, if any: a current-user read joins
    // it and takes its profile rather than sending a second request.
    using ProfileFlight = std::shared_ptr<RequestFlight<std::optional<UserProfile>>>;
    void setRunningProfileFetch(std::function<ProfileFlight()> source)
    {
        runningProfileFetch_ = std::move(source);
    }

    QCoro::Task<WalletBalance> getWalletBalance(QString workspaceId,
                                                bool forceRefresh = false) override;
    QCoro::Task<QList<WalletTransaction>> getWalletHistory(QString workspaceId,
                                                           bool forceRefresh = false) override;
    QCoro::Task<std::optional<LedgoraConnection>>
    getLedgoraConnection(QString workspaceId, bool forceRefresh = false) override;
    QCoro::Task<WalletCharge> createWalletCharge(QString workspaceId, qint64 amount) override;
    QCoro::Task<WalletCharge> verifyWalletCharge(QString chargeId, QString workspaceId) override;
    QCoro::Task<QList<BillingPlan>> getBillingPlans(bool forceRefresh = false) override;
    QCoro::Task<WorkspacePlanInfo> getWorkspaceMyPlan(QString workspaceId,
                                                      bool forceRefresh = false) override;
    QCoro::Task<> subscribeToPlan(QString workspaceId, QString planCode) override;

private:
    enum class ResolveFor
    {
        workspace,
        project
    };

    QCoro::Task<QList<WorkspaceModel>> fetchWorkspaces();
    QCoro::Task<QList<ProjectModel>> fetchProjects(QString workspaceId);
    QCoro::Task<UserProfile> fetchCurrentUser();
    // Who a typed identifier names. Exact when the server's look-up found the person, the
    // identifier is an id already, or a directory entry matches it exactly; otherwise the id is
    // the typed text.
    struct ResolvedUser
    {
        QString id;
        std::optional<UserLookupResult> person;
        bool exact = false;
    };
    QCoro::Task<ResolvedUser> resolveUser(QString identifier, ResolveFor variant);
    QCoro::Task<QString> resolveUserId(QString identifier, ResolveFor variant);
    QCoro::Task<std::optional<QString>>
    findWorkspaceIdForProject(QString projectId, std::optional<QString> workspaceId);
    // The project's workspace; fails with "workspace.error_not_found" when the project id is
    // blank or no workspace is known for it.
    QCoro::Task<QString> requireProjectWorkspace(QString projectId,
                                                 std::optional<QString> workspaceId);
    QCoro::Task<QJsonObject> currentUserJson();
    QCoro::Task<QList<QJsonObject>> sessionWorkspaces();
    QCoro::Task<> replaceSessionWorkspace(WorkspaceModel workspace, bool appendWhenAbsent);
    QCoro::Task<> forgetWorkspace(QString workspaceId);
    // A project's PATCH: the answer read as the project; a refusal is logged under `operation`
    // and thrown as its message.
    QCoro::Task<ProjectModel> patchProject(QString workspaceId, QString projectId, QJsonObject body,
                                           const char *operation);
    // The cached list of the workspace's projects with the project in place of its old copy.
    void replaceCachedProject(const QString &workspaceId, const ProjectModel &project);
    void updateCachedProjects(const QString &workspaceId,
                              const std::function<void(QList<ProjectModel> &)> &change);

    // A record of a workspace kept in `held`: the kept one unless forced, else the server's
    // answer at `path` as `read` reads it, kept from then on. A failure is noted under the
    // operation's name and answered with the kept record; with none it throws the failure's
    // message, as a record never seen is unknown, not a default one.
    template <typename Record>
    QCoro::Task<Record> readHeldRecord(QHash<QString, Record> &held, QString workspaceId,
                                       bool forceRefresh, QString path, const char *operation,
                                       std::function<Record(const QJsonObject &)> read);
    // "<operation> error: " and the failure for an HTTP failure, "<operation> unexpected
    // error: " for anything else (an answer of another shape).
    void noteFailure(const char *operation, const std::exception &error) const;
    void note(const QString &line) const;
    QString translated(const char *key) const;
    MemberReadTexts memberTexts() const;

    ApiClient &client_;
    SecureStorageService &storage_;
    LocalCacheService &cache_;
    ConnectivityService &connectivity_;
    const TranslationService &translations_;
    std::shared_ptr<AppLogger> logger_;

    QHash<QString, QList<WorkspaceMember>> workspaceMemberLists_;
    QHash<QString, WorkspaceModel> workspaceDetails_;
    QHash<QString, WorkspacePlanInfo> workspacePlans_;
    QHash<QString, WalletBalance> walletBalances_;
    QHash<QString, QList<WalletTransaction>> walletHistories_;
    QHash<QString, std::optional<LedgoraConnection>> ledgoraConnections_;
    QHash<QString, QList<AppProjectMember>> projectMemberLists_;
    QHash<QString, QList<ProjectFile>> projectFileLists_;
    std::optional<QList<BillingPlan>> billingPlans_;
    std::shared_ptr<RequestFlight<UserProfile>> pendingCurrentUser_;
    std::function<ProfileFlight()> runningProfileFetch_;
    std::shared_ptr<RequestFlight<QList<WorkspaceModel>>> pendingWorkspaces_;
    QHash<QString, QString> projectWorkspaceIds_;
    QHash<QString, std::shared_ptr<RequestFlight<QList<ProjectModel>>>> pendingProjectLoads_;
    // The window owns the repository and may close while a request is out; declared last, so
    // that it ends before the members it guards.
    Liveness liveness_;
};

} // namespace vesk
