#include "chat_media_sent_files.h"

#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"

#include <QPointer>

namespace vesk {

ChatMediaSentFiles::ChatMediaSentFiles(ChatAttachmentBytesManager &bytes,
                                       DownloadsViewModel &downloads)
    : bytes_(bytes), downloads_(downloads)
{}

namespace {

QCoro::Task<> keepSentFile(QPointer<ChatAttachmentBytesManager> bytes, QString attachmentId,
                           QStringList aliases, QString path)
{
    const quint64 signOuts = bytes ? bytes->signOutCount() : 0;
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    QCoro::Task<std::optional<QByteArray>> reading =
        ChatAttachmentBytesManager::readLocalFile(path);
    const std::optional<QByteArray> read = co_await std::move(reading);
    // A sign-out during the read forgot this user's bytes: nothing of the file is kept.
    if (!bytes || !read || bytes->signOutCount() != signOuts)
        co_return;
    // storeBytes keeps the id's copy on disk and tells every waiting view of each key; the
    // full-resolution copy is what a finished download of the file would hold.
    bytes->storeBytes(attachmentId, aliases, *read);
    bytes->storeFullImage(attachmentId, *read, {path});
}

} // namespace

QCoro::Task<> ChatMediaSentFiles::keepFile(QString attachmentId, QStringList aliases, QString path)
{
    return keepSentFile(&bytes_, std::move(attachmentId), std::move(aliases), std::move(path));
}

void ChatMediaSentFiles::markDownloaded(const QString &attachmentId, qint64 size,
                                        const QString &path)
{
    downloads_.markCompleted(attachmentId, size, path);
}

} // namespace vesk
