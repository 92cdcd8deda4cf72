#pragma once

#include "task_feed_filter.h"
#include "task_feed_response.h"
#include "task_item.h"
#include "task_label.h"
#include "task_user.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vesk {

struct TaskFeedStateChanges;

// Everything the task list page shows, replaced as a whole by the feed view model.
struct TaskFeedState
{
    // Loading with nothing to show yet.
    bool isLoading = false;
    // A refresh runs while the current list stays on screen.
    bool isRefreshing = false;
    std::optional<QString> error{};
    QList<TaskItem> tasks{};
    // Tab name -> number of tasks in it.
    QMap<QString, qint64> counts{};
    TaskFeedFilter filter{};
    QList<TaskLabel> labels{};
    QList<TaskUser> members{};
    std::optional<QString> projectId{};

    // Given members replace the old values; a clear flag makes its member absent and wins
    // over a value given for the same member.
    TaskFeedState copyWith(const TaskFeedStateChanges &changes) const;

    bool isSearching() const { return filter.isSearching(); }
    // The counts to store after `response`: the response's counts over the held ones and,
    // unless a search is active (a search result never changes its tab's count), the
    // response's tab set to its own count for that tab, else its total, else its length.
    QMap<QString, qint64> mergeFeedCounts(const TaskFeedResponse &response) const;

    friend bool operator==(const TaskFeedState &, const TaskFeedState &) = default;
};

struct TaskFeedStateChanges
{
    std::optional<bool> isLoading{};
    std::optional<bool> isRefreshing{};
    std::optional<QString> error{};
    std::optional<QList<TaskItem>> tasks{};
    std::optional<QMap<QString, qint64>> counts{};
    std::optional<TaskFeedFilter> filter{};
    std::optional<QList<TaskLabel>> labels{};
    std::optional<QList<TaskUser>> members{};
    std::optional<QString> projectId{};
    bool clearError = false;
    bool clearProject = false;
};

} // namespace vesk
