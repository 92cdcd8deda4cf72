#pragma once

#include "core/records/timestamp.h"
#include "task_user.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A file of a task or of a task comment. The address is kept as the server sent it.
struct TaskAttachment
{
    QString id{};
    QString fileName{};
    QString fileUrl{};
    QString mimeType = QStringLiteral("application/octet-stream");
    qint64 fileSize = 0;
    std::optional<TaskUser> uploadedBy{};
    std::optional<Timestamp> createdAt{};

    static TaskAttachment fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const TaskAttachment &, const TaskAttachment &) = default;
};

} // namespace vesk
