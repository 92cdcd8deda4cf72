#include "chat_upload_staging.h"

#include "chat/data/chat_local_files.h"
#include "chat/screens/room/chat_room_rules.h"
#include "media/data/downloads_view_model.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vesk {

ChatUploadStaging::ChatUploadStaging(QString temporaryFolder)
    : temporaryFolder_(std::move(temporaryFolder))
{}

ChatUploadStaging::~ChatUploadStaging()
{
    release();
}

QString ChatUploadStaging::stagedFileName(const QString &name)
{
    const QString safe =
        DownloadsViewModel::safeDownloadFileName(ChatRoomRules::lastPathSegment(name));
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QStringLiteral("file");
    return safe;
}

std::optional<QString> ChatUploadStaging::fileFor(const ChatStagedAttachment &attachment)
{
    if (!attachment.url.isEmpty() && !attachment.url.startsWith(QLatin1String("data:")) &&
        QFileInfo(attachment.url).isFile()) {
        ++prepared_;
        return attachment.url;
    }
    if (attachment.bytes.isEmpty())
        return std::nullopt;
    const QString folder =
        QDir(temporaryFolder_)
            .filePath(QString::fromLatin1(ChatLocalFiles::kStagingPrefix) +
                      QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) +
                      QLatin1Char('_') + QString::number(prepared_));
    if (!QDir().mkpath(folder))
        return std::nullopt;
    folders_.append(folder);
    const QString path = QDir(folder).filePath(stagedFileName(attachment.name));
    // The file must be a direct child of its folder, whatever the name held.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return std::nullopt;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(attachment.bytes) != attachment.bytes.size() ||
        !out.commit())
        return std::nullopt;
    ++prepared_;
    return path;
}

void ChatUploadStaging::release()
{
    for (const QString &folder : std::as_const(folders_))
        QDir(folder).removeRecursively();
    folders_.clear();
}

} // namespace vesk
