#pragma once

#include "task_wire_enums.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vesk {

// The query of the personal task list.
struct TaskFeedFilter
{
    TaskFeedTab tab = TaskFeedTab::mine;
    QString businessId{};
    QString projectId{};
    std::optional<QString> searchText{};
    TaskSortOption sort = TaskSortOption::defaultSort;

    // "tab", "sort", then "business_id" and "project_id" when not empty and "q" (trimmed)
    // when the trimmed search is not empty, in that order.
    QList<QPair<QString, QString>> toQueryParameters() const;
    // The search text is there and not blank.
    bool isSearching() const;

    friend bool operator==(const TaskFeedFilter &, const TaskFeedFilter &) = default;
};

} // namespace vesk
