#pragma once

#include "task_board.h"
#include "task_board_column.h"
#include "task_feed_response.h"
#include "task_item.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class LocalCacheService;

// The board cache entry of one workspace and project: the last loaded boards, the columns of
// the selected board and its tasks by column.
struct TaskBoardCacheEntry
{
    QList<TaskBoard> boards{};
    QList<TaskBoardColumn> columns{};
    QMap<QString, QList<TaskItem>> tasksByColumn{};

    friend bool operator==(const TaskBoardCacheEntry &, const TaskBoardCacheEntry &) = default;
};

// The tasks module's part of the local cache: boards per workspace and project, single tasks
// (with a mark telling a full detail from a summary out of a list) and pages of the task list,
// in memory and in the cache folder's JSON files, so that tasks open at once and offline.
// Reads are synchronous; writes go through LocalCacheService (whole-file atomic writes,
// expiry on first use, identifiers percent-encoded in file names) and their failures are
// ignored here (LocalCacheService logs them). When the cache is cleared the in-memory copies
// here go too.
class TaskCacheService : public QObject
{
    Q_OBJECT

public:
    TaskCacheService(LocalCacheService &cache, std::shared_ptr<AppLogger> logger,
                     QObject *parent = nullptr);

    // File names; identifiers are trimmed and percent-encoded, a missing or blank project
    // is "all", the tab is lower case.
    static QString taskBoardFileName(const QString &workspaceId,
                                     const std::optional<QString> &projectId);
    static QString taskCacheFileName(const QString &taskId);
    static QString taskFeedCacheFileName(const QString &workspaceId,
                                         const std::optional<QString> &projectId,
                                         const QString &tab);

    // The board cache, keyed by the workspace and the project the board was loaded for (not
    // the project a loaded board names): a load without a project is written under "all",
    // where the offline read without a project looks for it. A blank workspace stores and
    // finds nothing.
    void saveTaskBoard(const QString &workspaceId, const std::optional<QString> &projectId,
                       const TaskBoardCacheEntry &entry);
    std::optional<TaskBoardCacheEntry> readTaskBoard(const QString &workspaceId,
                                                     const std::optional<QString> &projectId);

    // Single tasks. A task taken from a list never replaces a full detail.
    std::optional<TaskItem> readTask(const QString &taskId);
    bool hasFullTaskDetail(const QString &taskId);
    void cacheTask(const TaskItem &task, bool fullDetail = true);
    // The tasks of a list answer, in memory only: their page of the task list is the one file
    // that holds them (written once with the page), so a feed of 2,000 tasks costs one write,
    // not 2,000, and no task file is read to see whether it holds a full detail. A task read
    // later finds them after its own file (which a full detail keeps).
    void rememberListedTasks(const QList<TaskItem> &tasks);
    // Forgets the task and drops it from every cached page of the task list, in memory and
    // in their files, so that a deleted task does not come back offline after a restart. The
    // pages held in memory are rewritten at once; the files of pages not read in this session
    // are searched on the file pool and rewritten when that is done.
    void removeTask(const QString &taskId);
    // Whether a search of removeTask is still going on (for tests and the quit sequence).
    bool isRemovingFromFiles() const { return removalsRunning_ > 0; }

    // Pages of the task list per workspace, project and tab.
    void cacheTaskFeed(const QString &workspaceId, const TaskFeedResponse &feed,
                       const std::optional<QString> &projectId, const QString &tab);
    std::optional<TaskFeedResponse> readTaskFeed(const QString &workspaceId,
                                                 const std::optional<QString> &projectId,
                                                 const QString &tab);
    // The same page, but a page not yet held in memory is read and decoded on the file pool:
    // for the screens, which must not hold the GUI thread on a page of thousands of tasks. A
    // page cached while the file was read is newer than the file and wins.
    QCoro::Task<std::optional<TaskFeedResponse>>
    loadTaskFeed(QString workspaceId, std::optional<QString> projectId, QString tab);
    // The page when it is held in memory; never reads the disk.
    std::optional<TaskFeedResponse> heldTaskFeed(const QString &workspaceId,
                                                 const std::optional<QString> &projectId,
                                                 const QString &tab) const;

    // Forgets the in-memory copies (the files stay), and drops what reads and searches under
    // way bring back: the cache was given up (a sign-out, another user).
    void clear();

private:
    // Forgets the in-memory copies only (a clean-up deleted files).
    void forgetCopies();
    LocalCacheService &cache_;
    std::shared_ptr<AppLogger> logger_;
    // Key -> board entry, task id -> task, file name -> feed page.
    QHash<QString, TaskBoardCacheEntry> boards_;
    QHash<QString, TaskItem> tasks_;
    QSet<QString> fullDetail_;
    QHash<QString, TaskFeedResponse> feeds_;
    // Id -> the task as a list showed it, when it has no copy of its own here.
    QHash<QString, TaskItem> listed_;
    int removalsRunning_ = 0;
    // Counts the clearings, so that a page read from the disk across a sign-out is dropped.
    quint64 clearings_ = 0;

    QCoro::Task<> removeFromUnreadPages(QString taskId);
};

} // namespace vesk
