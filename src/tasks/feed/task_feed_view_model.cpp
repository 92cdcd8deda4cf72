#include "task_feed_view_model.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_exception.h"
#include "task_badge_count.h"
#include "task_feed_shell_access.h"
#include "tasks/data/task_answer.h"
#include "tasks/data/task_cache_service.h"
#include "tasks/data/task_members_response.h"
#include "tasks/data/task_repository.h"

#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QPointer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vesk {

namespace {

// The failure's text for the user, without any "Exception: ".
QString failureText(std::exception_ptr error)
{
    // An exception_ptr gives up its type only when rethrown. ApiException is tried first so that
    // its message() is used, and what() serves the other standard exceptions. At the end every
    // "Exception: " is removed, not just a leading one, so "Exception: timed out" becomes "timed
    // out".
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &failure) {
        text = failure.message();
    } catch (const std::exception &failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
        text = QStringLiteral("unknown failure");
    }
    return text.remove(QStringLiteral("Exception: "));
}

std::optional<QString> nonBlank(const QString &text)
{
    // The trimmed text only decides: two spaces give none, while " p1 " comes back with its
    // spaces.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

// A list narrowed to another project (or to none) starts empty and loading.
TaskFeedStateChanges narrowedTo(TaskFeedFilter filter, const std::optional<QString> &project)
{
    // The project is held twice, as text in the filter (empty for none) and as an optional in the
    // state, and both are set here so that they agree. Going back to none needs the clearProject
    // flag, because a change with projectId left unset, such as the one in setSort, keeps the
    // project.
    filter.projectId = project.value_or(QString());
    TaskFeedStateChanges changes{.isLoading = true,
                                 .tasks = QList<TaskItem>{},
                                 .counts = QMap<QString, qint64>{},
                                 .filter = filter,
                                 .clearError = true};
    if (project)
        changes.projectId = *project;
    else
        changes.clearProject = true;
    return changes;
}

// A task taken out of a list, and where it stood.
struct Placed
{
    TaskItem task;
    qsizetype index = 0;
};

std::optional<Placed> takeTask(QList<TaskItem> &tasks, const QString &taskId)
{
    std::optional<Placed> taken;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (tasks.at(i).id != taskId)
            continue;
        if (!taken)
            taken = Placed{tasks.at(i), i};
        tasks.removeAt(i--);
    }
    return taken;
}

// The task back where it stood, or at the end of a list grown shorter; not twice.
void putBack(QList<TaskItem> &tasks, const Placed &placed)
{
    for (const TaskItem &task : std::as_const(tasks))
        if (task.id == placed.task.id)
            return;
    tasks.insert(std::min(placed.index, tasks.size()), placed.task);
}

} // namespace

TaskFeedViewModel::TaskFeedViewModel(TaskFeedServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{
    // Single shot, so one pause in typing gives one load.
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(kSearchPause);
    // The timer dies with the notifier, so a pause that ends after disposal loads nothing.
    connect(&searchTimer_, &QTimer::timeout, this, [this] { loadFeed(); });
}

TaskFeedViewModel::~TaskFeedViewModel()
{
    searchTimer_.stop();
    // Loads still running find their generation outdated.
    ++generation_;
}

void TaskFeedViewModel::start()
{
    // The seen ids are taken before connecting, so the first shell signal is compared with what
    // this state was built from.
    seenWorkspaceId_ = services_.shell.currentWorkspaceId();
    seenProjectId_ = services_.shell.selectedProjectId();
    connect(&services_.shell, &TaskFeedShellAccess::changed, this,
            &TaskFeedViewModel::onShellChanged);

    const QString w = workspaceId();
    state_.filter = TaskFeedFilter{.tab = TaskFeedTab::mine,
                                   .businessId = w,
                                   .projectId = seenProjectId_.value_or(QString()),
                                   .sort = TaskSortOption::defaultSort};
    state_.projectId = seenProjectId_;
    std::optional<TaskFeedResponse> cached;
    if (!w.isEmpty())
        cached = services_.cache.heldTaskFeed(w, seenProjectId_, QStringLiteral("mine"));
    if (cached) {
        tabFeeds_.insert(TaskFeedTab::mine, *cached);
        state_.tasks = cached->tasks;
        state_.counts = state_.mergeFeedCounts(*cached);
        state_.isLoading = false;
        // Deferred to the event loop, so start() returns with the saved page in place before the
        // load begins. With this as its context, the timer does nothing once the model is gone.
        QTimer::singleShot(0, this, [this] { ensureFeedLoaded(true); });
    } else {
        // On this path a load is started only if showCachedFirstPage finds a page. Otherwise the
        // list stays loading until a caller or a shell change asks for one.
        state_.isLoading = true;
        // A page of thousands of tasks is not read on the GUI thread: it is shown when read.
        if (!w.isEmpty())
            showCachedFirstPage();
    }
    Q_EMIT stateChanged();
}

QCoro::Task<> TaskFeedViewModel::showCachedFirstPage()
{
    QPointer<TaskFeedViewModel> self(this);
    // The workspace and project are copied before the wait, to be compared with the current ones
    // after it.
    const QString w = workspaceId();
    const std::optional<QString> project = seenProjectId_;
    const std::optional<TaskFeedResponse> cached =
        co_await services_.cache.loadTaskFeed(w, project, QStringLiteral("mine"));
    // Too late when the session, the workspace, the project or the tab changed meanwhile, or
    // an answer of the server is already shown.
    if (!self || !cached || workspaceId() != w || seenProjectId_ != project ||
        state_.filter.tab != TaskFeedTab::mine || state_.isSearching() ||
        tabFeeds_.contains(TaskFeedTab::mine))
        co_return;
    tabFeeds_.insert(TaskFeedTab::mine, *cached);
    update({.isLoading = false, .tasks = cached->tasks, .counts = state_.mergeFeedCounts(*cached)});
    ensureFeedLoaded(true);
}

void TaskFeedViewModel::endSession()
{
    ++generation_;
    searchTimer_.stop();
    tabFeeds_.clear();
    // With the old record forgotten, signing in again to the same workspace starts a new load
    // instead of joining the old one. The seen ids are forgotten too, so that workspace counts as
    // a change.
    firstLoad_.reset();
    seenWorkspaceId_.reset();
    seenProjectId_.reset();
    state_ = TaskFeedState{};
    Q_EMIT stateChanged();
}

void TaskFeedViewModel::onShellChanged()
{
    const std::optional<QString> workspace = services_.shell.currentWorkspaceId();
    const std::optional<QString> project = services_.shell.selectedProjectId();
    // Losing the workspace is not a change here, but getting it back is: "a" to none gives false,
    // and none to "a" gives true because the none was stored in between.
    const bool workspaceChanged = workspace && workspace != seenWorkspaceId_;
    const bool projectChanged = project != seenProjectId_;
    // Nothing is done without a workspace, but it is remembered: coming back to the same one
    // (a sign-out and sign-in in this window) is a change.
    seenWorkspaceId_ = workspace;
    seenProjectId_ = project;
    if (!workspaceChanged) {
        if (projectChanged)
            setProject(project);
        return;
    }
    // The kept copies belong to the old workspace, and setTab would show them without asking where
    // they came from.
    tabFeeds_.clear();
    TaskFeedFilter filter = state_.filter;
    filter.businessId = *workspace;
    if (!projectChanged) {
        // The list on screen stays until the new workspace's answer replaces it.
        state_ = state_.copyWith({.filter = filter});
        // No signal goes out for the new filter alone; loadInitialFeed reads it from state_ for
        // its request.
        ensureFeedLoaded(true);
        return;
    }
    // Both changed: the first load of the new workspace asks for the new project at once, so
    // no load of the project alone overtakes it and drops its labels and members.
    update(narrowedTo(filter, project ? nonBlank(*project) : std::nullopt));
    ensureFeedLoaded(true);
}

QString TaskFeedViewModel::workspaceId() const
{
    return services_.shell.currentWorkspaceId().value_or(QString());
}

// Either difference is enough to drop an answer. After a switch from one tab to another and back
// the tab is equal again, and only the raised generation tells that the answer was asked for
// earlier.
bool TaskFeedViewModel::isStale(quint64 generation, TaskFeedTab tab) const
{
    return generation != generation_ || state_.filter.tab != tab;
}

QString TaskFeedViewModel::translated(const char *key) const
{
    return services_.translations.translate(QString::fromLatin1(key));
}

void TaskFeedViewModel::update(const TaskFeedStateChanges &changes)
{
    state_ = state_.copyWith(changes);
    Q_EMIT stateChanged();
}

std::optional<TaskFeedResponse> TaskFeedViewModel::heldCachedFeed(TaskFeedTab tab) const
{
    const QString w = workspaceId();
    if (w.isEmpty())
        return std::nullopt;
    return services_.cache.heldTaskFeed(w, state_.projectId, TaskWire::feedTabWord(tab));
}

QCoro::Task<std::optional<TaskFeedResponse>> TaskFeedViewModel::loadCachedFeed(TaskFeedTab tab)
{
    const QString w = workspaceId();
    if (w.isEmpty())
        co_return std::nullopt;
    auto loading = services_.cache.loadTaskFeed(w, state_.projectId, TaskWire::feedTabWord(tab));
    std::optional<TaskFeedResponse> cached = co_await std::move(loading);
    co_return cached;
}

// Returns a copy, so deleteTask still has the old list after the entry in tabFeeds_ is edited.
std::optional<TaskFeedResponse> TaskFeedViewModel::tabFeed(TaskFeedTab tab) const
{
    const auto it = tabFeeds_.constFind(tab);
    if (it == tabFeeds_.constEnd())
        return std::nullopt;
    return *it;
}

void TaskFeedViewModel::markBadgeStale()
{
    // The badge is optional: services built without one leave the pointer null.
    if (services_.badge)
        services_.badge->invalidate();
}

QCoro::Task<> TaskFeedViewModel::ensureFeedLoaded(bool silent)
{
    QPointer<TaskFeedViewModel> self(this);
    const QString w = workspaceId();
    // A running load is joined only if it is for this workspace; a finished one, or one for
    // another workspace, is replaced. A joined load keeps the silent flag it was started with. The
    // local shared_ptr keeps the record alive through the wait even if firstLoad_ is replaced.
    std::shared_ptr<TaskFeedFirstLoad> pending = firstLoad_;
    if (!pending || pending->done || pending->workspaceId != w) {
        pending = std::make_shared<TaskFeedFirstLoad>();
        pending->workspaceId = w;
        firstLoad_ = pending;
        loadInitialFeed(silent, pending);
    }
    // The load may already have ended when control returns here. Its finished() has then been
    // emitted, and waiting for it would never end.
    if (!pending->done)
        co_await qCoro(pending.get(), &TaskFeedFirstLoad::finished);
    // By now firstLoad_ may hold a newer load, which must stay there for others to join.
    if (self && firstLoad_ == pending && pending->done)
        firstLoad_.reset();
}

QCoro::Task<> TaskFeedViewModel::loadInitialFeed(bool silent,
                                                 std::shared_ptr<TaskFeedFirstLoad> pending)
{
    QPointer<TaskFeedViewModel> self(this);
    // The generation is raised and the tab, workspace and project are copied before anything is
    // awaited, since state_ and the shell can move on during the requests.
    const quint64 generation = ++generation_;
    const TaskFeedTab tab = state_.filter.tab;
    const QString w = workspaceId();
    const std::optional<QString> project = state_.projectId;
    if (!silent && state_.tasks.isEmpty())
        update({.isLoading = true, .clearError = true});

    std::exception_ptr failure;
    QList<TaskLabel> labels;
    TaskMembersResponse members;
    TaskFeedResponse feed;
    {
        // The three requests run at once; the first failure is the load's.
        QCoro::Task<QList<TaskLabel>> labelsCall = services_.repository.getLabels(w);
        QCoro::Task<TaskMembersResponse> membersCall =
            services_.repository.getMembers(w, state_.projectId);
        QCoro::Task<TaskFeedResponse> feedCall = services_.repository.getFeed(state_.filter, w);
        // Each call is awaited in its own try, so one failure does not skip the others. First
        // means first in this order (labels, members, feed), not in time: if the feed fails early
        // and the labels later, the labels' failure is the one reported.
        try {
            labels = co_await std::move(labelsCall);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            members = co_await std::move(membersCall);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        try {
            feed = co_await std::move(feedCall);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    // Each way out below has to call this, or callers waiting in ensureFeedLoaded would never go
    // on. done is set before the signal because they read it when they resume, and the state is
    // updated before the call so that they find the result in place.
    const auto finish = [&pending] {
        pending->done = true;
        Q_EMIT pending->finished();
    };
    // A waiter's shared_ptr can keep the record alive longer than the model, so it is finished
    // even when the model is gone.
    if (!self) {
        finish();
        co_return;
    }
    if (isStale(generation, tab)) {
        // A newer load of the list (a tab, search or project change) owns the tasks, but the
        // workspace's labels and people are still the ones asked for.
        if (!failure && workspaceId() == w && state_.projectId == project)
            update({.labels = labels, .members = members.workspaceMembers});
        finish();
        co_return;
    }
    if (!failure) {
        // A search result stored here would later be shown by setTab as the whole tab.
        if (!state_.isSearching())
            tabFeeds_.insert(tab, feed);
        update({.isLoading = false,
                .tasks = feed.tasks,
                .counts = state_.mergeFeedCounts(feed),
                .labels = labels,
                .members = members.workspaceMembers});
        finish();
        co_return;
    }
    services_.logger->error(QStringLiteral("Failed to load initial tasks feed"),
                            TaskAnswer::describe(failure));
    // The failure stays in the log alone when the load was silent and tasks are on screen. A
    // silent load over an empty list still ends the loading state and shows the error.
    if (!(silent && !state_.tasks.isEmpty()))
        update({.isLoading = false, .error = failureText(failure)});
    finish();
}

QCoro::Task<> TaskFeedViewModel::loadFeed(bool refresh, bool silent)
{
    QPointer<TaskFeedViewModel> self(this);
    // Raised before the workspace is checked, so a call without a workspace still drops the loads
    // under way.
    const quint64 generation = ++generation_;
    const TaskFeedTab tab = state_.filter.tab;
    const TaskFeedFilter filter = state_.filter;
    const QString w = workspaceId();
    // Without a workspace (signed out, or none yet) there is no feed to ask for.
    if (w.isEmpty())
        co_return;
    if (refresh) {
        markBadgeStale();
        update({.isRefreshing = true, .clearError = true});
    } else if (!silent) {
        update({.isLoading = true, .clearError = true});
    }

    // Compared again after the wait. A tick made and settled while the request ran leaves
    // changesInFlight_ at 0 but moves this number, say from 4 to 5, and the answer is set aside
    // all the same.
    const quint64 changesBefore = localChanges_;
    std::exception_ptr failure;
    try {
        const TaskFeedResponse feed = co_await services_.repository.getFeed(filter, w);
        if (!self || isStale(generation, tab))
            co_return;
        if (changesInFlight_ > 0 || localChanges_ != changesBefore) {
            // The server may have answered before it took the user's own tick or deletion:
            // shown, the answer would undo it. The list stays and is asked for once more.
            update({.isLoading = false, .isRefreshing = false});
            // With a change still open the reload is left to endLocalChange, since an answer to a
            // request made now could again come too early. With none open it starts at once,
            // silently.
            if (changesInFlight_ > 0)
                reloadWhenSettled_ = true;
            else
                loadFeed(false, true);
            co_return;
        }
        if (!state_.isSearching())
            tabFeeds_.insert(tab, feed);
        update({.isLoading = false,
                .isRefreshing = false,
                .tasks = feed.tasks,
                .counts = state_.mergeFeedCounts(feed)});
        co_return;
    } catch (...) {
        // co_await is not allowed inside a catch handler, so the failure is carried out of it and
        // the cached page is read below.
        failure = std::current_exception();
    }
    if (!self || isStale(generation, tab))
        co_return;
    services_.logger->error(QStringLiteral("Failed to load task feed"),
                            TaskAnswer::describe(failure));
    const std::optional<TaskFeedResponse> cached = co_await loadCachedFeed(tab);
    // Reading the cache was a second wait, so the model, the generation and the tab are checked
    // again.
    if (!self || isStale(generation, tab))
        co_return;
    // A cached page takes the place of the error: the user sees the page, and the failure is only
    // logged.
    if (cached) {
        update({.isLoading = false,
                .isRefreshing = false,
                .tasks = cached->tasks,
                .counts = state_.mergeFeedCounts(*cached),
                .clearError = true});
        co_return;
    }
    // With no cached page either, a silent load leaves the tasks on screen and reports nothing.
    // Otherwise the error is shown, and the list is still left as it was.
    if (silent && !state_.tasks.isEmpty()) {
        update({.isRefreshing = false});
        co_return;
    }
    update({.isLoading = false, .isRefreshing = false, .error = failureText(failure)});
}

void TaskFeedViewModel::setTab(TaskFeedTab tab)
{
    if (tab == state_.filter.tab)
        return;
    ++generation_;
    TaskFeedFilter filter = state_.filter;
    filter.tab = tab;
    std::optional<TaskFeedResponse> shown;
    // The list comes from the tab's kept copy, else from the page the cache holds in memory, else
    // it starts empty and loading. A search skips the first two, because a tab's page does not
    // answer the search text.
    if (!state_.isSearching()) {
        shown = tabFeed(tab);
        if (!shown) {
            shown = heldCachedFeed(tab);
            if (shown)
                tabFeeds_.insert(tab, *shown);
        }
    }
    if (!shown) {
        update(
            {.isLoading = true, .tasks = QList<TaskItem>{}, .filter = filter, .clearError = true});
        loadFeed();
        return;
    }
    // The filter goes in without a signal, so mergeFeedCounts is called on a state that is already
    // on the new tab, and listeners see the tab and its list change together.
    state_ = state_.copyWith({.filter = filter});
    update({.isLoading = false,
            .tasks = shown->tasks,
            .counts = state_.mergeFeedCounts(*shown),
            .clearError = true});
    // Silent, because a list is already on screen and needs no loading state.
    loadFeed(false, true);
}

void TaskFeedViewModel::setSort(TaskSortOption sort)
{
    if (sort == state_.filter.sort)
        return;
    TaskFeedFilter filter = state_.filter;
    filter.sort = sort;
    // The tasks stay in their old order on screen until the answer in the new order replaces them.
    update({.filter = filter});
    loadFeed();
}

void TaskFeedViewModel::setSearchQuery(const QString &text)
{
    // Stopping here and starting below makes the pause count from the last edit: with edits at 0
    // ms and 200 ms and a pause of 300 ms, one load starts at about 500 ms.
    searchTimer_.stop();
    TaskFeedFilter filter = state_.filter;
    filter.searchText = text;
    update({.filter = filter});
    // An answer still under way belongs to the old text.
    ++generation_;
    searchTimer_.start();
}

void TaskFeedViewModel::setProject(const std::optional<QString> &projectId)
{
    const std::optional<QString> project = projectId ? nonBlank(*projectId) : std::nullopt;
    // The same project is skipped only when the state and the filter agree on it and nothing is
    // loading. During a load the list is emptied and asked for again.
    if (state_.projectId == project && nonBlank(state_.filter.projectId) == project &&
        !state_.isLoading)
        return;
    tabFeeds_.clear();
    update(narrowedTo(state_.filter, project));
    loadFeed();
}

void TaskFeedViewModel::keepTabList(TaskFeedTab tab, const QList<TaskItem> &tasks)
{
    // Only a copy that exists is changed, and only its tasks: its counts stay, and a tab without a
    // copy gets no entry.
    const auto it = tabFeeds_.find(tab);
    if (it != tabFeeds_.end())
        it->tasks = tasks;
}

TaskFeedViewModel::ListScope TaskFeedViewModel::currentScope() const
{
    return {workspaceId(), state_.projectId, state_.filter.tab};
}

void TaskFeedViewModel::beginLocalChange()
{
    // localChanges_ only grows, so a load can tell that a change happened during its wait, while
    // changesInFlight_ falls again in endLocalChange. Each call here needs its matching end.
    ++localChanges_;
    ++changesInFlight_;
}

void TaskFeedViewModel::endLocalChange()
{
    // The flag is read only when the last change ends. With two open, the first end takes the
    // count from 2 to 1 and leaves the flag; the second takes it to 0, clears the flag and starts
    // one silent load.
    if (--changesInFlight_ == 0 && std::exchange(reloadWhenSettled_, false))
        loadFeed(false, true);
}

bool TaskFeedViewModel::holdsScope(const ListScope &scope) const
{
    // The tab is not compared, so callers can repair the kept copy of a tab that is no longer
    // shown and then test the tab themselves.
    return workspaceId() == scope.workspaceId && state_.projectId == scope.projectId;
}

QCoro::Task<> TaskFeedViewModel::toggleCompletion(QString taskId)
{
    QPointer<TaskFeedViewModel> self(this);
    qsizetype index = -1;
    for (qsizetype i = 0; i < state_.tasks.size(); ++i)
        if (state_.tasks.at(i).id == taskId) {
            index = i;
            break;
        }
    if (index < 0)
        co_return;
    const TaskItem before = state_.tasks.at(index);
    const TaskStatus status =
        before.status == TaskStatus::done ? TaskStatus::todo : TaskStatus::done;
    TaskItemChanges changes{.status = status};
    if (status == TaskStatus::done)
        changes.completedAt = Timestamp::fromDateTime(QDateTime::currentDateTime());
    QList<TaskItem> tasks = state_.tasks;
    tasks[index] = before.copyWith(changes);
    const ListScope scope = currentScope();
    keepTabList(scope.tab, tasks);
    update({.tasks = tasks});
    beginLocalChange();

    std::exception_ptr failure;
    try {
        co_await services_.repository.updateTask(taskId, TaskUpdateRequest{.status = status},
                                                 scope.workspaceId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    endLocalChange();
    if (!failure)
        co_return;
    services_.logger->error(QStringLiteral("Failed to toggle task completion"),
                            TaskAnswer::describe(failure));
    // Another workspace or project shows lists the task never stood in; a reload of that
    // list brings the server's word anyway.
    if (!holdsScope(scope))
        co_return;
    // The tab's kept copy gets the task back wherever it stands in it now.
    if (const auto kept = tabFeeds_.find(scope.tab); kept != tabFeeds_.end())
        for (TaskItem &task : kept->tasks)
            if (task.id == taskId)
                task = before;
    if (state_.filter.tab != scope.tab)
        co_return;
    // The task as it was goes back where it stands in the list now (other changes meanwhile
    // moved or removed rows); one deleted meanwhile stays gone.
    QList<TaskItem> restored = state_.tasks;
    for (TaskItem &task : restored)
        if (task.id == taskId)
            task = before;
    update({.error = translated("tasks.error_status_update"), .tasks = restored});
}

QCoro::Task<> TaskFeedViewModel::deleteTask(QString taskId)
{
    QPointer<TaskFeedViewModel> self(this);
    QList<TaskItem> tasks = state_.tasks;
    const std::optional<Placed> shown = takeTask(tasks, taskId);
    const ListScope scope = currentScope();
    std::optional<Placed> inTab;
    if (const auto keptTab = tabFeeds_.find(scope.tab); keptTab != tabFeeds_.end()) {
        QList<TaskItem> tabTasks = keptTab->tasks;
        inTab = takeTask(tabTasks, taskId);
    }
    keepTabList(scope.tab, tasks);
    update({.tasks = tasks, .clearError = true});
    beginLocalChange();

    std::exception_ptr failure;
    try {
        co_await services_.repository.deleteTask(taskId, scope.workspaceId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    endLocalChange();
    if (!failure) {
        if (services_.forgetTask)
            services_.forgetTask(taskId);
        markBadgeStale();
        co_return;
    }
    services_.logger->error(QStringLiteral("Failed to delete task"), TaskAnswer::describe(failure));
    // The list comes back only where it was taken from: not into another workspace's or
    // project's list, nor into another tab's.
    if (!holdsScope(scope))
        co_return;
    // Only the task goes back, where it stood (or at the end of a list grown shorter), into the
    // list as it is now: what else changed meanwhile (another task ticked) stays.
    if (inTab)
        if (const auto keptTab = tabFeeds_.find(scope.tab); keptTab != tabFeeds_.end())
            putBack(keptTab->tasks, *inTab);
    if (state_.filter.tab != scope.tab)
        co_return;
    QList<TaskItem> restored = state_.tasks;
    if (shown)
        putBack(restored, *shown);
    update({.error = translated("tasks.error_delete_task"), .tasks = restored});
}

// The services hold references to existing objects, so there is no default to build here.
const Provider<TaskFeedServices> taskFeedServicesProvider{
    QStringLiteral("taskFeedServicesProvider"),
    [](ProviderContainer &) -> std::shared_ptr<TaskFeedServices> {
        throw std::logic_error("taskFeedServicesProvider was read without the start's override");
    }};

const Provider<TaskBadgeCount> taskBadgeCountProvider{
    QStringLiteral("taskBadgeCountProvider"), [](ProviderContainer &c) {
        TaskFeedServices &services = c.read(taskFeedServicesProvider);
        auto badge = std::make_shared<TaskBadgeCount>(
            TaskBadgeCount::Services{services.repository, services.localCache, services.shell});
        // Started before it is handed out, so whoever reads the provider gets a badge that already
        // follows the shell and has begun its first count.
        badge->start();
        return badge;
    }};

const Provider<TaskFeedViewModel> taskFeedViewModelProvider{
    QStringLiteral("taskFeedViewModelProvider"), [](ProviderContainer &c) {
        // A copy, unlike the reference taken for the badge, so setting badge leaves the
        // container's own services as they were. Reading the badge provider here makes sure the
        // badge exists before the model does. The pointer does not own it, so the badge has to
        // outlive the model.
        TaskFeedServices services = c.read(taskFeedServicesProvider);
        services.badge = &c.read(taskBadgeCountProvider);
        auto model = std::make_shared<TaskFeedViewModel>(std::move(services));
        model->start();
        return model;
    }};

} // namespace vesk
