/*
 * Reads one page of the task list and writes it back in the same shape. The tasks and the counts
 * must be of the right kind if they are there, while a missing tab keeps the default and a missing
 * total stays absent.
 */
#include "task_feed_response.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskFeedResponse TaskFeedResponse::fromJson(const QJsonObject &json)
{
    TaskFeedResponse feed;
    feed.tasks = F::records<TaskItem>(json, "tasks");
    feed.tab = F::textOr(json, "tab", feed.tab);
    const QJsonValue counts = json.value(QLatin1String("counts"));
    if (counts.isObject()) {
        // Named so that begin() and end() come from the same object, not from two temporaries.
        const QJsonObject entries = counts.toObject();
        // An entry that is no number is skipped, but a fraction is kept and cut: 3.7 counts as 3.
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it.value().isDouble())
                feed.counts.insert(it.key(), F::integerValue(it.value(), "counts"));
    } else if (!counts.isUndefined() && !counts.isNull()) {
        throw JsonTypeError(QStringLiteral("counts"));
    }
    if (const auto pagination = F::objectIfAny(json, "pagination"))
        feed.totalCount = F::integer(*pagination, "total_count");
    return feed;
}

QJsonObject TaskFeedResponse::toJson() const
{
    QJsonObject countsJson;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        countsJson.insert(it.key(), it.value());
    QJsonObject json{{QStringLiteral("tasks"), F::toArray(tasks)},
                     {QStringLiteral("tab"), tab},
                     {QStringLiteral("counts"), countsJson}};
    if (totalCount)
        json.insert(QStringLiteral("pagination"),
                    QJsonObject{{QStringLiteral("total_count"), *totalCount}});
    return json;
}

} // namespace vesk
