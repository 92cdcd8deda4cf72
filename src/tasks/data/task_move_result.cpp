#include "task_move_result.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskMoveResult TaskMoveResult::fromJson(const QJsonObject &json)
{
    TaskMoveResult result;
    result.task = TaskItem::fromJson(F::objectIfAny(json, "task").value_or(QJsonObject()));
    const QJsonValue order = json.value(QLatin1String("order"));
    if (order.isObject()) {
        const QJsonObject entries = order.toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (!it.value().isArray())
                continue;
            QStringList ids;
            for (const QJsonValue &id : it.value().toArray())
                if (const auto text = F::textForm(id))
                    ids.append(*text);
            result.order.insert(it.key(), ids);
        }
    } else if (!order.isUndefined() && !order.isNull()) {
        throw JsonTypeError(QStringLiteral("order"));
    }
    result.sourceColumnId = F::text(json, "source_column_id");
    return result;
}

} // namespace vesk
