#pragma once

#include "task_item.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vesk {

// One page of the personal task list.
struct TaskFeedResponse
{
    QList<TaskItem> tasks{};
    // A tab name; "mine" when the reply has none.
    QString tab = QStringLiteral("mine");
    // Tab name -> number of tasks; entries that are not numbers are dropped.
    QMap<QString, qint64> counts{};
    std::optional<qint64> totalCount{};

    // Throws JsonTypeError when "tasks" is not a list, "counts" is not an object, or a
    // "total_count" inside an object "pagination" is not a number.
    static TaskFeedResponse fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const TaskFeedResponse &, const TaskFeedResponse &) = default;
};

} // namespace vesk
