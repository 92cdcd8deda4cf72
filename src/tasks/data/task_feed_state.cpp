#include "task_feed_state.h"

namespace vesk {

TaskFeedState TaskFeedState::copyWith(const TaskFeedStateChanges &c) const
{
    TaskFeedState s = *this;
    if (c.isLoading)
        s.isLoading = *c.isLoading;
    if (c.isRefreshing)
        s.isRefreshing = *c.isRefreshing;
    if (c.error)
        s.error = c.error;
    if (c.tasks)
        s.tasks = *c.tasks;
    if (c.counts)
        s.counts = *c.counts;
    if (c.filter)
        s.filter = *c.filter;
    if (c.labels)
        s.labels = *c.labels;
    if (c.members)
        s.members = *c.members;
    if (c.projectId)
        s.projectId = c.projectId;
    if (c.clearError)
        s.error.reset();
    if (c.clearProject)
        s.projectId.reset();
    return s;
}

QMap<QString, qint64> TaskFeedState::mergeFeedCounts(const TaskFeedResponse &response) const
{
    QMap<QString, qint64> merged = counts;
    for (auto it = response.counts.begin(); it != response.counts.end(); ++it)
        merged.insert(it.key(), it.value());
    if (isSearching())
        return merged;
    const auto own = response.counts.constFind(response.tab);
    if (own != response.counts.constEnd())
        merged.insert(response.tab, *own);
    else if (response.totalCount)
        merged.insert(response.tab, *response.totalCount);
    else
        merged.insert(response.tab, response.tasks.size());
    return merged;
}

} // namespace vesk
