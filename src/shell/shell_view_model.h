#pragma once

#include "core/network/request_flight.h"
#include "core/providers/provider_container.h"
#include "shell_state.h"
#include "workspaces/data/notifier_services.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>
#include <optional>

namespace vesk {

class AppRefreshProgress;
class ShellRepository;
struct ShellServices;
class WorkspaceHeartbeatService;

// Owns the shell's state: built from what the previous run left in the caches, so that the
// window shows the last workspace and its projects at once, then loaded from the backend
// (profile, workspaces, invitations, projects, the selected project's members). Switches
// workspaces, answers invitations and pins workspaces.
//
// The initial load and the workspace switch each take a turn of one workspace generation:
// whichever started last owns the current workspace and its projects, and an earlier one that
// finishes later drops what it fetched for them.
class ShellViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its container")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY stateChanged)
    Q_PROPERTY(int workspaceCount READ workspaceCount NOTIFY stateChanged)
    Q_PROPERTY(QString currentWorkspaceId READ currentWorkspaceId NOTIFY stateChanged)
    Q_PROPERTY(QString currentWorkspaceName READ currentWorkspaceName NOTIFY stateChanged)
    Q_PROPERTY(bool hasNoWorkspaces READ hasNoWorkspaces NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString selectedModule READ selectedModule NOTIFY stateChanged)
    Q_PROPERTY(bool isSidebarExpanded READ isSidebarExpanded NOTIFY stateChanged)

public:
    // Built from the container's services; the first state comes from the caches, and when
    // the build is approved and someone is signed in the initial load follows on the next
    // turn of the event loop.
    explicit ShellViewModel(ProviderContainer &container, QObject *parent = nullptr);
    ~ShellViewModel() override;

    const ShellState &state() const { return state_; }

    bool isLoading() const { return state_.isLoading; }
    bool hasUser() const { return state_.currentUser.has_value(); }
    int workspaceCount() const { return static_cast<int>(state_.workspaces.size()); }
    QString currentWorkspaceId() const;
    QString currentWorkspaceName() const;
    bool hasNoWorkspaces() const { return state_.hasNoWorkspaces; }
    QString error() const { return state_.error.value_or(QString()); }
    QString selectedModule() const { return state_.selectedModule; }
    bool isSidebarExpanded() const { return state_.isSidebarExpanded; }

    // Runs the initial load at most once at a time: callers while one runs share it. True when
    // the load stored what it fetched; false when it failed (the state then carries what the
    // user sees), was not allowed to run or was dropped for a newer one.
    QCoro::Task<bool> loadInitialData();

    Q_INVOKABLE void selectModule(const QString &moduleId);
    Q_INVOKABLE void clearSelectedProject();
    Q_INVOKABLE void toggleSidebarExpanded();
    // The pinned-projects section of the sidebar; kept for this run only.
    Q_INVOKABLE void togglePinnedProjectsOpen();
    // Starts selectProjectById without a fallback; the selection of a held project shows at
    // once, its members when they arrive.
    Q_INVOKABLE void selectProjectById(const QString &projectId);
    // Flips the project's pin at once and stores it; a refused change flips it back (the
    // failure is logged; the header has no one else to tell).
    QCoro::Task<> togglePinProject(QString projectId);
    void updateCurrentUser(const UserProfile &user);
    // The user signed out: answers meant for the state are dropped and the state starts from
    // nothing, not from the caches (they leave with the user). The sidebar flag is the
    // device's and stays.
    void resetForSignOut();
    // A session taken up after a signed-out start: the state is built again from the caches
    // as the user now signing in owns them, since what the window built while signed out may
    // be another's.
    void startOverFromCache();

    // These never fail; their failures are logged and, where the user must know, stored as
    // the state's error. Answering an invitation says whether the server agreed, so that a
    // screen can tell the user which way it went.
    QCoro::Task<> switchWorkspace(WorkspaceModel target);
    QCoro::Task<bool> acceptInvitation(QString workspaceId);
    QCoro::Task<bool> declineInvitation(QString workspaceId);
    QCoro::Task<> togglePinWorkspace(WorkspaceModel workspace);

    // Puts a changed workspace record in place of the held one (in the list and as the current
    // one), so that every view shows it at once; drops the old picture from the image cache
    // when the address changed. No request, no cache write.
    void updateWorkspace(const WorkspaceModel &workspace);
    // Leave or delete a workspace on the server, then drop it from the list and the cache and,
    // when it was the current one, move to the default (else the first) remaining one, or to
    // the no-workspace state when none remains. They fail with the repository's failure,
    // whose text they also store as the state's error.
    QCoro::Task<> leaveWorkspace(QString workspaceId);
    QCoro::Task<> deleteWorkspace(QString workspaceId);
    // Creates a workspace, adds it to the list and makes it the current one; fails as above.
    QCoro::Task<WorkspaceModel> createWorkspace(QString name, std::optional<QString> description,
                                                QStringList memberIdentifiers);

    // ---- Projects ----
    // Each waits for its requests; identity is the project's id throughout.

    // Makes the project the selected one at once, then loads its members. The previous
    // project's members stay until that load ends; a load for a project the user has left
    // meanwhile is dropped, and a failed one is logged and changes nothing.
    QCoro::Task<> selectProject(ProjectModel project);
    // The project of that id from the current list, else from the first workspace whose list
    // holds it (that list is not stored), else the fallback; none of them: nothing happens.
    QCoro::Task<> selectProjectById(QString projectId, std::optional<ProjectModel> fallback);
    // Puts the project in place of the held one with its id (a project not in the list is not
    // added; the selected one follows). Server first: only the status is sent and the state
    // changes once the server agreed. Otherwise the state changes at once, the whole project
    // is sent, and a refusal puts the previous project back. Failures reach the caller.
    QCoro::Task<> updateProject(ProjectModel project, bool serverFirst = false);
    // Sets the pin (the given value, else the opposite of the project's) at once; the server's
    // answer decides the flag. A refusal puts the project back as it was passed in and reaches
    // the caller.
    QCoro::Task<> togglePinProject(ProjectModel project, std::optional<bool> pinned);
    // Creates the project in the current workspace and puts it first in the list (not among
    // the pinned, not selected). Without a current workspace it is refused before any request.
    QCoro::Task<ProjectModel> createProject(QString name, std::optional<QString> description,
                                            QString iconName, std::optional<QColor> color);
    // Removes the project once the server deleted it; the selection is cleared when it was the
    // selected one. A project the server only archived stays, archived, and the failure says
    // so to the caller.
    QCoro::Task<> deleteProject(QString projectId);
    // The members of a project: none for a blank id, the held list of the selected project
    // when it has one, else the repository's.
    QCoro::Task<QList<AppProjectMember>> projectMembers(QString projectId);

    // Member changes of the selected project. Each reads the member list back and stores it
    // while the same project is still selected, carrying over the job titles the client knows
    // (ProjectMemberMerge). They never throw: a failure is logged, leaves the list as it was
    // and answers false; without a selected project they do nothing and answer false.
    QCoro::Task<bool> updateProjectMember(QString memberId,
                                          std::optional<AppProjectMemberRole> role,
                                          std::optional<QString> jobTitle);
    QCoro::Task<bool> updateProjectMemberRole(QString memberId, AppProjectMemberRole role);
    QCoro::Task<bool> removeProjectMember(QString memberId);
    QCoro::Task<bool> inviteProjectMember(QString identifier, std::optional<QString> jobTitle,
                                          AppProjectMemberRole role);
    QCoro::Task<bool> refreshProjectMembers();

    // Where a switch leaves the location: "/chat" for a chat page, "/ai" for a page of the
    // old workspace, or the location itself.
    static QString locationAfterSwitch(const QString &location);

Q_SIGNALS:
    void stateChanged();

private:
    ShellState buildFirstState();
    void scheduleFirstLoad();
    QCoro::Task<bool> performInitialLoad();
    enum class Departure
    {
        leave,
        remove
    };
    QCoro::Task<> departWorkspace(QString workspaceId, Departure how);
    void leaveOldWorkspacePages();
    void setState(ShellState state);
    void update(const ShellState::Changes &changes) { setState(state_.copyWith(changes)); }
    // The failure's own text, and the same after the translated key and a blank.
    static QString errorText(std::exception_ptr error);
    // The same without a leading "Exception:" and the blanks after it.
    static QString cleanedErrorText(std::exception_ptr error);
    QString failureText(const char *key, std::exception_ptr error) const;
    // One copy with the project in place of the held one with its id, the pinned list derived
    // and the selected project following.
    void replaceProject(const ProjectModel &project);
    // Stores the member list when the project is still the selected one.
    void storeMembersOf(const QString &projectId, const QList<AppProjectMember> &members);
    bool isStartupApproved() const;
    // The window's auth says so once it is wired (a sign-in before the release check approved
    // this version loads once it does); the start's decision until then.
    bool signedInNow() const;
    // Answers of loads and switches under way no longer land: the state they meant is gone.
    void dropAnswersInFlight();

    ProviderContainer &container_;
    NotifierServices services_;
    ShellServices &shell_;
    std::shared_ptr<WorkspaceHeartbeatService> heartbeat_;
    std::shared_ptr<AppRefreshProgress> refreshProgress_;
    ShellState state_;
    std::shared_ptr<RequestFlight<bool>> runningLoad_;
    quint64 loadGeneration_ = 0;
    // The start-up approval the state was last built with.
    bool approvedAtBuild_ = false;
    quint64 workspaceGeneration_ = 0;
};

extern const Provider<ShellViewModel> shellViewModelProvider;

} // namespace vesk
