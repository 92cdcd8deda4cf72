#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

enum class ProjectFileProcessingStatus
{
    pending,
    ready,
    failed
};

enum class ProjectFileEmbeddingStatus
{
    pending,
    ready,
    failed,
    skipped
};

// A knowledge file of a project: a document the project's assistant draws on.
struct ProjectFile
{
    QString id;
    QString fileName;
    QString fileUrl;
    QString mimeType;
    qint64 fileSize = 0;
    ProjectFileProcessingStatus processingStatus = ProjectFileProcessingStatus::pending;
    ProjectFileEmbeddingStatus embeddingStatus = ProjectFileEmbeddingStatus::pending;
    qint64 textLength = 0;
    std::optional<QDateTime> uploadedAt;

    // Throws JsonTypeError when "file_url" is neither text nor null.
    static ProjectFile fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // Failed at either step, or ready at both; anything else is still being worked on.
    bool isSettled() const;

    friend bool operator==(const ProjectFile &a, const ProjectFile &b) { return a.id == b.id; }
};

} // namespace vesk
