#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

namespace DownloadStatusNs {
Q_NAMESPACE
enum class DownloadStatus
{
    idle,
    downloading,
    completed,
    failed
};
Q_ENUM_NS(DownloadStatus)
} // namespace DownloadStatusNs
using DownloadStatusNs::DownloadStatus;

// The download of one attachment, as the attachment views show it. Downloading with progress
// 1 means every byte has arrived and the file is being put in place.
struct DownloadItem
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(vesk::DownloadStatusNs::DownloadStatus status MEMBER status)
    Q_PROPERTY(double progress MEMBER progress)
    Q_PROPERTY(qint64 receivedBytes MEMBER receivedBytes)
    Q_PROPERTY(qint64 totalBytes MEMBER totalBytes)
    Q_PROPERTY(QString filePath READ filePathText)
    Q_PROPERTY(QString error READ errorText)

public:
    QString id;
    DownloadStatus status = DownloadStatus::idle;
    double progress = 0;
    qint64 receivedBytes = 0;
    qint64 totalBytes = 0;
    std::optional<QString> filePath;
    std::optional<QString> error;

    QString filePathText() const { return filePath.value_or(QString()); }
    QString errorText() const { return error.value_or(QString()); }

    friend bool operator==(const DownloadItem &, const DownloadItem &) = default;
};

} // namespace vesk

Q_DECLARE_METATYPE(vesk::DownloadItem)
