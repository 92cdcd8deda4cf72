/*
 * Works out new versions of the task list state and leaves the held one untouched. copyWith()
 * applies a set of changes to a copy, and mergeFeedCounts() prepares counts that such a change can
 * carry.
 */
#include "task_feed_state.h"

#include "core/records/state_changes.h"

namespace vesk {

TaskFeedState TaskFeedState::copyWith(const TaskFeedStateChanges &c) const
{
    TaskFeedState s = *this;
    applyChange(s.isLoading, c.isLoading);
    applyChange(s.isRefreshing, c.isRefreshing);
    applyChange(s.error, c.error, c.clearError);
    applyChange(s.tasks, c.tasks);
    applyChange(s.counts, c.counts);
    applyChange(s.filter, c.filter);
    applyChange(s.labels, c.labels);
    applyChange(s.members, c.members);
    applyChange(s.projectId, c.projectId, c.clearProject);
    return s;
}

QMap<QString, qint64> TaskFeedState::mergeFeedCounts(const TaskFeedResponse &response) const
{
    QMap<QString, qint64> merged = counts;
    for (auto it = response.counts.begin(); it != response.counts.end(); ++it)
        merged.insert(it.key(), it.value());
    if (isSearching())
        return merged;
    // Say the tab has no count of its own, the total is 40 and the page holds 20 tasks: 40 is
    // stored.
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
