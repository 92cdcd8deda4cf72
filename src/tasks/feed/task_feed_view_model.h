#pragma once

#include "core/providers/provider_container.h"
#include "tasks/data/task_feed_response.h"
#include "tasks/data/task_feed_state.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class LocalCacheService;
class TaskBadgeCount;
class TaskCacheService;
class TaskFeedShellAccess;
class TaskRepository;
class TranslationService;

// What the feed view model works with: the task repository, the task caches (for the saved
// pages of the list), the translations of its error texts, the shell it follows, the badge it
// marks stale, the task detail's forget hook (empty while no detail is kept) and the logger.
struct TaskFeedServices
{
    TaskRepository &repository;
    TaskCacheService &cache;
    // Where the module badge is stored.
    LocalCacheService &localCache;
    const TranslationService &translations;
    TaskFeedShellAccess &shell;
    std::shared_ptr<AppLogger> logger;
    TaskBadgeCount *badge = nullptr;
    std::function<void(const QString &taskId)> forgetTask{};
};

// One pending first load of a workspace, shared by everyone who asks for it meanwhile.
class TaskFeedFirstLoad : public QObject
{
    Q_OBJECT

public:
    QString workspaceId;
    bool done = false;

Q_SIGNALS:
    void finished();
};

// The notifier behind the task list: the personal task list of the current workspace for one
// tab at a time, narrowed to a project and a search text and ordered by a sort, with the count
// of each tab, the workspace's labels and its people. What it has (the saved page, or the copy
// of a tab loaded before) shows at once and the server's answer replaces it. Completion and
// deletion change the list first and put it back when the server refuses.
//
// Every load, tab switch and search edit advances a generation; an answer is applied only
// while the generation and the tab are still those of its start, so answers for a tab, search,
// sort or project the user has left are dropped. The workspace is not compared: a workspace
// change starts a first load, which advances the generation. A searching answer is never kept
// as a tab's copy and never sets a tab's own count.
class TaskFeedViewModel : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSearchPause{300};

    explicit TaskFeedViewModel(TaskFeedServices services, QObject *parent = nullptr);
    ~TaskFeedViewModel() override;

    const TaskFeedState &state() const { return state_; }
    bool isSearching() const { return state_.isSearching(); }

    // Builds the first state from the shell (the saved "mine" page when there is one), starts
    // following the shell and, when a saved page was shown, schedules a silent first load.
    void start();

    // The first load of the current workspace (labels, people and the list); a second call
    // for the same workspace while one runs waits for that one.
    QCoro::Task<> ensureFeedLoaded(bool silent);
    // The user signed out: loads under way are dropped and the feed, its filter (which names
    // the workspace) and the tab lists are emptied.
    void endSession();
    QCoro::Task<> loadFeed(bool refresh = false, bool silent = false);
    void setTab(TaskFeedTab tab);
    void setSort(TaskSortOption sort);
    // The filter takes the text at once; the list is asked for after a pause of typing.
    void setSearchQuery(const QString &text);
    void setProject(const std::optional<QString> &projectId);
    QCoro::Task<> toggleCompletion(QString taskId);
    QCoro::Task<> deleteTask(QString taskId);

    // The copy of a tab kept for showing it at once, for tests and the page.
    std::optional<TaskFeedResponse> tabFeed(TaskFeedTab tab) const;

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<> loadInitialFeed(bool silent, std::shared_ptr<TaskFeedFirstLoad> pending);
    bool isStale(quint64 generation, TaskFeedTab tab) const;
    QString workspaceId() const;
    // The tab's cached page when memory holds it (never the disk).
    std::optional<TaskFeedResponse> heldCachedFeed(TaskFeedTab tab) const;
    // The tab's cached page, read from the disk off the GUI thread when memory lacks it.
    QCoro::Task<std::optional<TaskFeedResponse>> loadCachedFeed(TaskFeedTab tab);
    // Shows the cached first page of "mine" once it is read, unless an answer came first.
    QCoro::Task<> showCachedFirstPage();
    void update(const TaskFeedStateChanges &changes);
    // The list a change was made in: a failure is put back only where the change was made.
    struct ListScope
    {
        QString workspaceId;
        std::optional<QString> projectId;
        TaskFeedTab tab = TaskFeedTab::mine;
    };
    ListScope currentScope() const;
    // The workspace and project are still those of the scope.
    bool holdsScope(const ListScope &scope) const;
    void keepTabList(TaskFeedTab tab, const QList<TaskItem> &tasks);
    void markBadgeStale();
    void beginLocalChange();
    void endLocalChange();
    QString translated(const char *key) const;
    void onShellChanged();

    TaskFeedServices services_;
    TaskFeedState state_;
    quint64 generation_ = 0;
    // The user's own ticks and deletions: how many were made, and how many the server has not
    // answered yet. A feed answer that may predate one does not replace the list: it is asked
    // for again once they are settled.
    quint64 localChanges_ = 0;
    int changesInFlight_ = 0;
    bool reloadWhenSettled_ = false;
    QMap<TaskFeedTab, TaskFeedResponse> tabFeeds_;
    QTimer searchTimer_;
    std::shared_ptr<TaskFeedFirstLoad> firstLoad_;
    std::optional<QString> seenWorkspaceId_{};
    std::optional<QString> seenProjectId_{};
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<TaskFeedServices> taskFeedServicesProvider;
// One per window, started on first read.
extern const Provider<TaskFeedViewModel> taskFeedViewModelProvider;
extern const Provider<TaskBadgeCount> taskBadgeCountProvider;

} // namespace vesk
