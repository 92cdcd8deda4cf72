#pragma once

#include "core/records/timestamp.h"
#include "task_board_column.h"
#include "task_wire_enums.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// A board of a project with its ordered lists. Always written with all fourteen keys.
struct TaskBoard
{
    QString id{};
    QString title{};
    QString description{};
    QString color = QStringLiteral("#5856D6");
    qint64 position = 0;
    TaskBoardStatus status = TaskBoardStatus::active;
    std::optional<QString> projectId{};
    QString projectTitle{};
    // The board's tasks are mirrored as reports in the Zendaril service.
    bool zendarilSyncEnabled = false;
    std::optional<Timestamp> createdAt{};
    std::optional<Timestamp> updatedAt{};
    qint64 taskCount = 0;
    qint64 openTaskCount = 0;
    QList<TaskBoardColumn> columns{};

    static TaskBoard fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    TaskBoard copyWithColumns(const QList<TaskBoardColumn> &newColumns) const;

    friend bool operator==(const TaskBoard &, const TaskBoard &) = default;
};

} // namespace vesk
