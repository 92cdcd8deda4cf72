#include "chat_media_sent_files.h"

#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"

namespace vesk {

ChatMediaSentFiles::ChatMediaSentFiles(ChatAttachmentBytesManager &bytes,
                                       DownloadsViewModel &downloads)
    : bytes_(bytes), downloads_(downloads)
{}

void ChatMediaSentFiles::keepBytes(const QString &attachmentId, const QStringList &aliases,
                                   const QByteArray &bytes)
{
    // storeBytes keeps the id's copy on disk and tells every waiting view of each key.
    bytes_.storeBytes(attachmentId, aliases, bytes);
}

void ChatMediaSentFiles::markDownloaded(const QString &attachmentId, qint64 size,
                                        const QString &path)
{
    downloads_.markCompleted(attachmentId, size, path);
}

} // namespace vesk
