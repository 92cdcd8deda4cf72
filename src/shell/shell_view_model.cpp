/*
 * Keeps what the window shows of the signed-in user's workspaces, projects, members and
 * invitations in one state value, filled first from the local caches and then from the server.
 * Operations copy the current lists, alter the copy and hand the difference to update(), while
 * setState() swaps the whole value and signals it. Server calls are coroutines, so before touching
 * the state after an await they check that the view model still exists and, for loads and
 * switches, that the generation counters still match. The first load waits for the start-up
 * approval and a signed-in user; a change of approval rebuilds the state from the caches.
 */
#include "shell_view_model.h"

#include "app_refresh_progress.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/logging/log_redaction.h"
#include "core/navigation/app_router.h"
#include "core/network/api_error.h"
#include "core/network/api_exception.h"
#include "core/network/release_gate.h"
#include "core/providers/core_providers.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/secure_storage_service.h"
#include "projects/data/project_archived_not_deleted.h"
#include "projects/project_member_merge.h"
#include "shell_services.h"
#include "workspace_heartbeat_service.h"
#include "workspaces/data/shell_repository.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace vesk {

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// Returns a copy rather than a pointer into the list, so the result stays usable after the state
// that held the list has been replaced.
std::optional<WorkspaceModel> findWorkspace(const QList<WorkspaceModel> &list, const QString &id)
{
    for (const WorkspaceModel &workspace : list)
        if (workspace.id == id)
            return workspace;
    return std::nullopt;
}

// The workspace the shell opens: the preferred one, else the one shown, else the default,
// else the first.
WorkspaceModel chooseWorkspace(const QList<WorkspaceModel> &list, const QString &preferred,
                               const QString &shown)
{
    // With preferred "b" and shown "a", a list of a and b opens b; once b has gone from the list,
    // a stays open. An empty id counts as no wish and is passed over.
    for (const QString &id : {preferred, shown}) {
        if (id.isEmpty())
            continue;
        if (const auto found = findWorkspace(list, id))
            return *found;
    }
    for (const WorkspaceModel &workspace : list)
        if (workspace.isDefault)
            return workspace;
    // The list must not be empty. Both callers check that before they call.
    return list.first();
}

QList<ProjectModel> cachedProjectsOf(LocalCacheService &cache,
                                     const TranslationService &translations,
                                     const QString &workspaceId)
{
    // A blank id has no projects, and a workspace without a cache entry reads as an empty list
    // too. Callers therefore can't tell "nothing cached" from "cached as empty", and
    // switchWorkspace() shows the loading state for both.
    if (workspaceId.trimmed().isEmpty())
        return {};
    return cachedProjectModels(cache, translations, workspaceId).value_or(QList<ProjectModel>());
}

// The list with the pin flag of one workspace set.
QList<WorkspaceModel> withPinFlag(QList<WorkspaceModel> list, const QString &id, bool pinned)
{
    // The list came in by value, so the caller's state is untouched until the result goes through
    // update(). An id that is not in the list changes nothing.
    for (WorkspaceModel &workspace : list)
        if (workspace.id == id)
            workspace.isPinned = pinned;
    return list;
}

} // namespace

ShellViewModel::ShellViewModel(ProviderContainer &container, QObject *parent)
    : QObject(parent), container_(container), shell_(container.read(shellServicesProvider)),
      heartbeat_(container.readShared(workspaceHeartbeatProvider)),
      refreshProgress_(container.readShared(appRefreshProgressProvider))
{
    services_.attach(container);
    // Remembers on which side of the approval the present state was built. The handler below
    // compares against it, so a move between two statuses that are both not approved rebuilds
    // nothing.
    approvedAtBuild_ = isStartupApproved();
    // Assigned directly instead of through setState(): nobody can be connected to the signal while
    // the constructor runs.
    state_ = buildFirstState();
    scheduleFirstLoad();
    // A change of the start-up approval builds the view model again: the state from the caches,
    // and the first load once the running version is approved (a signed-in start waits here
    // for the release check).
    connect(&shell_.gate, &ReleaseGate::statusChanged, this, [this] {
        if (isStartupApproved() == approvedAtBuild_)
            return;
        approvedAtBuild_ = isStartupApproved();
        // Answers meant for the state being replaced are dropped.
        dropAnswersInFlight();
        // The state is built in full before setState() runs, because the user shown until now has
        // to be read from the old state_ first.
        ShellState first = buildFirstState();
        // A window signed in since its start keeps the user it shows.
        if (signedInNow() && !first.currentUser)
            first.currentUser = state_.currentUser;
        setState(std::move(first));
        scheduleFirstLoad();
    });
}

// Makes suspended work give up when it resumes. A load compares loadGeneration_ with the number it
// took at its start, a workspace switch does the same with workspaceGeneration_, and both find a
// different number after this.
void ShellViewModel::dropAnswersInFlight()
{
    ++loadGeneration_;
    ++workspaceGeneration_;
    // Without this the next loadInitialData() would join the load just dropped and get its false.
    // Callers who already joined hold the flight themselves and are still answered when it lands.
    runningLoad_.reset();
}

bool ShellViewModel::signedInNow() const
{
    // The live answer wins when a callback is set; otherwise the status known at the start of the
    // program has to do.
    return shell_.isSignedIn ? shell_.isSignedIn() : container_.read(initialAuthStatusProvider);
}

// Rebuilds the state and signals it, but schedules no load. Whoever calls this starts the load
// when one is wanted.
void ShellViewModel::startOverFromCache()
{
    dropAnswersInFlight();
    setState(buildFirstState());
}

void ShellViewModel::resetForSignOut()
{
    dropAnswersInFlight();
    // A default state carries nothing over from the user who signed out: no profile, workspaces,
    // projects or invitations. Only the sidebar's width setting, which belongs to the window
    // rather than the user, is copied below.
    ShellState empty;
    // Nothing loads until someone signs in; the sign-in's load says when it runs.
    empty.isLoading = false;
    empty.isSidebarExpanded = state_.isSidebarExpanded;
    setState(empty);
}

void ShellViewModel::scheduleFirstLoad()
{
    // When the approval is what is missing, the status handler calls this again once it arrives.
    // loadInitialData() repeats the approval check, since the approval can change between this
    // call and the moment the timer fires. The timer has this object as its context, so it does
    // not fire after the view model is destroyed.
    if (!isStartupApproved() || !signedInNow())
        return;
    // Right after the build, as a microtask would: the window shows the cached state first.
    QTimer::singleShot(0, this, [this] { loadInitialData(); });
}

ShellViewModel::~ShellViewModel()
{
    // Coroutines that are still waiting for the server are not cancelled here. Each finds its
    // QPointer null when it resumes and returns without touching the members.
    services_.detach();
}

// Works from local storage, the cache and the start-up profile alone, with no server call, so the
// constructor can use it and a window has something to show at once.
ShellState ShellViewModel::buildFirstState()
{
    ShellState first;
    const std::optional<QList<WorkspaceModel>> cached = cachedWorkspaceModels(shell_.cache);
    const QString lastActive = shell_.storage.lastActiveWorkspaceId().value_or(QString());
    // Loading is announced only when there is nothing to show. With a cached list the window opens
    // on it, and the load that follows replaces it quietly.
    first.isLoading = !cached || cached->isEmpty();
    first.currentUser = container_.read(initialUserProfileProvider);
    first.isSidebarExpanded = shell_.storage.isSidebarExpanded();
    if (cached && !cached->isEmpty()) {
        first.workspaces = *cached;
        // No workspace is on screen yet, so the "shown" wish is empty and the choice falls from
        // the last active one straight to the default or the first.
        first.currentWorkspace = chooseWorkspace(*cached, lastActive, {});
        first.projects =
            cachedProjectsOf(shell_.cache, shell_.translations, first.currentWorkspace->id);
        first.pinnedProjects = ShellState::pinnedOf(first.projects);
    }
    return first;
}

bool ShellViewModel::isStartupApproved() const
{
    return shell_.gate.status() == ReleaseGateStatus::approved;
}

QString ShellViewModel::currentWorkspaceId() const
{
    // An empty string means that no workspace is open; chooseWorkspace() and performInitialLoad()
    // both read it that way.
    return state_.currentWorkspace ? state_.currentWorkspace->id : QString();
}

QString ShellViewModel::currentWorkspaceName() const
{
    return state_.currentWorkspace ? state_.currentWorkspace->name : QString();
}

// The old value is gone when this returns, so references and iterators into state_ must not be
// used across a call. Directly connected slots run inside it and already see the new state.
void ShellViewModel::setState(ShellState state)
{
    // No equality: every replacement tells the watchers.
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

// Rethrows the stored exception to sort it by type. The pointer must not be null, which holds for
// the callers because they take it from std::current_exception() inside a catch block. The API
// types come before std::exception so that their own message() is used even if they would match
// the general handler as well.
QString ShellViewModel::errorText(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        text = e.message();
    } catch (const ApiError &e) {
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    return text;
}

QString ShellViewModel::cleanedErrorText(std::exception_ptr error)
{
    QString text = errorText(error);
    // Turns "Exception: Name is taken" into "Name is taken". The anchor limits this to the start
    // of the text, so the same word further on stays. Being static, the pattern is compiled once.
    static const QRegularExpression leading(QStringLiteral("^Exception:\\s*"));
    text.remove(leading);
    return text.trimmed();
}

QString ShellViewModel::failureText(const char *key, std::exception_ptr error) const
{
    // Gives the translated sentence for the key, a space, and then the error's own text
    // untranslated, for example "<sentence> timeout".
    const QString text = errorText(error);
    return shell_.translations.translate(QString::fromLatin1(key)) + QLatin1Char(' ') + text;
}

// ---- Initial load ----

QCoro::Task<bool> ShellViewModel::loadInitialData()
{
    // The approval is checked before joining as well, so a caller without approval gets false even
    // while an earlier load is still running.
    if (!isStartupApproved()) {
        services_.logger().warning(QStringLiteral(
            "ShellViewModel: Aborting loadInitialData because app startup check is not approved."));
        co_return false;
    }
    // A second caller waits for the load already running and gets its result instead of sending
    // the same requests again. The local copy of the pointer keeps the flight alive when
    // runningLoad_ is reset during the wait.
    if (runningLoad_) {
        const auto flight = runningLoad_;
        const bool joined = co_await joinFlight(flight);
        co_return joined;
    }
    // The flight must be in place before the load starts: a QCoro task runs at once up to its
    // first real wait, and the update() in that stretch can lead a watcher back into this method,
    // which should then join rather than start a second load.
    const auto flight = std::make_shared<RequestFlight<bool>>();
    runningLoad_ = flight;
    QPointer<ShellViewModel> self(this);
    const bool loaded = co_await performInitialLoad();
    // The member is cleared only while it still holds this flight. dropAnswersInFlight() may have
    // emptied it, and a newer load may have put its own there, which must stay joinable.
    if (self && runningLoad_ == flight)
        runningLoad_.reset();
    // Runs even when the view model is gone or the load was dropped, because callers who joined
    // are waiting on the flight. It uses locals only. A failed load arrives here as false, since
    // performInitialLoad() catches its own errors.
    flight->land(loaded, {});
    co_return loaded;
}

// Returns true when its answers were stored, including when the user has no workspace or has
// switched meanwhile, and false when the load failed or was superseded.
QCoro::Task<bool> ShellViewModel::performInitialLoad()
{
    QPointer<ShellViewModel> self(this);
    const quint64 generation = ++loadGeneration_;
    // Taking a turn here also retires a switch that is still waiting. If that switch holds turn 4,
    // this load takes 5 and the switch stops when it resumes. A switch started later takes 6, and
    // then this load sees that it no longer owns the current workspace.
    const quint64 workspaceTurn = ++workspaceGeneration_;
    // A newer load replaces everything this one would store; a switch started meanwhile owns
    // the current workspace and its projects, while the profile, the list and the invitations
    // this load read are still news.
    const auto superseded = [&] { return !self || loadGeneration_ != generation; };
    // Reads a member, so it may be asked only after superseded() has shown that the view model
    // still exists. The checks below keep that order after every wait.
    const auto switchedMeanwhile = [&] { return workspaceGeneration_ != workspaceTurn; };
    AppLogger &logger = services_.logger();
    ShellRepository &repository = services_.shellRepository();

    logger.info(QStringLiteral("Loading shell initial data..."));
    ShellState::Changes starting;
    starting.error = std::optional<QString>();
    // A refresh over workspaces already on screen leaves the loading flag alone, so the content
    // does not give way to a loading view.
    if (state_.workspaces.isEmpty())
        starting.isLoading = true;
    update(starting);

    try {
        const std::optional<QString> lastActive =
            co_await shell_.storage.getLastActiveWorkspaceId();
        if (superseded())
            co_return false;
        // The stored id comes first. The workspace on screen stands in when nothing is stored, so
        // that a refresh does not jump to the default one.
        QString preferred = lastActive.value_or(QString());
        if (preferred.isEmpty())
            preferred = currentWorkspaceId();

        // All four at once; every one is waited for, so none outlives the load, and the first
        // failure fails it.
        QCoro::Task<UserProfile> userCall = repository.getCurrentUser();
        QCoro::Task<QList<WorkspaceModel>> workspacesCall = repository.getWorkspaces();
        QCoro::Task<QList<WorkspaceInvitation>> invitationsCall =
            repository.getPendingInvitations();
        // The projects are asked for on a guess, before the workspace list has confirmed that the
        // preferred workspace still exists. With no preferred id there is nothing to guess and the
        // call is left out.
        std::optional<QCoro::Task<QList<ProjectModel>>> projectsCall;
        if (!preferred.isEmpty())
            projectsCall.emplace(repository.getProjects(preferred));
        // Keeps the first failure in the order of waiting, not of time: if the invitations fail
        // early and the profile fails later, the profile's error is the one reported, as it is
        // awaited first. Each wait has its own try block so that one failure does not skip the
        // waits after it.
        std::exception_ptr failure;
        UserProfile user;
        QList<WorkspaceModel> workspaces;
        QList<WorkspaceInvitation> invitations;
        // No value means the projects were never asked for, which differs from a workspace that
        // has none. The check further down relies on the difference.
        std::optional<QList<ProjectModel>> projects;
        try {
            const UserProfile fetched = co_await std::move(userCall);
            user = fetched;
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            const QList<WorkspaceModel> fetched = co_await std::move(workspacesCall);
            workspaces = fetched;
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        try {
            const QList<WorkspaceInvitation> fetched = co_await std::move(invitationsCall);
            invitations = fetched;
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        if (projectsCall) {
            try {
                const QList<ProjectModel> fetched = co_await std::move(*projectsCall);
                projects = fetched;
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        // Goes to the outer catch block, which logs it and decides whether the window needs a
        // message. No partial result is stored: with three good answers and one failure, the shell
        // keeps what it had.
        if (failure)
            std::rethrow_exception(failure);
        if (superseded())
            co_return false;
        // Comes after the check above, so a load that has been dropped does not prompt for the
        // profile of a user who may have signed out.
        if (shell_.promptProfileCompletion)
            shell_.promptProfileCompletion(user);

        // Having no workspace is a valid answer, not a failure. The flag hasNoWorkspaces is what
        // tells it apart from a list that has not loaded yet. If a switch began meanwhile, its
        // workspace and projects are left standing.
        if (workspaces.isEmpty()) {
            logger.info(QStringLiteral("User has no workspaces. Pending invitations: ") +
                        QString::number(invitations.size()));
            ShellState::Changes none;
            none.isLoading = false;
            none.currentUser = user;
            none.workspaces = QList<WorkspaceModel>();
            none.pendingInvitations = invitations;
            if (!switchedMeanwhile()) {
                none.clearCurrentWorkspace = true;
                none.projects = QList<ProjectModel>();
                none.hasNoWorkspaces = true;
            }
            update(none);
            co_return true;
        }

        // The switch sets the current workspace, the projects and the loading flag itself, so this
        // stores only the parts a switch does not read.
        if (switchedMeanwhile()) {
            ShellState::Changes news;
            news.currentUser = user;
            news.workspaces = workspaces;
            news.pendingInvitations = invitations;
            update(news);
            co_return true;
        }

        // The list is not empty here. If the stored id no longer appears in it, the workspace on
        // screen is taken, then the default, then the first, and the next line stores that choice
        // for the next start.
        const WorkspaceModel chosen = chooseWorkspace(workspaces, preferred, currentWorkspaceId());
        co_await shell_.storage.setLastActiveWorkspaceId(chosen.id);
        if (superseded())
            co_return false;
        // The workspace is marked active before its projects are read; one more beat is asked
        // for as well, which the service drops when the start's went out under 30 s ago.
        if (!switchedMeanwhile()) {
            co_await heartbeat_->start(chosen.id);
            if (superseded())
                co_return false;
            if (!switchedMeanwhile())
                heartbeat_->sendHeartbeat(chosen.id);
        }

        // The early answer counts only if it was for the workspace finally chosen. With "w3"
        // preferred but "w1" chosen, the projects at hand belong to w3 and have to be read again.
        if (!projects || preferred != chosen.id) {
            const QList<ProjectModel> fetched = co_await repository.getProjects(chosen.id);
            projects = fetched;
            if (superseded())
                co_return false;
        }

        // The selected project is a copy of its own, so it is renewed from the fresh list. When
        // its id is not in that list, the held copy stays selected.
        std::optional<ProjectModel> selected = state_.selectedProject;
        if (selected) {
            for (const ProjectModel &project : std::as_const(*projects))
                if (project.id == selected->id)
                    selected = project;
        }
        // Stays without a value when nothing is selected or the read fails. The members are then
        // left out of the changes below instead of being set to an empty list.
        std::optional<QList<AppProjectMember>> members;
        if (selected) {
            try {
                const QList<AppProjectMember> fetched =
                    co_await repository.getProjectMembers(selected->id);
                members = fetched;
            } catch (...) {
                // No members shown is better than no shell.
            }
            if (superseded())
                co_return false;
        }

        ShellState::Changes loaded;
        loaded.isLoading = false;
        loaded.currentUser = user;
        loaded.workspaces = workspaces;
        loaded.pendingInvitations = invitations;
        // Asked again because the storage, the heartbeat and further requests were awaited since
        // the last check, and a switch may have started during any of them.
        if (!switchedMeanwhile()) {
            loaded.currentWorkspace = chosen;
            loaded.projects = *projects;
            if (selected)
                loaded.selectedProject = *selected;
            if (members)
                loaded.selectedProjectMembers = *members;
            loaded.hasNoWorkspaces = false;
        }
        update(loaded);
        logger.info(QStringLiteral("Shell initialized: User %1, Workspace %2, %3 projects, %4 "
                                   "pending invitations.")
                        .arg(quoted(user.displayName), quoted(chosen.name))
                        .arg(projects->size())
                        .arg(invitations.size()));
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The error of a superseded load concerns a state that is no longer shown, so it is
        // neither logged nor displayed.
        if (superseded())
            co_return false;
        logger.error(QStringLiteral("Failed to load initial shell data"), errorText(error));
        ShellState::Changes failed;
        // Set on failure as well; otherwise an empty shell would go on showing that it is loading.
        failed.isLoading = false;
        // What is held stays on screen; only an empty shell needs to say why.
        if (state_.workspaces.isEmpty())
            failed.error = failureText("errors.load_data_failed", error);
        else
            failed.error = std::optional<QString>();
        update(failed);
    }
    co_return false;
}

// ---- Small changes ----

void ShellViewModel::selectModule(const QString &moduleId)
{
    services_.logger().info(QStringLiteral("Selected module: ") + quoted(moduleId));
    ShellState::Changes changes;
    changes.selectedModule = moduleId;
    update(changes);
}

void ShellViewModel::clearSelectedProject()
{
    services_.logger().info(QStringLiteral("Cleared selected project"));
    ShellState::Changes changes;
    changes.clearSelectedProject = true;
    // Goes out in the same change as the cleared selection, so no watcher sees the old project's
    // members without their project.
    changes.selectedProjectMembers = QList<AppProjectMember>();
    update(changes);
}

void ShellViewModel::toggleSidebarExpanded()
{
    // Worked out once, before update() changes the state: reading the flag again afterwards and
    // negating it would store the opposite of what is shown. buildFirstState() reads the stored
    // value back at the next start.
    const bool expanded = !state_.isSidebarExpanded;
    services_.logger().info(QStringLiteral("Toggled sidebar expanded: ") + flagText(expanded));
    ShellState::Changes changes;
    changes.isSidebarExpanded = expanded;
    update(changes);
    shell_.storage.setSidebarExpanded(expanded);
}

void ShellViewModel::togglePinnedProjectsOpen()
{
    // Kept in the state alone. Unlike the sidebar's flag, it is not written to storage.
    ShellState::Changes changes;
    changes.isPinnedProjectsOpen = !state_.isPinnedProjectsOpen;
    update(changes);
}

void ShellViewModel::selectProjectById(const QString &projectId)
{
    // Passing a second argument picks the coroutine overload. Its task is dropped on purpose: a
    // QCoro task has already started and runs on without anyone awaiting it.
    selectProjectById(projectId, std::nullopt);
}

QCoro::Task<> ShellViewModel::togglePinProject(QString projectId)
{
    // The full project is looked up because the other overload needs its present pin flag and
    // workspace, and puts this very copy back if the server refuses. An id that is not among the
    // current projects does nothing.
    std::optional<ProjectModel> held;
    for (const ProjectModel &project : state_.projects)
        if (project.id == projectId)
            held = project;
    if (!held)
        co_return;
    try {
        co_await togglePinProject(*held, std::nullopt);
    } catch (...) {
        // Logged and reverted by the pin itself.
    }
}

void ShellViewModel::updateCurrentUser(const UserProfile &user)
{
    services_.logger().info(QStringLiteral("Updated current user: ") +
                            LogRedaction::maskPerson(user.displayName));
    // Read before the state is replaced, since the old address is needed to drop its picture from
    // the image cache. Both addresses are trimmed, so a change in surrounding blanks alone does
    // not evict anything.
    const QString oldAvatar =
        state_.currentUser ? state_.currentUser->avatarUrl.trimmed() : QString();
    if (!oldAvatar.isEmpty() && oldAvatar != user.avatarUrl.trimmed() && shell_.evictImage)
        shell_.evictImage(oldAvatar);
    ShellState::Changes changes;
    changes.currentUser = user;
    update(changes);
}

// ---- Workspace switch ----

QString ShellViewModel::locationAfterSwitch(const QString &location)
{
    // Matches "/chat", "/chat/42" and "/projects/p1/chat", but not "/chatroom". It is applied
    // first to the whole location and later to the path without its query.
    const auto isChat = [](const QString &text) {
        return text == QLatin1String("/chat") || text.endsWith(QLatin1String("/chat")) ||
               text.contains(QLatin1String("/chat/"));
    };
    // Must come before the project rule below: "/projects/p1/chat" leads to the chat list, whereas
    // "/projects/p1" leads to "/ai".
    if (isChat(location))
        return QStringLiteral("/chat");
    // The query is cut off for the comparison only. "/projects/?sort=name" becomes "/projects/"
    // and then "/projects", which matches, and the location is returned with its query intact. The
    // length check keeps the root "/" from becoming empty.
    QString path = location.section(QLatin1Char('?'), 0, 0).trimmed();
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Pages that list things for whichever workspace is open may stay. "/chat?tab=1" ends up here
    // too: the query hid it from the first check, but its path is "/chat".
    if (path == QLatin1String("/projects") || isChat(path))
        return location;
    // A single conversation or project belongs to the workspace being left, so "/projects/p1" and
    // "/ai/conversation/7" both go to "/ai".
    if (path.contains(QLatin1String("/conversation/")) ||
        path.startsWith(QLatin1String("/projects/")))
        return QStringLiteral("/ai");
    return location;
}

// Moves the window off pages that show something of the old workspace. A std::exception from the
// router is logged and goes no further, so navigation trouble does not stop the switch itself.
void ShellViewModel::leaveOldWorkspacePages()
{
    try {
        AppRouter &router = container_.read(appRouterProvider);
        QString location = router.location();
        // The router can report an empty location; the history's current entry is then used, if
        // there is one.
        if (location.isEmpty() && router.history())
            location = router.history()->state().currentLocation().value_or(QString());
        const QString target = locationAfterSwitch(location);
        // An unchanged target means the page may stay, and navigating to it again is avoided.
        if (target == location)
            return;
        // Since the target differs from the location, it is either "/chat" or "/ai", which is why
        // the other branch can name "/ai" in its message.
        if (target == QLatin1String("/chat"))
            services_.logger().info(QStringLiteral("Workspace switched while at chat route ") +
                                    quoted(location) + QStringLiteral(" - navigating to /chat"));
        else
            services_.logger().info(QStringLiteral("Workspace switched while at ") +
                                    quoted(location) + QStringLiteral(" - redirecting to /ai"));
        router.go(target);
    } catch (const std::exception &error) {
        services_.logger().warning(
            QStringLiteral("Could not evaluate router location during workspace switch"),
            QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> ShellViewModel::switchWorkspace(WorkspaceModel target)
{
    // Choosing the workspace that is already open does nothing at all, so this can't serve as a
    // way to reload its projects.
    if (state_.currentWorkspace && state_.currentWorkspace->id == target.id)
        co_return;
    QPointer<ShellViewModel> self(this);
    // With two quick switches, the first holds turn 7 and the second takes 8. When the first one's
    // projects arrive it sees 8 and returns, so a slow answer can't replace the workspace chosen
    // last.
    const quint64 turn = ++workspaceGeneration_;
    const auto superseded = [&] { return !self || workspaceGeneration_ != turn; };
    // Lives in the coroutine's frame, so it lasts until the switch ends, whichever of the returns
    // below ends it.
    const AppRefreshProgress::Hold inProgress(*refreshProgress_);
    services_.logger().info(QStringLiteral("Switching workspace to: ") + quoted(target.name) +
                            QStringLiteral(" (") + target.id + QLatin1Char(')'));
    try {
        // Done before the state changes, while the old workspace is still the current one, so a
        // page for one of its projects is left before that project disappears from the state.
        leaveOldWorkspacePages();
        co_await shell_.storage.setLastActiveWorkspaceId(target.id);
        if (superseded())
            co_return;
        // Not awaited, unlike in the initial load: the cached projects should appear without
        // waiting for the heartbeat's answer.
        heartbeat_->start(target.id);

        const QList<ProjectModel> cached =
            cachedProjectsOf(shell_.cache, shell_.translations, target.id);
        ShellState::Changes shown;
        // A workspace with cached projects shows them right away; loading is announced only when
        // the list would be blank.
        shown.isLoading = cached.isEmpty();
        shown.currentWorkspace = target;
        shown.projects = cached;
        shown.hasNoWorkspaces = false;
        // The selection belongs to the workspace being left and would point at a project that is
        // not in the new list.
        shown.clearSelectedProject = true;
        update(shown);

        const QList<ProjectModel> fetched =
            co_await services_.shellRepository().getProjects(target.id);
        if (superseded())
            co_return;
        ShellState::Changes loaded;
        loaded.isLoading = false;
        loaded.currentWorkspace = target;
        loaded.projects = fetched;
        loaded.hasNoWorkspaces = false;
        loaded.clearSelectedProject = true;
        update(loaded);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (superseded())
            co_return;
        services_.logger().error(QStringLiteral("Failed to switch workspace"), errorText(error));
        ShellState::Changes failed;
        failed.isLoading = false;
        // When the project request is what failed, the state already holds the new workspace with
        // its cached projects. The window stays there and shows a message only if that list is
        // empty.
        if (state_.projects.isEmpty())
            failed.error = failureText("errors.switch_workspace_failed", error);
        else
            failed.error = std::optional<QString>();
        update(failed);
    }
}

// ---- Invitations and pinning ----

QCoro::Task<bool> ShellViewModel::acceptInvitation(QString workspaceId)
{
    QPointer<ShellViewModel> self(this);
    services_.logger().info(QStringLiteral("Accepting workspace invitation: ") + workspaceId);
    try {
        const WorkspaceModel joined =
            co_await services_.shellRepository().acceptInvitation(workspaceId);
        // The server has accepted by now, so the answer is true even though there is no longer a
        // state to update.
        if (!self)
            co_return true;
        // The lists are copied after the wait, not before, so changes made while the server was
        // answering are kept.
        QList<WorkspaceInvitation> invitations = state_.pendingInvitations;
        invitations.removeIf(
            [&](const WorkspaceInvitation &i) { return i.businessId == workspaceId; });
        QList<WorkspaceModel> workspaces = state_.workspaces;
        // A load may already have brought the new workspace in. Removing it before appending keeps
        // one entry per id: with a and b held and b joined, the result is a and b, not a, b, b.
        workspaces.removeIf([&](const WorkspaceModel &w) { return w.id == joined.id; });
        workspaces.append(joined);
        ShellState::Changes changes;
        changes.pendingInvitations = invitations;
        changes.workspaces = workspaces;
        update(changes);
        // switchWorkspace() handles its own failures, so the invitation still counts as accepted
        // when the projects of the new workspace can't be read.
        co_await switchWorkspace(joined);
        if (!self)
            co_return true;
        services_.logger().info(QStringLiteral("Successfully joined workspace: ") +
                                quoted(joined.name));
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return false;
        // The invitation stays: the server has not made the user a member.
        services_.logger().error(QStringLiteral("Failed to accept workspace invitation"),
                                 errorText(error));
        ShellState::Changes failed;
        failed.error = failureText("errors.accept_invitation_failed", error);
        update(failed);
    }
    co_return false;
}

QCoro::Task<bool> ShellViewModel::declineInvitation(QString workspaceId)
{
    QPointer<ShellViewModel> self(this);
    services_.logger().info(QStringLiteral("Declining workspace invitation: ") + workspaceId);
    try {
        // The invitation leaves the list only after the server has agreed; on an error it remains
        // and can be answered again.
        co_await services_.shellRepository().declineInvitation(workspaceId);
        if (!self)
            co_return true;
        QList<WorkspaceInvitation> invitations = state_.pendingInvitations;
        invitations.removeIf(
            [&](const WorkspaceInvitation &i) { return i.businessId == workspaceId; });
        ShellState::Changes changes;
        changes.pendingInvitations = invitations;
        update(changes);
        services_.logger().info(QStringLiteral("Successfully declined workspace invitation: ") +
                                workspaceId);
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return false;
        services_.logger().error(QStringLiteral("Failed to decline workspace invitation"),
                                 errorText(error));
        ShellState::Changes failed;
        failed.error = failureText("errors.decline_invitation_failed", error);
        update(failed);
    }
    co_return false;
}

QCoro::Task<> ShellViewModel::togglePinWorkspace(WorkspaceModel workspace)
{
    QPointer<ShellViewModel> self(this);
    // The new value is the opposite of the flag held, not of the one passed in. If the state says
    // pinned while the caller's older copy says unpinned, this unpins. The caller's copy counts
    // only for a workspace that is not held.
    const std::optional<WorkspaceModel> held = findWorkspace(state_.workspaces, workspace.id);
    const bool pinned = held ? !held->isPinned : !workspace.isPinned;
    services_.logger().info(QStringLiteral("Toggled pin for workspace ") + quoted(workspace.name) +
                            QStringLiteral(" (") + flagText(pinned) + QLatin1Char(')'));
    // Only the pin flag changes, here and on every answer: the caller's copy of the workspace
    // may be older than the one held, and a pin must not bring back its stale fields.
    const auto setPinned = [this](const QString &id, bool flag) {
        ShellState::Changes changes;
        changes.workspaces = withPinFlag(state_.workspaces, id, flag);
        // The current workspace is a separate copy beside the list, so its flag has to change in
        // the same update or the two would disagree.
        if (state_.currentWorkspace && state_.currentWorkspace->id == id) {
            WorkspaceModel current = *state_.currentWorkspace;
            current.isPinned = flag;
            changes.currentWorkspace = current;
        }
        update(changes);
    };
    // Shown before the server answers. The answer then sets the flag the server stored, and a
    // failure sets the earlier value again. Errors end here and don't reach the caller.
    setPinned(workspace.id, pinned);
    try {
        const WorkspaceModel stored =
            co_await services_.shellRepository().togglePinWorkspace(workspace.id, pinned);
        if (!self)
            co_return;
        setPinned(workspace.id, stored.isPinned);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        services_.logger().error(QStringLiteral("Failed to persist pin status for workspace ") +
                                     quoted(workspace.name),
                                 errorText(error));
        setPinned(workspace.id, !pinned);
    }
}

// ---- Changing, leaving, deleting and creating workspaces ----

void ShellViewModel::updateWorkspace(const WorkspaceModel &workspace)
{
    services_.logger().info(QStringLiteral("Updating workspace data: ") + quoted(workspace.name) +
                            QStringLiteral(" (") + workspace.id + QLatin1Char(')'));
    // Nothing is sent to the server; this only brings the state in line with a workspace that has
    // changed. The old avatar is dropped from the image cache when its address differs, which has
    // to be seen before the held entry is overwritten.
    if (const auto held = findWorkspace(state_.workspaces, workspace.id)) {
        const QString old = held->avatarUrl.value_or(QString()).trimmed();
        if (!old.isEmpty() && old != workspace.avatarUrl.value_or(QString()).trimmed() &&
            shell_.evictImage)
            shell_.evictImage(old);
    }
    QList<WorkspaceModel> workspaces = state_.workspaces;
    // Replaces the entry in its place, so the order of the list stays. A workspace that is not in
    // the list is not added.
    for (WorkspaceModel &w : workspaces)
        if (w.id == workspace.id)
            w = workspace;
    ShellState::Changes changes;
    changes.workspaces = workspaces;
    if (state_.currentWorkspace && state_.currentWorkspace->id == workspace.id)
        changes.currentWorkspace = workspace;
    update(changes);
}

QCoro::Task<> ShellViewModel::leaveWorkspace(QString workspaceId)
{
    co_await departWorkspace(std::move(workspaceId), Departure::leave);
}

QCoro::Task<> ShellViewModel::deleteWorkspace(QString workspaceId)
{
    co_await departWorkspace(std::move(workspaceId), Departure::remove);
}

// Shared by leaving and deleting, which differ in the server call and the log texts. The state
// changes only after the server has agreed. What follows depends on whether the workspace was open
// and whether another one remains.
QCoro::Task<> ShellViewModel::departWorkspace(QString workspaceId, Departure how)
{
    QPointer<ShellViewModel> self(this);
    const bool leaving = how == Departure::leave;
    AppLogger &logger = services_.logger();
    logger.info(
        (leaving ? QStringLiteral("Leaving workspace: ") : QStringLiteral("Deleting workspace: ")) +
        workspaceId);
    try {
        if (leaving)
            co_await services_.shellRepository().leaveWorkspace(workspaceId);
        else
            co_await services_.shellRepository().deleteWorkspace(workspaceId);
        if (!self)
            co_return;
        QList<WorkspaceModel> remaining = state_.workspaces;
        remaining.removeIf([&](const WorkspaceModel &w) { return w.id == workspaceId; });
        // The cache is what buildFirstState() reads, so it is corrected at once; otherwise the
        // next start could open with the workspace that is gone.
        saveWorkspaceModels(shell_.cache, remaining);
        const bool wasCurrent =
            state_.currentWorkspace && state_.currentWorkspace->id == workspaceId;
        if (!wasCurrent) {
            ShellState::Changes changes;
            changes.workspaces = remaining;
            update(changes);
        } else if (!remaining.isEmpty()) {
            // The default workspace is next, or the first if none is marked. For a remaining list
            // of a, b (default) and c, that is b.
            WorkspaceModel next = remaining.first();
            for (const WorkspaceModel &w : std::as_const(remaining)) {
                if (w.isDefault) {
                    next = w;
                    break;
                }
            }
            // The shortened list goes out before the switch, so the departed workspace is not
            // offered while the projects of the next one load.
            ShellState::Changes changes;
            changes.workspaces = remaining;
            update(changes);
            co_await switchWorkspace(next);
            if (!self)
                co_return;
        } else {
            // Nothing left: the main layout shows the onboarding screen.
            ++workspaceGeneration_;
            // The turn taken just above stops a switch or load still in flight from bringing a
            // workspace back into this empty state.
            ShellState::Changes none;
            none.workspaces = QList<WorkspaceModel>();
            none.clearCurrentWorkspace = true;
            none.projects = QList<ProjectModel>();
            none.clearSelectedProject = true;
            none.selectedProjectMembers = QList<AppProjectMember>();
            none.hasNoWorkspaces = true;
            update(none);
            // An empty id overwrites the departed one. At the next start chooseWorkspace() skips
            // it instead of looking for a workspace that no longer exists.
            co_await shell_.storage.setLastActiveWorkspaceId(QString());
            if (!self)
                co_return;
            heartbeat_->stop();
        }
        logger.info((leaving ? QStringLiteral("Successfully left workspace: ")
                             : QStringLiteral("Successfully deleted workspace: ")) +
                    workspaceId);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            logger.error(leaving ? QStringLiteral("Failed to leave workspace")
                                 : QStringLiteral("Failed to delete workspace"),
                         errorText(error));
            ShellState::Changes failed;
            failed.error = cleanedErrorText(error);
            update(failed);
        }
        // The caller gets the failure as well as the state, so a dialog can stay open or react.
        // This also holds when the view model is gone, since someone may still be awaiting the
        // task.
        std::rethrow_exception(error);
    }
}

QCoro::Task<WorkspaceModel> ShellViewModel::createWorkspace(QString name,
                                                            std::optional<QString> description,
                                                            QStringList memberIdentifiers)
{
    QPointer<ShellViewModel> self(this);
    AppLogger &logger = services_.logger();
    logger.info(QStringLiteral("Creating new workspace: ") + quoted(name) +
                QStringLiteral(" with ") + QString::number(memberIdentifiers.size()) +
                QStringLiteral(" invited members"));
    try {
        const WorkspaceModel created = co_await services_.shellRepository().createWorkspace(
            name, description, memberIdentifiers);
        // The workspace exists on the server whether or not this window does, so the caller still
        // receives it.
        if (!self)
            co_return created;
        QList<WorkspaceModel> workspaces = state_.workspaces;
        workspaces.removeIf([&](const WorkspaceModel &w) { return w.id == created.id; });
        workspaces.append(created);
        ShellState::Changes changes;
        changes.workspaces = workspaces;
        // Cleared together with the new list, before the switch begins, so the state does not
        // claim there are no workspaces while it holds one.
        changes.hasNoWorkspaces = false;
        update(changes);
        // A failure to read the new workspace's projects is dealt with inside the switch and does
        // not turn the creation into an error.
        co_await switchWorkspace(created);
        if (!self)
            co_return created;
        logger.info(QStringLiteral("Successfully created and switched to workspace: ") +
                    quoted(created.name));
        co_return created;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            logger.error(QStringLiteral("Failed to create workspace"), errorText(error));
            ShellState::Changes failed;
            failed.error = cleanedErrorText(error);
            update(failed);
        }
        std::rethrow_exception(error);
    }
}

// ---- Projects ----

void ShellViewModel::replaceProject(const ProjectModel &project)
{
    // Entries are replaced in place and never added. The selected project is compared separately,
    // because it can be one found in another workspace by selectProjectById() and so be missing
    // from this list.
    QList<ProjectModel> projects = state_.projects;
    for (ProjectModel &entry : projects)
        if (entry.id == project.id)
            entry = project;
    ShellState::Changes changes;
    changes.projects = projects;
    if (state_.selectedProject && state_.selectedProject->id == project.id)
        changes.selectedProject = project;
    update(changes);
}

void ShellViewModel::storeMembersOf(const QString &projectId,
                                    const QList<AppProjectMember> &members)
{
    // Member lists arrive after a wait. If p1 was selected when the request left and p2 is
    // selected now, the members of p1 are dropped. The other member operations store through here
    // for the same reason.
    if (!state_.selectedProject || state_.selectedProject->id != projectId)
        return;
    ShellState::Changes changes;
    changes.selectedProjectMembers = members;
    update(changes);
}

QCoro::Task<> ShellViewModel::selectProject(ProjectModel project)
{
    // Selecting the same project again does not reload its members; refreshProjectMembers() is the
    // call for that.
    if (state_.selectedProject && state_.selectedProject->id == project.id)
        co_return;
    QPointer<ShellViewModel> self(this);
    services_.logger().info(QStringLiteral("Selected project: ") + quoted(project.name) +
                            QStringLiteral(" (") + project.id + QLatin1Char(')'));
    // The selection shows at once and the members follow. If they can't be read, the error is
    // logged, the project stays selected and nothing reaches the caller.
    ShellState::Changes changes;
    changes.selectedProject = project;
    update(changes);
    try {
        const QList<AppProjectMember> members =
            co_await services_.shellRepository().getProjectMembers(project.id);
        if (!self)
            co_return;
        // A slow load for a project the user has already left must not overwrite the members
        // of the new selection.
        storeMembersOf(project.id, members);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            services_.logger().error(QStringLiteral("Failed to load project members"),
                                     errorText(error));
    }
}

QCoro::Task<> ShellViewModel::selectProjectById(QString projectId,
                                                std::optional<ProjectModel> fallback)
{
    if (state_.selectedProject && state_.selectedProject->id == projectId)
        co_return;
    QPointer<ShellViewModel> self(this);
    // The projects at hand are searched first. Only then are the workspaces asked one after
    // another, stopping at the first that has the project, so a hit in the second of five costs
    // two requests.
    std::optional<ProjectModel> found;
    for (const ProjectModel &project : state_.projects)
        if (!found && project.id == projectId)
            found = project;
    if (!found) {
        // A copy, because the loop waits for the server in each round and the state's own list may
        // be replaced during that time.
        const QList<WorkspaceModel> workspaces = state_.workspaces;
        try {
            for (const WorkspaceModel &workspace : workspaces) {
                const QList<ProjectModel> list =
                    co_await services_.shellRepository().getProjects(workspace.id);
                if (!self)
                    co_return;
                for (const ProjectModel &project : list)
                    if (!found && project.id == projectId)
                        found = project;
                if (found)
                    break;
            }
        } catch (...) {
            // The search ends quietly; the fallback stands in.
        }
        if (!self)
            co_return;
    }
    // A project that was found wins over the fallback, which may be an older copy. With neither,
    // the selection stays as it was.
    if (!found)
        found = fallback;
    if (found)
        co_await selectProject(*found);
}

QCoro::Task<> ShellViewModel::updateProject(ProjectModel project, bool serverFirst)
{
    QPointer<ShellViewModel> self(this);
    services_.logger().info(QStringLiteral("Updated project: ") + quoted(project.name) +
                            QStringLiteral(" (") + project.id + QLatin1Char(')'));
    // In this mode a refusal goes straight to the caller and the state needs no repair, as it has
    // not been touched yet.
    if (serverFirst) {
        // Only the status is sent; the state follows once the server agreed.
        co_await services_.shellRepository().updateProject(project, true);
        if (self)
            replaceProject(project);
        co_return;
    }
    // Both copies must be taken before replaceProject() overwrites them; they are what a refusal
    // restores.
    std::optional<ProjectModel> previous;
    for (const ProjectModel &entry : state_.projects)
        if (entry.id == project.id)
            previous = entry;
    // Needed for a selected project that is not in the list, such as one from another workspace,
    // where the loop above finds nothing to restore.
    std::optional<ProjectModel> previousSelected;
    if (state_.selectedProject && state_.selectedProject->id == project.id)
        previousSelected = state_.selectedProject;
    replaceProject(project);
    try {
        co_await services_.shellRepository().updateProject(project, false);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            services_.logger().error(QStringLiteral("Failed to persist project update"),
                                     errorText(error));
            // What the server refused must not stay on screen as if it were saved.
            if (previous)
                replaceProject(*previous);
            else if (previousSelected)
                replaceProject(*previousSelected);
        }
        // Passed on after the state is put right, so the caller can tell a refused edit from a
        // saved one.
        std::rethrow_exception(error);
    }
}

QCoro::Task<> ShellViewModel::togglePinProject(ProjectModel project, std::optional<bool> pinned)
{
    QPointer<ShellViewModel> self(this);
    // Without an explicit value the flag of the project passed in is reversed, so the caller's
    // copy should be current.
    const bool value = pinned.value_or(!project.isPinned);
    ProjectModel updated = project;
    updated.isPinned = value;
    services_.logger().info(QStringLiteral("Toggled pin for project ") + quoted(project.name) +
                            QStringLiteral(" (") + flagText(value) + QLatin1Char(')'));
    // The pin shows immediately, ahead of the server's answer.
    replaceProject(updated);
    // Only the pin flag is taken from the answer, merged into the state of that moment.
    const auto setPinned = [this](const QString &id, bool flag) {
        // Starts from the list as it is when the answer arrives, so a rename or a new project that
        // came in during the wait survives.
        QList<ProjectModel> projects = state_.projects;
        for (ProjectModel &entry : projects)
            if (entry.id == id)
                entry.isPinned = flag;
        ShellState::Changes changes;
        changes.projects = projects;
        if (state_.selectedProject && state_.selectedProject->id == id) {
            ProjectModel selected = *state_.selectedProject;
            selected.isPinned = flag;
            changes.selectedProject = selected;
        }
        update(changes);
    };
    try {
        // The project's own workspace goes first, since a pinned project need not belong to the
        // open one. The open workspace is the substitute, and with neither the request goes out
        // without an id.
        std::optional<QString> workspaceId;
        if (!project.workspaceId.isEmpty())
            workspaceId = project.workspaceId;
        else if (state_.currentWorkspace)
            workspaceId = state_.currentWorkspace->id;
        const ProjectModel stored =
            co_await services_.shellRepository().togglePinProject(project.id, value, workspaceId);
        if (!self)
            co_return;
        setPinned(project.id, stored.isPinned);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            services_.logger().error(QStringLiteral("Failed to persist pin status for project ") +
                                         quoted(project.name),
                                     errorText(error));
            replaceProject(project);
        }
        // Callers of this overload get the error; the one that takes an id swallows it, because
        // the work of logging and reverting is done by then.
        std::rethrow_exception(error);
    }
}

QCoro::Task<ProjectModel> ShellViewModel::createProject(QString name,
                                                        std::optional<QString> description,
                                                        QString iconName,
                                                        std::optional<QColor> color)
{
    QPointer<ShellViewModel> self(this);
    // A project needs a workspace the user chose; a made-up id would only be refused later.
    if (!state_.currentWorkspace || state_.currentWorkspace->id.isEmpty()) {
        services_.logger().warning(QStringLiteral("Refused to create a project: no workspace"));
        throw ApiException(
            shell_.translations.translate(QStringLiteral("workspace.error_not_found")));
    }
    // Copied before the wait, so the request keeps the workspace that was open when the user
    // asked.
    const QString workspaceId = state_.currentWorkspace->id;
    services_.logger().info(QStringLiteral("Creating project ") + quoted(name) +
                            QStringLiteral(" in workspace ") + workspaceId);
    // There is no catch here: an error from the server goes to the caller, and the state's error
    // field is left alone.
    const ProjectModel project = co_await services_.shellRepository().createProject(
        workspaceId, name, description, iconName, color);
    if (self) {
        QList<ProjectModel> projects = state_.projects;
        // A new project goes to the top of the list, where the user sees it without scrolling.
        projects.prepend(project);
        ShellState::Changes changes;
        changes.projects = projects;
        update(changes);
        services_.logger().info(QStringLiteral("Successfully created project ") +
                                quoted(project.name));
    }
    co_return project;
}

QCoro::Task<> ShellViewModel::deleteProject(QString projectId)
{
    QPointer<ShellViewModel> self(this);
    services_.logger().info(QStringLiteral("Deleting project ") + projectId);
    // Left without a value when no workspace is open; the request is still sent.
    std::optional<QString> workspaceId;
    if (state_.currentWorkspace)
        workspaceId = state_.currentWorkspace->id;
    try {
        // The project stays in the list until the server has answered. Of the errors, only the
        // archived case is handled here, as it did change the project; the others pass to the
        // caller with the state unchanged.
        co_await services_.shellRepository().deleteProject(projectId, workspaceId);
    } catch (const ProjectArchivedNotDeleted &) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            services_.logger().warning(QStringLiteral("Project archived but not deleted: ") +
                                       projectId);
            for (const ProjectModel &entry : state_.projects) {
                if (entry.id != projectId)
                    continue;
                ProjectModel archived = entry;
                archived.status = QStringLiteral("archived");
                replaceProject(archived);
                // The loop has to end here: replaceProject() has just replaced the list it was
                // running over, and going on would use a dead iterator.
                break;
            }
        }
        std::rethrow_exception(error);
    }
    if (!self)
        co_return;
    QList<ProjectModel> projects = state_.projects;
    projects.removeIf([&](const ProjectModel &p) { return p.id == projectId; });
    ShellState::Changes changes;
    changes.projects = projects;
    // A deleted project can't stay selected, and its members go with it in the same change as the
    // list.
    if (state_.selectedProject && state_.selectedProject->id == projectId) {
        changes.clearSelectedProject = true;
        changes.selectedProjectMembers = QList<AppProjectMember>();
    }
    update(changes);
    services_.logger().info(QStringLiteral("Successfully deleted project ") + projectId);
}

QCoro::Task<QList<AppProjectMember>> ShellViewModel::projectMembers(QString projectId)
{
    if (projectId.isEmpty())
        co_return QList<AppProjectMember>();
    // The held members save a request only when they belong to this project and there are some. An
    // empty list may simply not have loaded yet, so the server is asked. The answer is returned
    // without being stored.
    if (state_.selectedProject && state_.selectedProject->id == projectId &&
        !state_.selectedProjectMembers.isEmpty()) {
        QList<AppProjectMember> held = state_.selectedProjectMembers;
        co_return held;
    }
    const QList<AppProjectMember> members =
        co_await services_.shellRepository().getProjectMembers(projectId);
    co_return members;
}

QCoro::Task<bool> ShellViewModel::updateProjectMember(QString memberId,
                                                      std::optional<AppProjectMemberRole> role,
                                                      std::optional<QString> jobTitle)
{
    if (!state_.selectedProject)
        co_return false;
    QPointer<ShellViewModel> self(this);
    // Copied now, because the selection may move to another project while the requests are under
    // way.
    const QString projectId = state_.selectedProject->id;
    // Indexed by the numeric value of the role, so the order must follow the enumerators from 0 to
    // 2. A role added to the enum needs its name here as well, or the lookup reads past the end.
    static const char *const roleNames[] = {"guest", "member", "manager"};
    services_.logger().info(
        QStringLiteral("Updating member ") + quoted(memberId) + QStringLiteral(" (role: ") +
        (role ? QStringLiteral("AppProjectMemberRole.") +
                    QString::fromLatin1(roleNames[static_cast<int>(*role)])
              : QStringLiteral("null")) +
        QStringLiteral(", jobTitle: ") + (jobTitle ? *jobTitle : QStringLiteral("null")) +
        QStringLiteral(") in project ") + projectId);
    try {
        co_await services_.shellRepository().updateProjectMember(projectId, memberId, role,
                                                                 jobTitle);
        // The repository is the window's: the list is read again only while it is there.
        if (!self)
            co_return true;
        const QList<AppProjectMember> fresh =
            co_await services_.shellRepository().getProjectMembers(projectId);
        if (!self)
            co_return true;
        // A reference into the state is enough here: there is no further wait, and the merged list
        // is complete before storeMembersOf() replaces what it refers to.
        const QList<AppProjectMember> &current = state_.selectedProjectMembers;
        // An empty answer is treated as no news, since the project has at least the member just
        // edited; the edit is then applied to the list held. Otherwise the fresh list, the held
        // one and the edit are merged.
        storeMembersOf(projectId, fresh.isEmpty() ? ProjectMemberMerge::edited(current, memberId,
                                                                               role, jobTitle)
                                                  : ProjectMemberMerge::editMerged(
                                                        fresh, current, memberId, role, jobTitle));
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            services_.logger().error(QStringLiteral("Failed to update project member"),
                                     errorText(error));
    }
    co_return false;
}

QCoro::Task<bool> ShellViewModel::updateProjectMemberRole(QString memberId,
                                                          AppProjectMemberRole role)
{
    const bool done = co_await updateProjectMember(std::move(memberId), role, std::nullopt);
    co_return done;
}

QCoro::Task<bool> ShellViewModel::removeProjectMember(QString memberId)
{
    if (!state_.selectedProject)
        co_return false;
    QPointer<ShellViewModel> self(this);
    const QString projectId = state_.selectedProject->id;
    services_.logger().info(QStringLiteral("Removing member ") + quoted(memberId) +
                            QStringLiteral(" from project ") + projectId);
    try {
        co_await services_.shellRepository().removeProjectMember(projectId, memberId);
        if (!self)
            co_return true;
        const QList<AppProjectMember> fresh =
            co_await services_.shellRepository().getProjectMembers(projectId);
        if (!self)
            co_return true;
        QList<AppProjectMember> members;
        // An empty answer does not empty the list. With m1 and m2 held and m2 removed, m1 remains
        // on screen.
        if (fresh.isEmpty()) {
            members = state_.selectedProjectMembers;
            members.removeIf([&](const AppProjectMember &m) { return m.id == memberId; });
        } else {
            members = ProjectMemberMerge::carryOver(fresh, state_.selectedProjectMembers);
        }
        storeMembersOf(projectId, members);
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            services_.logger().error(QStringLiteral("Failed to remove project member"),
                                     errorText(error));
    }
    co_return false;
}

QCoro::Task<bool> ShellViewModel::inviteProjectMember(QString identifier,
                                                      std::optional<QString> jobTitle,
                                                      AppProjectMemberRole role)
{
    if (!state_.selectedProject)
        co_return false;
    QPointer<ShellViewModel> self(this);
    const QString projectId = state_.selectedProject->id;
    // The identifier is often a phone number or an address: the log keeps its first letter.
    services_.logger().info(QStringLiteral("Inviting member ") +
                            quoted(LogRedaction::maskName(identifier.trimmed())) +
                            QStringLiteral(" to project ") + projectId);
    try {
        // The server's answer for the new member is kept, because it fills the gap if the list
        // read next comes back empty. A job title that was not given is sent as an empty string.
        const AppProjectMember invited = co_await services_.shellRepository().inviteProjectMember(
            projectId, identifier, jobTitle.value_or(QString()), role);
        if (!self)
            co_return true;
        const QList<AppProjectMember> fresh =
            co_await services_.shellRepository().getProjectMembers(projectId);
        if (!self)
            co_return true;
        const QList<AppProjectMember> &current = state_.selectedProjectMembers;
        // After an invitation the list can't really be empty, so in that case the new member is
        // added to the held one instead.
        storeMembersOf(projectId, fresh.isEmpty()
                                      ? ProjectMemberMerge::withInvited(current, invited)
                                      : ProjectMemberMerge::inviteMerged(fresh, current, invited));
        services_.logger().info(QStringLiteral("Successfully added project member: ") +
                                quoted(LogRedaction::maskName(invited.fullName)));
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            services_.logger().error(QStringLiteral("Failed to invite project member"),
                                     errorText(error));
    }
    co_return false;
}

QCoro::Task<bool> ShellViewModel::refreshProjectMembers()
{
    if (!state_.selectedProject)
        co_return false;
    QPointer<ShellViewModel> self(this);
    const QString projectId = state_.selectedProject->id;
    try {
        const QList<AppProjectMember> fresh =
            co_await services_.shellRepository().getProjectMembers(projectId);
        if (!self)
            co_return true;
        // Unlike after an edit, an empty answer has no branch of its own here; it goes through the
        // same merge with the held members.
        storeMembersOf(projectId,
                       ProjectMemberMerge::carryOver(fresh, state_.selectedProjectMembers));
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            services_.logger().error(QStringLiteral("Failed to refresh project members"),
                                     errorText(error));
    }
    co_return false;
}

// Building the view model has effects beyond the object itself: its constructor reads the caches
// and, with approval and a signed-in user, schedules the first load from the event loop.
const Provider<ShellViewModel> shellViewModelProvider{
    QStringLiteral("shellViewModelProvider"),
    [](ProviderContainer &c) { return std::make_shared<ShellViewModel>(c); }};

} // namespace vesk
