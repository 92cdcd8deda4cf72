/*
 * Keeps boards, single tasks and task list pages in hash maps backed by JSON files, whose names
 * come from the trimmed, encoded identifiers. Reads try the map first, then the file, and keep
 * what they decode; a record of the wrong shape counts as not cached. Saves fill the map before
 * they queue the file write. Two coroutines leave the thread for disk work, and on return they
 * check that the service still exists, that no clearing happened and whether a newer page is held.
 * Removing a task edits held pages at once and leaves the other pages to such a coroutine.
 */
#include "task_cache_service.h"

#include "core/logging/app_logger.h"
#include "core/storage/cache_writer.h"
#include "core/storage/json_file.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/off_thread.h"
#include "task_fields.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace vesk {

namespace {

// The names of feed pages and the folder search of a task removal both use this prefix; if the two
// differed, removed tasks would stay in pages on disk.
const QString kFeedPrefix = QStringLiteral("task_feed_");

// Trimming comes before encoding, so " w1 " and "w1" lead to the same file.
QString encoded(const QString &identifier)
{
    return LocalCacheService::encodeFileComponent(identifier.trimmed());
}

// No project, an empty one and one of blanks only all give "all", so these loads share one file.
QString projectPart(const std::optional<QString> &projectId)
{
    const QString trimmed = projectId.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("all") : trimmed;
}

// The three keys must stay the same as those boardEntry reads, or boards already on disk come back
// without their content.
QJsonObject boardRecord(const TaskBoardCacheEntry &entry)
{
    QJsonObject byColumn;
    for (auto it = entry.tasksByColumn.begin(); it != entry.tasksByColumn.end(); ++it)
        byColumn.insert(it.key(), TaskFields::toArray(it.value()));
    return {{QStringLiteral("boards"), TaskFields::toArray(entry.boards)},
            {QStringLiteral("columns"), TaskFields::toArray(entry.columns)},
            {QStringLiteral("columnsTasksMap"), byColumn}};
}

// Throws JsonTypeError for a record of the wrong shape, so callers need to catch it. Without an
// object under "columnsTasksMap" the board simply has no tasks by column.
TaskBoardCacheEntry boardEntry(const QJsonObject &record)
{
    TaskBoardCacheEntry entry;
    entry.boards = TaskFields::records<TaskBoard>(record, "boards");
    entry.columns = TaskFields::records<TaskBoardColumn>(record, "columns");
    const auto byColumn = TaskFields::objectIfAny(record, "columnsTasksMap");
    if (byColumn) {
        for (auto it = byColumn->begin(); it != byColumn->end(); ++it) {
            // A null value fails here as well, since it is not an array; one bad column rejects
            // the whole entry rather than giving a board with some tasks left out.
            if (!it.value().isArray())
                throw JsonTypeError(QStringLiteral("columnsTasksMap"));
            entry.tasksByColumn.insert(
                it.key(), TaskFields::recordsOf<TaskItem>(it.value().toArray(), "columnsTasksMap"));
        }
    }
    return entry;
}

// The object a cache file holds; none for a missing, empty or damaged file and anything
// that is not an object.
std::optional<QJsonObject> readObject(LocalCacheService &cache, const QString &fileName)
{
    const auto document = cache.readCacheDocument(fileName);
    if (!document || !document->isObject())
        return std::nullopt;
    return document->object();
}

// Expects an id already trimmed by the caller; only the ids in the feed are trimmed here.
bool listsTask(const TaskFeedResponse &feed, const QString &taskId)
{
    for (const TaskItem &task : feed.tasks)
        if (task.id.trimmed() == taskId)
            return true;
    return false;
}

// Works on its own copy, so the page passed in keeps its tasks until the caller stores the result.
// Only the task list changes; tab, counts and total stay as they were.
TaskFeedResponse withoutTask(TaskFeedResponse feed, const QString &taskId)
{
    feed.tasks.removeIf([&](const TaskItem &task) { return task.id.trimmed() == taskId; });
    return feed;
}

} // namespace

TaskCacheService::TaskCacheService(LocalCacheService &cache, std::shared_ptr<AppLogger> logger,
                                   QObject *parent)
    : QObject(parent), cache_(cache), logger_(std::move(logger))
{
    // This goes to clear and not to forgetCopies, because a clearing must also invalidate the
    // reads and searches still running.
    connect(&cache_, &LocalCacheService::cleared, this, &TaskCacheService::clear);
    // A clean-up empties memory, but what is under way is still the user's.
    connect(&cache_, &LocalCacheService::trimmed, this, &TaskCacheService::forgetCopies);
}

// Workspace "w1" without a project gives "task_board_w1_all.json". The name is also the key of the
// entry in memory.
QString TaskCacheService::taskBoardFileName(const QString &workspaceId,
                                            const std::optional<QString> &projectId)
{
    return QStringLiteral("task_board_") + encoded(workspaceId) + QLatin1Char('_') +
           encoded(projectPart(projectId)) + QStringLiteral(".json");
}

QString TaskCacheService::taskCacheFileName(const QString &taskId)
{
    return QStringLiteral("task_") + encoded(taskId) + QStringLiteral(".json");
}

// Workspace "w1", no project and tab "Mine" give "task_feed_w1_all_mine.json". The same name is
// the key in feeds_, which lets a removal compare held pages with the files in the folder.
QString TaskCacheService::taskFeedCacheFileName(const QString &workspaceId,
                                                const std::optional<QString> &projectId,
                                                const QString &tab)
{
    return kFeedPrefix + encoded(workspaceId) + QLatin1Char('_') + encoded(projectPart(projectId)) +
           QLatin1Char('_') + encoded(tab.toLower()) + QStringLiteral(".json");
}

void TaskCacheService::saveTaskBoard(const QString &workspaceId,
                                     const std::optional<QString> &projectId,
                                     const TaskBoardCacheEntry &entry)
{
    if (workspaceId.trimmed().isEmpty())
        return;
    const QString fileName = taskBoardFileName(workspaceId, projectId);
    // Held before the write is queued, so a read that follows at once gets this entry without
    // needing the file.
    boards_.insert(fileName, entry);
    cache_.writeCacheDocument(fileName, QJsonDocument(boardRecord(entry)));
}

std::optional<TaskBoardCacheEntry>
TaskCacheService::readTaskBoard(const QString &workspaceId, const std::optional<QString> &projectId)
{
    if (workspaceId.trimmed().isEmpty())
        return std::nullopt;
    const QString fileName = taskBoardFileName(workspaceId, projectId);
    const auto held = boards_.constFind(fileName);
    // An entry with neither boards nor columns does not count as held, and the file is asked
    // again. One of the two is enough to answer from memory.
    if (held != boards_.constEnd() && !(held->boards.isEmpty() && held->columns.isEmpty()))
        return *held;
    const auto record = readObject(cache_, fileName);
    if (!record)
        return std::nullopt;
    try {
        TaskBoardCacheEntry entry = boardEntry(*record);
        boards_.insert(fileName, entry);
        return entry;
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
}

// Looks in the task's own copy, then its file, then the tasks remembered from lists, and last the
// held pages. The file comes before the list copies because it may hold a full detail where a list
// has only a summary.
std::optional<TaskItem> TaskCacheService::readTask(const QString &taskId)
{
    const QString id = taskId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const auto held = tasks_.constFind(id);
    if (held != tasks_.constEnd())
        return *held;
    const auto record = readObject(cache_, taskCacheFileName(id));
    if (!record) {
        if (const auto listed = listed_.constFind(id); listed != listed_.constEnd())
            return *listed;
        // A page of the list read in this session (a restarted client shows the list first).
        for (const TaskFeedResponse &feed : std::as_const(feeds_))
            for (const TaskItem &task : feed.tasks)
                if (task.id.trimmed() == id)
                    return task;
        return std::nullopt;
    }
    try {
        TaskItem task = TaskItem::fromJson(*record);
        // The mark is written by cacheTask. A file without it, or with anything but true, counts
        // as a summary.
        if (record->value(QStringLiteral("_full_detail")).toBool(false))
            fullDetail_.insert(id);
        tasks_.insert(id, task);
        return task;
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
}

bool TaskCacheService::hasFullTaskDetail(const QString &taskId)
{
    // Called for its side effect: when the task is not yet in memory, reading its file is what
    // fills fullDetail_. Without it a full detail saved in an earlier session would go unnoticed.
    readTask(taskId);
    return fullDetail_.contains(taskId.trimmed());
}

void TaskCacheService::cacheTask(const TaskItem &task, bool fullDetail)
{
    const QString id = task.id.trimmed();
    if (id.isEmpty())
        return;
    // May read the task's file, so that a summary does not overwrite a full detail that is only on
    // disk. A new full detail skips the check and replaces whatever is there.
    if (!fullDetail && hasFullTaskDetail(id))
        return;
    if (fullDetail)
        fullDetail_.insert(id);
    tasks_.insert(id, task);
    // The task now has its own copy, which readTask finds first; the list copy would only grow
    // stale.
    listed_.remove(id);
    QJsonObject record = task.toJson();
    record.insert(QStringLiteral("_full_detail"), fullDetail);
    cache_.writeCacheDocument(taskCacheFileName(id), QJsonDocument(record));
}

void TaskCacheService::rememberListedTasks(const QList<TaskItem> &tasks)
{
    for (const TaskItem &task : tasks) {
        const QString id = task.id.trimmed();
        // Looks at the set directly and not through hasFullTaskDetail, which would read one file
        // for each task of the list.
        if (id.isEmpty() || fullDetail_.contains(id))
            continue;
        // A summary already held is refreshed in place. An unknown task must go to listed_: put in
        // tasks_, it would be found before its file and hide a full detail stored there.
        if (tasks_.contains(id))
            tasks_.insert(id, task);
        else
            listed_.insert(id, task);
    }
}

void TaskCacheService::removeTask(const QString &taskId)
{
    const QString id = taskId.trimmed();
    if (id.isEmpty())
        return;
    tasks_.remove(id);
    listed_.remove(id);
    fullDetail_.remove(id);
    for (auto it = feeds_.begin(); it != feeds_.end(); ++it) {
        // Pages without the task are skipped, so only changed ones cost a write.
        if (!listsTask(it.value(), id))
            continue;
        it.value() = withoutTask(it.value(), id);
        cache_.writeCacheDocument(it.key(), QJsonDocument(it.value().toJson()));
    }
    // A write of it still waiting would bring the file back after the removal.
    if (const auto path = cache_.cacheFile(taskCacheFileName(id))) {
        cache_.writer().discardPendingUnder(*path);
        QFile::remove(*path);
    }
    // Pages not read in this session still list the task on disk.
    removeFromUnreadPages(id);
}

namespace {

// A page found on disk, already without the task and ready to be written back under its file name.
struct RewrittenPage
{
    QString fileName;
    TaskFeedResponse feed;
};

// The feed pages in the folder (but the skipped ones) that list the task, without it.
QList<RewrittenPage> pagesWithout(const QString &folder, const QSet<QString> &skipped,
                                  const QString &taskId)
{
    // Runs off the service's thread, so it works on its arguments alone and must not touch the
    // service's maps.
    QList<RewrittenPage> pages;
    const QStringList files =
        QDir(folder).entryList({kFeedPrefix + QStringLiteral("*.json")}, QDir::Files);
    for (const QString &fileName : files) {
        if (skipped.contains(fileName))
            continue;
        QFile file(QDir(folder).filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Cheap first: a page whose text never names the id cannot list it.
        const QByteArray bytes = file.readAll();
        if (!bytes.contains(taskId.toUtf8()))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (!document.isObject())
            continue;
        try {
            const TaskFeedResponse feed = TaskFeedResponse::fromJson(document.object());
            // The text match above is only a hint: id "42" also matches a page that merely
            // contains "1423". The decoded ids decide.
            if (listsTask(feed, taskId))
                pages.append({fileName, withoutTask(feed, taskId)});
        } catch (const JsonTypeError &) {
        }
    }
    return pages;
}

} // namespace

// The id is taken by value because the coroutine outlives the call in removeTask; a reference
// would dangle after the first suspension.
QCoro::Task<> TaskCacheService::removeFromUnreadPages(QString taskId)
{
    const std::optional<QString> folder = cache_.cacheDirectory();
    if (!folder)
        co_return;
    const QPointer<TaskCacheService> self(this);
    const quint64 clearings = clearings_;
    // The pages in memory were already handled by removeTask, so the search can skip their files.
    // The names are copied, since feeds_ may change while the search runs.
    QSet<QString> held;
    for (auto it = feeds_.cbegin(); it != feeds_.cend(); ++it)
        held.insert(it.key());
    ++removalsRunning_;
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    QCoro::Task<QList<RewrittenPage>> searching = runOffThread(
        [folder = *folder, held, taskId] { return pagesWithout(folder, held, taskId); });
    const QList<RewrittenPage> pages = co_await std::move(searching);
    // Has to come before any use of a member: the service may have been destroyed during the wait.
    if (!self)
        co_return;
    // Lowered before the check of the clearings, so that a search whose result is dropped does not
    // leave isRemovingFromFiles true.
    --removalsRunning_;
    // The folder read belongs to a cache given up meanwhile (a sign-out, another user).
    if (clearings != clearings_)
        co_return;
    for (const RewrittenPage &page : pages) {
        // A page read, written or rewritten by another removal meanwhile is held here, newer than
        // what the disk gave this search: the task leaves that copy.
        const auto heldPage = feeds_.find(page.fileName);
        if (heldPage != feeds_.end()) {
            // The newer copy no longer names the task, so there is nothing to write for this page.
            if (!listsTask(heldPage.value(), taskId))
                continue;
            heldPage.value() = withoutTask(heldPage.value(), taskId);
        } else {
            // Held from now on, so that the next removal edits this copy and not the disk's
            // older one while this write waits.
            feeds_.insert(page.fileName, page.feed);
        }
        // Both branches leave the right page in feeds_, so the write takes it from there and file
        // and memory agree.
        cache_.writeCacheDocument(page.fileName,
                                  QJsonDocument(feeds_.value(page.fileName).toJson()));
    }
}

void TaskCacheService::cacheTaskFeed(const QString &workspaceId, const TaskFeedResponse &feed,
                                     const std::optional<QString> &projectId, const QString &tab)
{
    if (workspaceId.trimmed().isEmpty())
        return;
    const QString fileName = taskFeedCacheFileName(workspaceId, projectId, tab.trimmed());
    // Held before the write is queued: a load or removal search still waiting on the disk finds
    // this page when it resumes and prefers it to the older file.
    feeds_.insert(fileName, feed);
    // A feed of thousands of tasks is turned into JSON on the writer's thread, not this one.
    cache_.writeCacheBytes(
        fileName, [feed] { return QJsonDocument(feed.toJson()).toJson(QJsonDocument::Compact); });
}

std::optional<TaskFeedResponse>
TaskCacheService::readTaskFeed(const QString &workspaceId, const std::optional<QString> &projectId,
                               const QString &tab)
{
    if (workspaceId.trimmed().isEmpty())
        return std::nullopt;
    const QString fileName = taskFeedCacheFileName(workspaceId, projectId, tab.trimmed());
    const auto held = feeds_.constFind(fileName);
    // Unlike a board, a page without tasks is a valid answer and is returned from memory.
    if (held != feeds_.constEnd())
        return *held;
    const auto record = readObject(cache_, fileName);
    if (!record)
        return std::nullopt;
    try {
        TaskFeedResponse feed = TaskFeedResponse::fromJson(*record);
        feeds_.insert(fileName, feed);
        return feed;
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
}

namespace {

// A feed page from the bytes of its file; none for a missing, empty or damaged one.
std::optional<TaskFeedResponse> feedOf(const std::optional<QByteArray> &bytes)
{
    if (!bytes || bytes->trimmed().isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return std::nullopt;
    try {
        return TaskFeedResponse::fromJson(document.object());
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
}

} // namespace

// The parameters are values, since the coroutine may still need them after its caller has gone on.
// A held page is returned without suspending.
QCoro::Task<std::optional<TaskFeedResponse>>
TaskCacheService::loadTaskFeed(QString workspaceId, std::optional<QString> projectId, QString tab)
{
    if (workspaceId.trimmed().isEmpty())
        co_return std::nullopt;
    const QString fileName = taskFeedCacheFileName(workspaceId, projectId, tab.trimmed());
    if (const auto held = feeds_.constFind(fileName); held != feeds_.constEnd())
        co_return *held;
    const std::optional<QString> path = cache_.cacheFile(fileName);
    if (!path)
        co_return std::nullopt;
    // A value still waiting to be written is the latest; only the disk is read off the thread.
    std::optional<TaskFeedResponse> feed;
    // This branch decodes on the current thread and does not suspend, so it needs none of the
    // checks made after the wait below.
    if (const auto pending = cache_.writer().pendingBytes(*path)) {
        feed = feedOf(pending);
    } else {
        const QPointer<TaskCacheService> self(this);
        const quint64 clearings = clearings_;
        // Named, not a temporary of the co_await: GCC destroys those twice in a coroutine.
        QCoro::Task<std::optional<TaskFeedResponse>> reading =
            runOffThread([filePath = *path] { return feedOf(JsonFile::readBytes(filePath)); });
        feed = co_await std::move(reading);
        // The pointer is tested first, because reading clearings_ needs a living service. If the
        // count was 3 at the start and a clear made it 4, the page belongs to the cache that was
        // given up and is dropped.
        if (!self || clearings != clearings_)
            co_return std::nullopt;
        // Asked a second time because a page may have been stored during the wait; inserting the
        // one from the file would overwrite it.
        if (const auto held = feeds_.constFind(fileName); held != feeds_.constEnd())
            co_return *held;
    }
    // A failed read is not remembered, so the next call tries again.
    if (feed)
        feeds_.insert(fileName, *feed);
    co_return feed;
}

std::optional<TaskFeedResponse>
TaskCacheService::heldTaskFeed(const QString &workspaceId, const std::optional<QString> &projectId,
                               const QString &tab) const
{
    if (workspaceId.trimmed().isEmpty())
        return std::nullopt;
    const auto held =
        feeds_.constFind(taskFeedCacheFileName(workspaceId, projectId, tab.trimmed()));
    if (held == feeds_.constEnd())
        return std::nullopt;
    return *held;
}

void TaskCacheService::clear()
{
    // Coroutines compare this count with the one they noted at their start; emptying the maps
    // alone would not stop them from putting old pages back.
    ++clearings_;
    forgetCopies();
}

// Leaves clearings_ alone, so a read under way still delivers its page and stores it in the
// emptied map.
void TaskCacheService::forgetCopies()
{
    boards_.clear();
    tasks_.clear();
    listed_.clear();
    fullDetail_.clear();
    feeds_.clear();
}

} // namespace vesk
