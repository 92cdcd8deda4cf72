/*
 * Turns a task comment into JSON and back through the shared TaskFields helpers, so both
 * directions must keep the same keys. A list of the wrong kind throws and fails the whole comment,
 * while an author or answered comment that is no object just stays absent.
 */
#include "task_comment.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskComment TaskComment::fromJson(const QJsonObject &json)
{
    TaskComment c;
    c.id = F::textOr(json, "id");
    c.body = F::textOr(json, "body");
    c.author = F::recordIfObject<TaskUser>(json, "author");
    c.replyTo = F::recordIfObject<TaskCommentReply>(json, "reply_to");
    c.mentionedUsers = F::records<TaskUser>(json, "mentioned_users");
    c.attachments = F::records<TaskAttachment>(json, "attachments");
    c.createdAt = F::date(json, "created_at");
    c.canDelete = F::isTrue(json, "can_delete");
    return c;
}

QJsonObject TaskComment::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("body"), body},
                     {QStringLiteral("mentioned_users"), F::toArray(mentionedUsers)},
                     {QStringLiteral("attachments"), F::toArray(attachments)},
                     {QStringLiteral("can_delete"), canDelete}};
    if (author)
        json.insert(QStringLiteral("author"), author->toJson());
    if (replyTo)
        json.insert(QStringLiteral("reply_to"), replyTo->toJson());
    // A time that is set but not valid is written as null, which date() reads back as absent.
    if (createdAt)
        json.insert(QStringLiteral("created_at"), F::writeDate(createdAt));
    return json;
}

} // namespace vesk
