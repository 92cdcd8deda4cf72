/*
 * Converts a task attachment from a JSON object and back under the same keys. The uploader and the
 * creation date are optional and are left out of the written object when unset.
 */
#include "task_attachment.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskAttachment TaskAttachment::fromJson(const QJsonObject &json)
{
    TaskAttachment a;
    a.id = F::textOr(json, "id");
    a.fileName = F::textOr(json, "file_name");
    a.fileUrl = F::textOr(json, "file_url");
    // The fallback is the field's own initial value, so this relies on the freshly built object
    // and the default stays in the struct alone.
    a.mimeType = F::textOr(json, "mime_type", a.mimeType);
    a.fileSize = F::integerOr(json, "file_size", 0);
    a.uploadedBy = F::recordIfObject<TaskUser>(json, "uploaded_by");
    a.createdAt = F::date(json, "created_at");
    return a;
}

QJsonObject TaskAttachment::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("file_name"), fileName},
                     {QStringLiteral("file_url"), fileUrl},
                     {QStringLiteral("mime_type"), mimeType},
                     {QStringLiteral("file_size"), fileSize}};
    if (uploadedBy)
        json.insert(QStringLiteral("uploaded_by"), uploadedBy->toJson());
    if (createdAt)
        json.insert(QStringLiteral("created_at"), F::writeDate(createdAt));
    return json;
}

} // namespace vesk
