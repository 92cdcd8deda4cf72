/*
 * Turns task operations into HTTP calls and their replies into records. A typical method builds a
 * request with the helpers below, awaits client_, reads the reply through TaskAnswer or
 * TaskFields, and hands any exception to fail, which logs it and rethrows it in the caller's form.
 * Single tasks and feeds are also written to cache_, which getTask and getFeed fall back on when a
 * call fails. deletedTaskIds_ ties deleteTask to getTask: an id enters it once the server has
 * accepted the delete, and from then on getTask no longer caches that task.
 */
#include "dio_task_repository.h"

#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/api_exception.h"
#include "core/network/error_mapping.h"
#include "core/storage/off_thread.h"
#include "task_answer.h"
#include "task_api_paths.h"
#include "task_cache_service.h"
#include "task_fields.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vesk {

namespace Paths = TaskApiPaths;
namespace A = TaskAnswer;

namespace {

// Calls with a JSON body or none start here, so the workspace's options are attached in one place;
// multipart attaches them itself. The default body is Undefined, which Qt keeps distinct from a
// JSON null.
ApiRequest request(const QByteArray &method, const QString &path, const QString &workspaceId,
                   const QJsonValue &body = QJsonValue::Undefined)
{
    ApiRequest call = ApiRequest::withJson(method, path, body);
    call.apply(businessOptions(workspaceId));
    return call;
}

// The pairs stay a plain list until this point, so that callers can still add or replace one, as
// getFeed does with business_id. They are encoded only here.
ApiRequest query(const QString &path, const QString &workspaceId,
                 const QList<QPair<QString, QString>> &pairs)
{
    ApiRequest call = request("GET", path, workspaceId);
    call.query = Paths::query(pairs);
    return call;
}

// Only the test trims: a value of spaces is left out, while " 7 " is added with its spaces.
void appendIfNotEmpty(QList<QPair<QString, QString>> &pairs, const char *key, const QString &value)
{
    if (!value.trimmed().isEmpty())
        pairs.append({QLatin1String(key), value});
}

// The order of the keys matters twice: it is the order of preference in the reply, and the first
// key is also the name given to recordsOf whichever key matched. With {"boards", "results"}, a
// reply holding only "results" is read from there but still under the name "boards". At least one
// key is required, as the first is read without a check.
template <typename Record>
QList<Record> listOf(const ApiResponse &response, std::initializer_list<const char *> keys)
{
    return TaskFields::recordsOf<Record>(A::list(response, keys), *keys.begin());
}

// The files of an upload, read from disk as they are sent; one that cannot be read stops the
// whole request before anything goes out.
QList<MultipartField> fileParts(const QStringList &filePaths)
{
    QList<MultipartField> parts;
    // Every part uses the same field name, "attachments", in the order of filePaths. An empty list
    // of paths gives an empty list of parts.
    for (const QString &path : filePaths) {
        const QFileInfo info(path);
        // isFile also turns away directories and missing paths. Callers run this inside their try
        // block, so the error reaches fail like one from the network.
        if (!info.isFile() || !info.isReadable())
            throw TaskFileError("an attachment cannot be read");
        MultipartField part{
            QStringLiteral("attachments"), {}, DioTaskRepository::uploadFileName(path), {}};
        // Only the path is stored here and the part's content stays empty; the name sent along is
        // the last segment, so the local folders are not part of it.
        part.filePath = path;
        parts.append(part);
    }
    return parts;
}

// Does not go through request, so the method, the path and the workspace's options all have to be
// set here.
ApiRequest multipart(const QString &path, const QString &workspaceId, QList<MultipartField> fields)
{
    ApiRequest call;
    call.method = "POST";
    call.path = path;
    call.multipart = std::move(fields);
    // Uploads may take long; the receive time-out still catches a stalled one.
    call.totalTimeout = std::chrono::milliseconds(0);
    call.apply(businessOptions(workspaceId));
    return call;
}

// Gives a status only for an ApiError that carries a response. A lost connection, a blank
// identifier or an unreadable reply gives nullopt, which compares unequal to every status code, so
// such failures pass the status checks in taskAfterFailure. Swallowing the exception here loses
// nothing: the caller still holds the exception_ptr and can rethrow it.
std::optional<int> httpStatus(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        if (error.response())
            return error.status();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

// The logger must not be null: fail, taskAfterFailure and getFeed call it without a check.
DioTaskRepository::DioTaskRepository(ApiClient &client, TaskCacheService &cache,
                                     const TranslationService &translations,
                                     std::shared_ptr<AppLogger> logger)
    : client_(client), cache_(cache), translations_(translations), logger_(std::move(logger))
{}

// Splits at both kinds of slash on every platform: "/tmp/a.pdf" and "C:\docs\a.pdf" both give
// "a.pdf". A path without a slash comes back whole, and one ending in a slash gives an empty name.
// split returns at least one element, so last() has something to read.
QString DioTaskRepository::uploadFileName(const QString &filePath)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return filePath.split(separators).last();
}

// Never returns normally, because rethrowForCaller always throws. The coroutines rely on this:
// their handlers have no co_return after the call, and deleteTask must not go on to its cleanup.
// The failure is logged first, while it is still the original and not yet the text for the user.
void DioTaskRepository::fail(const char *operation, std::exception_ptr failure) const
{
    logger_->debug(QStringLiteral("DioTaskRepository: %1 error: %2")
                       .arg(QLatin1String(operation), A::describe(failure)));
    A::rethrowForCaller(failure, translations_);
}

// The arguments are taken by value, here and in the other coroutines, because they are then kept
// in the coroutine's frame. A reference could dangle after co_await, once the caller's temporaries
// are gone.
QCoro::Task<TaskItem> DioTaskRepository::createTask(TaskCreateRequest body, QString workspaceId)
{
    try {
        ApiRequest call = request("POST", QLatin1String(Paths::kItems), workspaceId, body.toJson());
        // Has to come after request: what is sent is the result of toBody, whatever request made
        // of the JSON object.
        call.body = body.toBody();
        const ApiResponse response = co_await client_.send(std::move(call));
        TaskItem task = TaskItem::fromJson(A::record(response, "task"));
        // Caches the server's record rather than the request, and only once it has been read, so a
        // malformed reply leaves the cache as it was.
        cache_.cacheTask(task);
        co_return task;
    } catch (...) {
        fail("createTask", std::current_exception());
    }
}

// Asks the server first; the cache is consulted only after a failure, in taskAfterFailure.
QCoro::Task<TaskItem> DioTaskRepository::getTask(QString taskId, QString workspaceId)
{
    std::exception_ptr failure;
    try {
        // A blank id throws TaskPathError here, before anything is sent. It carries no status, so
        // taskAfterFailure treats it like any other failure without one.
        ApiRequest call = request("GET", Paths::taskItemPath(taskId), workspaceId);
        const ApiResponse response = co_await client_.send(std::move(call));
        TaskItem task = TaskItem::fromJson(A::record(response, "task"));
        // A reply can arrive after deleteTask has finished for the same id; caching it would bring
        // the removed copy back. The caller still receives the task. Both methods trim the id, so
        // " 12 " and "12" count as the same task.
        if (!deletedTaskIds_.contains(taskId.trimmed()))
            cache_.cacheTask(task);
        co_return task;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return taskAfterFailure(taskId, failure);
}

// Decides by status whether the cached copy may stand in. 404 and 410 drop the copy and rethrow
// the failure unchanged, so its type and status survive; 403 drops it too but replaces the
// message. Anything else, such as a 500 or a time-out, returns the cached copy if there is one and
// otherwise throws the converted failure. The result does not show whether it came from the cache;
// only the log line tells.
TaskItem DioTaskRepository::taskAfterFailure(const QString &taskId, std::exception_ptr failure)
{
    logger_->debug(QStringLiteral("DioTaskRepository: getTask error: ") + A::describe(failure));
    const auto status = httpStatus(failure);
    // A task that is gone, or that this user may no longer see, must not be shown from the
    // cache either: its copy goes and the failure is shown.
    if (status == 404 || status == 410) {
        cache_.removeTask(taskId);
        std::rethrow_exception(failure);
    }
    // A refusal is passed on as the client's error too, so that the caller can tell it from a
    // failure to reach the server, with the text a user is shown.
    if (status == 403) {
        cache_.removeTask(taskId);
        try {
            std::rethrow_exception(failure);
        } catch (const ApiError &error) {
            // Leaves the function: an exception thrown inside one handler is not caught by the
            // catch (...) beside it.
            throw error.withMessage(mapErrorToMessage(error, translations_));
        } catch (...) {
        }
        // Makes sure that no refusal goes on to the cached copy below.
        A::rethrowForCaller(failure, translations_);
    }
    if (const auto cached = cache_.readTask(taskId))
        return *cached;
    A::rethrowForCaller(failure, translations_);
}

QCoro::Task<TaskItem> DioTaskRepository::updateTask(QString taskId, TaskUpdateRequest body,
                                                    QString workspaceId)
{
    try {
        ApiRequest call = request("PATCH", Paths::taskItemPath(taskId), workspaceId, body.toJson());
        const ApiResponse response = co_await client_.send(std::move(call));
        TaskItem task = TaskItem::fromJson(A::record(response, "task"));
        // The reply replaces the cached copy, so a later fallback in getTask shows the updated
        // task.
        cache_.cacheTask(task);
        co_return task;
    } catch (...) {
        fail("updateTask", std::current_exception());
    }
}

QCoro::Task<void> DioTaskRepository::deleteTask(QString taskId, QString workspaceId)
{
    try {
        ApiRequest call = request("DELETE", Paths::taskItemPath(taskId), workspaceId);
        co_await client_.send(std::move(call));
    } catch (...) {
        fail("deleteTask", std::current_exception());
    }
    // Reached only when the server accepted the delete, since fail throws. There is no co_await
    // between marking the id and removing the copy, so this coroutine does not suspend with only
    // one of them done.
    deletedTaskIds_.insert(taskId.trimmed());
    cache_.removeTask(taskId);
}

// The reply is read as a whole, without a wrapping key. The cached copy of the task is left as it
// was before the move.
QCoro::Task<TaskMoveResult> DioTaskRepository::moveTask(QString workspaceId, QString taskId,
                                                        QString columnId, qint64 position)
{
    try {
        const QJsonObject body{{QStringLiteral("column_id"), columnId},
                               {QStringLiteral("position"), position}};
        ApiRequest call = request("POST", Paths::taskMovePath(taskId), workspaceId, body);
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return TaskMoveResult::fromJson(A::objectOf(response));
    } catch (...) {
        fail("moveTask", std::current_exception());
    }
}

QCoro::Task<QList<TaskAttachment>>
DioTaskRepository::uploadAttachments(QString taskId, QStringList filePaths, QString workspaceId)
{
    try {
        // fileParts checks every path before send is reached, so one unreadable file among several
        // means that none is uploaded.
        ApiRequest call =
            multipart(Paths::taskAttachmentsPath(taskId), workspaceId, fileParts(filePaths));
        const ApiResponse response = co_await client_.send(std::move(call));
        // The request has already succeeded here, so a reply of another shape gives an empty list
        // and not an error. An empty result therefore does not mean that the upload failed. Unlike
        // in listOf, a bare array is not read.
        if (!response.data.isObject())
            co_return QList<TaskAttachment>();
        const QJsonValue attachments = response.data.toObject().value(QLatin1String("attachments"));
        if (!attachments.isArray())
            co_return QList<TaskAttachment>();
        co_return TaskFields::recordsOf<TaskAttachment>(attachments.toArray(), "attachments");
    } catch (...) {
        fail("uploadAttachments", std::current_exception());
    }
}

// The same endpoint is called in two forms: JSON when there are no files, multipart when there
// are. A new text field has to be added to both branches.
QCoro::Task<TaskComment> DioTaskRepository::addComment(QString taskId, QString body,
                                                       std::optional<QString> replyToId,
                                                       QStringList filePaths, QString workspaceId)
{
    try {
        ApiRequest call;
        if (filePaths.isEmpty()) {
            QJsonObject json{{QStringLiteral("body"), body}};
            // Without a value the key is left out altogether; a value that is an empty string is
            // still sent.
            if (replyToId)
                json.insert(QStringLiteral("reply_to_id"), *replyToId);
            call = request("POST", Paths::taskCommentsPath(taskId), workspaceId, json);
        } else {
            QList<MultipartField> fields{{QStringLiteral("body"), body.toUtf8(), {}, {}}};
            if (replyToId)
                fields.append({QStringLiteral("reply_to_id"), replyToId->toUtf8(), {}, {}});
            fields.append(fileParts(filePaths));
            call = multipart(Paths::taskCommentsPath(taskId), workspaceId, fields);
        }
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return TaskComment::fromJson(A::record(response, "comment"));
    } catch (...) {
        fail("addComment", std::current_exception());
    }
}

QCoro::Task<void> DioTaskRepository::deleteComment(QString commentId, QString workspaceId)
{
    try {
        ApiRequest call = request("DELETE", Paths::taskCommentPath(commentId), workspaceId);
        // The reply is not read, but it has to be awaited inside the try block for a failure to
        // reach fail.
        co_await client_.send(std::move(call));
    } catch (...) {
        fail("deleteComment", std::current_exception());
    }
}

QCoro::Task<TaskChecklistItem> DioTaskRepository::addChecklistItem(QString taskId, QString title,
                                                                   QString workspaceId)
{
    try {
        ApiRequest call = request("POST", Paths::taskChecklistPath(taskId), workspaceId,
                                  QJsonObject{{QStringLiteral("title"), title}});
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return TaskChecklistItem::fromJson(A::record(response, "item"));
    } catch (...) {
        fail("addChecklistItem", std::current_exception());
    }
}

// Sends only is_done, so the title is not part of the request. The item is addressed by its own
// id, without the task's.
QCoro::Task<TaskChecklistItem> DioTaskRepository::setChecklistItemDone(QString itemId, bool isDone,
                                                                       QString workspaceId)
{
    try {
        ApiRequest call = request("PATCH", Paths::taskChecklistItemPath(itemId), workspaceId,
                                  QJsonObject{{QStringLiteral("is_done"), isDone}});
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return TaskChecklistItem::fromJson(A::record(response, "item"));
    } catch (...) {
        fail("setChecklistItemDone", std::current_exception());
    }
}

QCoro::Task<void> DioTaskRepository::deleteChecklistItem(QString itemId, QString workspaceId)
{
    try {
        ApiRequest call = request("DELETE", Paths::taskChecklistItemPath(itemId), workspaceId);
        co_await client_.send(std::move(call));
    } catch (...) {
        fail("deleteChecklistItem", std::current_exception());
    }
}

QCoro::Task<QList<TaskBoard>> DioTaskRepository::getBoards(QString workspaceId,
                                                           std::optional<QString> projectId)
{
    try {
        QList<QPair<QString, QString>> pairs{{QStringLiteral("status"), QStringLiteral("active")}};
        // A missing project and a blank one are treated alike: neither adds a filter.
        appendIfNotEmpty(pairs, "project_id", projectId.value_or(QString()));
        appendIfNotEmpty(pairs, "business_id", workspaceId);
        ApiRequest call = query(QLatin1String(Paths::kBoards), workspaceId, pairs);
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return listOf<TaskBoard>(response, {"boards", "results", "items", "data"});
    } catch (...) {
        fail("getBoards", std::current_exception());
    }
}

// The tab and the sort order are fixed. The result is not cached, so unlike in getFeed a failure
// always reaches the caller.
QCoro::Task<QList<TaskItem>> DioTaskRepository::getBoardTasks(QString boardId, QString workspaceId)
{
    try {
        QList<QPair<QString, QString>> pairs{{QStringLiteral("tab"), QStringLiteral("mine")},
                                             {QStringLiteral("sort"), QStringLiteral("default")}};
        appendIfNotEmpty(pairs, "business_id", workspaceId);
        ApiRequest call = query(Paths::boardTasksPath(boardId), workspaceId, pairs);
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return listOf<TaskItem>(response, {"tasks", "results", "items", "data"});
    } catch (...) {
        fail("getBoardTasks", std::current_exception());
    }
}

QCoro::Task<QList<TaskBoardColumn>> DioTaskRepository::getColumns(QString boardId,
                                                                  QString workspaceId)
{
    try {
        ApiRequest call = request("GET", Paths::boardColumnsPath(boardId), workspaceId);
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return listOf<TaskBoardColumn>(response, {"columns", "results", "items", "data"});
    } catch (...) {
        fail("getColumns", std::current_exception());
    }
}

QCoro::Task<TaskBoardColumn> DioTaskRepository::createColumn(QString boardId, QString title,
                                                             std::optional<QString> color,
                                                             std::optional<QString> icon,
                                                             QString workspaceId)
{
    try {
        // A new list is always created with both flags false; updateColumn is the call that can
        // set them.
        const QJsonObject body{{QStringLiteral("title"), title},
                               {QStringLiteral("color"), TaskFields::writeText(color)},
                               {QStringLiteral("icon"), TaskFields::writeText(icon)},
                               {QStringLiteral("is_done_column"), false},
                               {QStringLiteral("is_cancelled_column"), false}};
        ApiRequest call = request("POST", Paths::boardColumnsPath(boardId), workspaceId, body);
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return TaskBoardColumn::fromJson(A::record(response, "column"));
    } catch (...) {
        fail("createColumn", std::current_exception());
    }
}

QCoro::Task<TaskBoardColumn>
DioTaskRepository::updateColumn(QString columnId, QString title, std::optional<QString> color,
                                std::optional<QString> icon, bool isDoneColumn,
                                bool isCancelledColumn, QString workspaceId)
{
    try {
        // The title and both flags go out on every update, so the caller has to pass the current
        // values of those it does not mean to change. Renaming a done list with isDoneColumn false
        // sends is_done_column as false.
        const QJsonObject body{{QStringLiteral("title"), title},
                               {QStringLiteral("color"), TaskFields::writeText(color)},
                               {QStringLiteral("icon"), TaskFields::writeText(icon)},
                               {QStringLiteral("is_done_column"), isDoneColumn},
                               {QStringLiteral("is_cancelled_column"), isCancelledColumn}};
        ApiRequest call = request("PATCH", Paths::taskColumnPath(columnId), workspaceId, body);
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return TaskBoardColumn::fromJson(A::record(response, "column"));
    } catch (...) {
        fail("updateColumn", std::current_exception());
    }
}

QCoro::Task<std::optional<QString>> DioTaskRepository::deleteColumn(QString columnId,
                                                                    QString workspaceId)
{
    try {
        ApiRequest call = request("DELETE", Paths::taskColumnPath(columnId), workspaceId);
        const ApiResponse response = co_await client_.send(std::move(call));
        // The call has already succeeded, so a reply that is not an object means that no
        // "moved_to" is known, not that the delete failed.
        if (!response.data.isObject())
            co_return std::nullopt;
        co_return TaskFields::text(response.data.toObject(), "moved_to");
    } catch (...) {
        fail("deleteColumn", std::current_exception());
    }
}

QCoro::Task<QList<TaskLabel>> DioTaskRepository::getLabels(QString workspaceId)
{
    try {
        ApiRequest call = request("GET", QLatin1String(Paths::kLabels), workspaceId);
        const ApiResponse response = co_await client_.send(std::move(call));
        // Only the wrapped form counts here: a bare list is no answer of this call.
        if (!response.data.isObject())
            co_return QList<TaskLabel>();
        co_return listOf<TaskLabel>(response, {"labels"});
    } catch (...) {
        fail("getLabels", std::current_exception());
    }
}

QCoro::Task<TaskLabel> DioTaskRepository::createLabel(QString title, QString color,
                                                      QString workspaceId)
{
    try {
        ApiRequest call = request(
            "POST", QLatin1String(Paths::kLabels), workspaceId,
            QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("color"), color}});
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return TaskLabel::fromJson(A::record(response, "label"));
    } catch (...) {
        fail("createLabel", std::current_exception());
    }
}

QCoro::Task<TaskLabel> DioTaskRepository::updateLabel(QString labelId, QString title, QString color,
                                                      QString workspaceId)
{
    try {
        // Title and colour are always sent together, so a change of one needs the current value of
        // the other.
        ApiRequest call = request(
            "PATCH", Paths::taskLabelPath(labelId), workspaceId,
            QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("color"), color}});
        const ApiResponse response = co_await client_.send(std::move(call));
        co_return TaskLabel::fromJson(A::record(response, "label"));
    } catch (...) {
        fail("updateLabel", std::current_exception());
    }
}

QCoro::Task<void> DioTaskRepository::deleteLabel(QString labelId, QString workspaceId)
{
    try {
        ApiRequest call = request("DELETE", Paths::taskLabelPath(labelId), workspaceId);
        co_await client_.send(std::move(call));
    } catch (...) {
        fail("deleteLabel", std::current_exception());
    }
}

QCoro::Task<TaskMembersResponse> DioTaskRepository::getMembers(QString workspaceId,
                                                               std::optional<QString> projectId)
{
    try {
        // Both filters are optional; with neither, the query is empty.
        QList<QPair<QString, QString>> pairs;
        appendIfNotEmpty(pairs, "project_id", projectId.value_or(QString()));
        appendIfNotEmpty(pairs, "business_id", workspaceId);
        ApiRequest call = query(QLatin1String(Paths::kMembers), workspaceId, pairs);
        const ApiResponse response = co_await client_.send(std::move(call));
        if (!response.data.isObject())
            co_return TaskMembersResponse();
        co_return TaskMembersResponse::fromJson(response.data.toObject());
    } catch (...) {
        fail("getMembers", std::current_exception());
    }
}

// Loads the feed from the server and stores it, or answers any failure from the stored copy.
// Workspace, project and tab are worked out before the try block because storing and loading must
// use the same three values to meet on the same cache entry.
QCoro::Task<TaskFeedResponse> DioTaskRepository::getFeed(TaskFeedFilter filter, QString workspaceId)
{
    // The argument wins over the filter: "9" with a filter for "4" gives "9", and a blank argument
    // gives "4".
    const QString workspace = workspaceId.trimmed().isEmpty() ? filter.businessId : workspaceId;
    const QString tab = TaskWire::feedTabWord(filter.tab);
    const std::optional<QString> project =
        filter.projectId.isEmpty() ? std::nullopt : std::optional<QString>(filter.projectId);
    // C++ does not allow co_await inside a handler, and reading the cached feed is awaited. The
    // failure is therefore kept here and dealt with after the try block.
    std::exception_ptr failure;
    try {
        QList<QPair<QString, QString>> pairs = filter.toQueryParameters();
        if (!workspace.trimmed().isEmpty()) {
            // An existing business_id is overwritten and not joined by a second one, so the query
            // names the same workspace as the request's options and the cache entry.
            const auto it = std::find_if(pairs.begin(), pairs.end(), [](const auto &pair) {
                return pair.first == QLatin1String("business_id");
            });
            if (it != pairs.end())
                it->second = workspace;
            else
                pairs.append({QStringLiteral("business_id"), workspace});
        }
        ApiRequest call = query(QLatin1String(Paths::kFeed), workspace, pairs);
        ApiResponse response = co_await client_.send(std::move(call));
        // Counts as an answer: the feed is empty, nothing is stored and the cached feed is not
        // consulted.
        if (!response.data.isObject())
            co_return TaskFeedResponse();
        // Thousands of tasks take tens of milliseconds to read into values, and their decoded
        // body as long to free: both happen on the pool, which holds the body's only
        // reference. A malformed record's error comes back here as if read here.
        auto reading = runOffThread([data = std::exchange(response.data, QJsonValue())] {
            return TaskFeedResponse::fromJson(data.toObject());
        });
        // An error from reading is rethrown by this await into the handler below, so a malformed
        // feed can also end in the cached answer.
        TaskFeedResponse feed = co_await std::move(reading);
        // A blank workspace cannot name a cache entry, so such a feed is not stored; the same test
        // below skips the lookup.
        if (!workspace.trimmed().isEmpty()) {
            cache_.cacheTaskFeed(workspace, feed, project, tab);
            cache_.rememberListedTasks(feed.tasks);
        }
        co_return feed;
    } catch (...) {
        failure = std::current_exception();
    }
    // The kind of failure is not looked at here, unlike in taskAfterFailure.
    if (!workspace.trimmed().isEmpty()) {
        auto loading = cache_.loadTaskFeed(workspace, project, tab);
        const auto cached = co_await std::move(loading);
        // Tests whether a feed was stored, not whether it holds tasks: a stored empty feed is an
        // answer too.
        if (cached) {
            logger_->debug(QStringLiteral("DioTaskRepository: getFeed answered from the cache: ") +
                           A::describe(failure));
            co_return *cached;
        }
    }
    // Reports the failure of the call itself when no stored feed was found. The saved pointer is
    // needed because std::current_exception() is null outside a handler.
    fail("getFeed", failure);
}

} // namespace vesk
