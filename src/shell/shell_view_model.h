#pragma once

#include "core/providers/provider_container.h"
#include "shell_state.h"
#include "workspaces/data/notifier_services.h"
#include "workspaces/data/request_flight.h"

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
    // Selects the project of the current workspace with this id; an id the list does not hold
    // changes nothing.
    Q_INVOKABLE void selectProjectById(const QString &projectId);
    // Flips the project's pin at once and stores it; a refused change flips it back.
    QCoro::Task<> togglePinProject(QString projectId);
    void updateCurrentUser(const UserProfile &user);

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

    // Where a switch leaves the location: "/chat" for a chat page, "/ai" for a page of the
    // old workspace, or the location itself.
    static QString locationAfterSwitch(const QString &location);

Q_SIGNALS:
    void stateChanged();

private:
    ShellState buildFirstState();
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
    bool isStartupApproved() const;

    ProviderContainer &container_;
    NotifierServices services_;
    ShellServices &shell_;
    std::shared_ptr<WorkspaceHeartbeatService> heartbeat_;
    std::shared_ptr<AppRefreshProgress> refreshProgress_;
    ShellState state_;
    std::shared_ptr<RequestFlight<bool>> runningLoad_;
    quint64 loadGeneration_ = 0;
    quint64 workspaceGeneration_ = 0;
};

extern const Provider<ShellViewModel> shellViewModelProvider;

} // namespace vesk
