#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A list (column) of a board. Moving a task into a done or cancelled list sets its status.
struct TaskBoardColumn
{
    QString id{};
    QString title{};
    qint64 position = 0;
    bool isDoneColumn = false;
    bool isCancelledColumn = false;
    QString color = QStringLiteral("#8E8E93");
    std::optional<QString> icon{};
    std::optional<qint64> taskCount{};

    static TaskBoardColumn fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const TaskBoardColumn &, const TaskBoardColumn &) = default;
};

} // namespace vesk
