/*
 * Gets a task count from the answer to one feed request and keeps it as a value, an error and a
 * loading flag. Shell changes and outside calls both end in invalidate(), which raises generation_
 * and starts compute() with that number. After its wait, compute() stores and shows the result
 * only if its number is still the newest. Shell changes are noticed once start() has run.
 */
#include "task_badge_count.h"

#include "core/network/api_exception.h"
#include "core/storage/local_cache_service.h"
#include "task_feed_shell_access.h"
#include "tasks/data/task_repository.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace vesk {

QString TaskBadgeCount::badgeKey(const QString &userId, const QString &workspaceId)
{
    return userId + QLatin1Char(':') + workspaceId;
}

TaskBadgeCount::TaskBadgeCount(Services services, QObject *parent)
    : QObject(parent), services_(services)
{}

TaskBadgeCount::~TaskBadgeCount()
{
    // A count under way neither stores nor shows its result.
    ++generation_;
}

void TaskBadgeCount::start()
{
    // Remembered before connecting, so a shell signal that alters neither id starts no second
    // count.
    seenWorkspaceId_ = services_.shell.currentWorkspaceId();
    seenUserId_ = services_.shell.currentUserId();
    connect(&services_.shell, &TaskFeedShellAccess::changed, this, &TaskBadgeCount::onShellChanged);
    invalidate();
}

void TaskBadgeCount::onShellChanged()
{
    const std::optional<QString> workspace = services_.shell.currentWorkspaceId();
    const std::optional<QString> user = services_.shell.currentUserId();
    if (workspace == seenWorkspaceId_ && user == seenUserId_)
        return;
    seenWorkspaceId_ = workspace;
    seenUserId_ = user;
    invalidate();
}

void TaskBadgeCount::invalidate()
{
    compute(++generation_);
}

QCoro::Task<> TaskBadgeCount::settled()
{
    QPointer<TaskBadgeCount> self(this);
    // changed() is also emitted when a count begins, so one signal is not enough and the loop
    // waits until loading_ is false. self is tested first because the object may be gone after a
    // wait.
    while (self && loading_)
        co_await qCoro(this, &TaskBadgeCount::changed);
}

QCoro::Task<> TaskBadgeCount::compute(quint64 generation)
{
    QPointer<TaskBadgeCount> self(this);
    const std::optional<QString> workspace = services_.shell.currentWorkspaceId();
    const std::optional<QString> user = services_.shell.currentUserId();
    // Nothing is asked without a workspace. The raised generation already drops an older count, so
    // loading_ has to be cleared here.
    if (!workspace) {
        loading_ = false;
        value_.reset();
        error_.reset();
        Q_EMIT changed();
        co_return;
    }
    loading_ = true;
    Q_EMIT changed();

    std::optional<qint64> count;
    std::optional<QString> failure;
    try {
        const TaskFeedFilter filter{.tab = TaskFeedTab::mine,
                                    .businessId = *workspace,
                                    .sort = TaskSortOption::defaultSort};
        const TaskFeedResponse feed = co_await services_.repository.getFeed(filter, *workspace);
        const auto mine = feed.counts.constFind(QStringLiteral("mine"));
        // The "mine" entry comes first, then the feed's total, then the length of the answer's
        // list: with no entry, no total and 12 tasks, the count is 12.
        if (mine != feed.counts.constEnd())
            count = *mine;
        else if (feed.totalCount)
            count = *feed.totalCount;
        else
            count = feed.tasks.size();
    } catch (const ApiException &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // Only the newest count is stored and shown.
    if (!self || generation != generation_)
        co_return;
    // A failed count skips this, so the badge stored earlier stays while value_ becomes none.
    if (count && user && !user->isEmpty())
        services_.cache.setModuleBadge(badgeKey(*user, *workspace), kModuleId, int(*count));
    loading_ = false;
    value_ = count;
    error_ = failure;
    Q_EMIT changed();
}

} // namespace vesk
