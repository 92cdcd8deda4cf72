#pragma once

#include <QJsonObject>
#include <QString>

namespace vesk {

// A tag of the workspace, put on tasks.
struct TaskLabel
{
    QString id{};
    QString title{};
    QString color = QStringLiteral("#007AFF");

    static TaskLabel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const TaskLabel &, const TaskLabel &) = default;
};

} // namespace vesk
