#pragma once

#include "chat_sent_files.h"

namespace vesk {

class ChatAttachmentBytesManager;
class DownloadsViewModel;

// The sent files kept in the media module's byte cache and downloads list.
class ChatMediaSentFiles : public ChatSentFiles
{
public:
    ChatMediaSentFiles(ChatAttachmentBytesManager &bytes, DownloadsViewModel &downloads);

    QCoro::Task<> keepFile(QString attachmentId, QStringList aliases, QString path) override;
    void markDownloaded(const QString &attachmentId, qint64 size, const QString &path) override;

private:
    ChatAttachmentBytesManager &bytes_;
    DownloadsViewModel &downloads_;
};

} // namespace vesk
