/*
 * Reads and writes the answered comment in short form: a missing id or body becomes an empty text,
 * and an absent author leaves its key out.
 */
#include "task_comment_reply.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskCommentReply TaskCommentReply::fromJson(const QJsonObject &json)
{
    TaskCommentReply reply;
    reply.id = F::textOr(json, "id");
    reply.body = F::textOr(json, "body");
    reply.author = F::recordIfObject<TaskUser>(json, "author");
    return reply;
}

QJsonObject TaskCommentReply::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("body"), body}};
    if (author)
        json.insert(QStringLiteral("author"), author->toJson());
    return json;
}

} // namespace vesk
