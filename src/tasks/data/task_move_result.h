#pragma once

#include "task_item.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The server's answer to a card move. The client reads it and does not act on it.
struct TaskMoveResult
{
    TaskItem task{};
    // Column id -> the ids of that column's tasks, as texts.
    QMap<QString, QStringList> order{};
    std::optional<QString> sourceColumnId{};

    // "task" when it is an object, else an empty task; "order" must be an object (entries
    // that are not lists are skipped), else JsonTypeError.
    static TaskMoveResult fromJson(const QJsonObject &json);

    friend bool operator==(const TaskMoveResult &, const TaskMoveResult &) = default;
};

} // namespace vesk
