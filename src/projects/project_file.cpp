/*
 * Converts a project file's record between JSON and the struct and tells whether work on it has
 * ended. Reading is lenient with most fields: missing values fall back to empty text, 0 or
 * pending. toJson writes every field, and both directions must keep the same keys and status
 * names.
 */
#include "project_file.h"

#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"

namespace vesk {

namespace F = JsonFields;

namespace {

// Pending leaves the switch for the final return, which also covers values outside the
// enumerators. The names must match those fromJson compares with, or a saved status would read
// back as pending.
const char *processingName(ProjectFileProcessingStatus status)
{
    switch (status) {
    case ProjectFileProcessingStatus::ready:
        return "ready";
    case ProjectFileProcessingStatus::failed:
        return "failed";
    case ProjectFileProcessingStatus::pending:
        break;
    }
    return "pending";
}

const char *embeddingName(ProjectFileEmbeddingStatus status)
{
    switch (status) {
    case ProjectFileEmbeddingStatus::ready:
        return "ready";
    case ProjectFileEmbeddingStatus::failed:
        return "failed";
    case ProjectFileEmbeddingStatus::skipped:
        return "skipped";
    case ProjectFileEmbeddingStatus::pending:
        break;
    }
    return "pending";
}

} // namespace

ProjectFile ProjectFile::fromJson(const QJsonObject &json)
{
    const auto text = [&](const char *key) {
        return F::anyAsText(json, QString::fromLatin1(key)).value_or(QString());
    };
    ProjectFile f;
    f.id = text("id");
    f.fileName = text("file_name");
    // Read with F::text instead of the lenient helper above; this is where a value of the wrong
    // type throws. Only a non-blank address goes through the media hook.
    const QString url = F::text(json, QStringLiteral("file_url")).value_or(QString()).trimmed();
    if (!url.isEmpty())
        f.fileUrl = recordReadHooks().mediaUrl(url);
    f.mimeType = text("mime_type");
    f.fileSize = F::wholeNumber(json, QStringLiteral("file_size")).value_or(0);
    // Case doesn't matter, so "READY" reads as ready. Unknown or missing text matches no branch
    // and leaves the struct's default, pending.
    const QString processing = text("processing_status").toLower();
    if (processing == QLatin1String("ready"))
        f.processingStatus = ProjectFileProcessingStatus::ready;
    else if (processing == QLatin1String("failed"))
        f.processingStatus = ProjectFileProcessingStatus::failed;
    const QString embedding = text("embedding_status").toLower();
    if (embedding == QLatin1String("ready"))
        f.embeddingStatus = ProjectFileEmbeddingStatus::ready;
    else if (embedding == QLatin1String("failed"))
        f.embeddingStatus = ProjectFileEmbeddingStatus::failed;
    else if (embedding == QLatin1String("skipped"))
        f.embeddingStatus = ProjectFileEmbeddingStatus::skipped;
    f.textLength = F::wholeNumber(json, QStringLiteral("text_length")).value_or(0);
    // When no upload time is present, uploadedAt stays std::nullopt, which toJson writes as null.
    if (F::present(json, QStringLiteral("uploaded_at")))
        f.uploadedAt = F::parseDateTime(text("uploaded_at"));
    return f;
}

QJsonObject ProjectFile::toJson() const
{
    // For a record made by fromJson, the address goes out as the media hook returned it, so
    // reading this object back runs it through the hook again.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("file_name"), fileName},
        {QStringLiteral("file_url"), fileUrl},
        {QStringLiteral("mime_type"), mimeType},
        {QStringLiteral("file_size"), fileSize},
        {QStringLiteral("processing_status"), QLatin1String(processingName(processingStatus))},
        {QStringLiteral("embedding_status"), QLatin1String(embeddingName(embeddingStatus))},
        {QStringLiteral("text_length"), textLength},
        {QStringLiteral("uploaded_at"),
         uploadedAt ? QJsonValue(uploadedAt->toString(Qt::ISODateWithMs)) : QJsonValue::Null},
    };
}

// One failure settles the file whatever the other step says: pending processing with failed
// embedding is settled, while ready processing with pending embedding is not.
bool ProjectFile::isSettled() const
{
    return processingStatus == ProjectFileProcessingStatus::failed ||
           embeddingStatus == ProjectFileEmbeddingStatus::failed ||
           (processingStatus == ProjectFileProcessingStatus::ready &&
            embeddingStatus == ProjectFileEmbeddingStatus::ready);
}

} // namespace vesk
