#include "task_viewer.h"

#include "task_fields.h"

namespace vesk {

TaskViewer TaskViewer::fromJson(const QJsonObject &json)
{
    return {TaskUser::fromJson(json), TaskFields::date(json, "viewed_at")};
}

QJsonObject TaskViewer::toJson() const
{
    QJsonObject json = user.toJson();
    if (viewedAt)
        json.insert(QStringLiteral("viewed_at"), TaskFields::writeDate(viewedAt));
    return json;
}

} // namespace vesk
