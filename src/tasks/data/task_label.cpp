#include "task_label.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskLabel TaskLabel::fromJson(const QJsonObject &json)
{
    TaskLabel label;
    label.id = F::textOr(json, "id");
    label.title = F::textOr(json, "title");
    label.color = F::textOr(json, "color", label.color);
    return label;
}

QJsonObject TaskLabel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("color"), color}};
}

} // namespace vesk
