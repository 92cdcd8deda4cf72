#pragma once

#include "chat_staged_attachment.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// Turns the composer's attachments into files for the upload. Bytes without a path are
// written into a new staging folder "<temporary folder>/vesk_upload_<microseconds>_<n>" of
// their own, under the last segment of their name with separators and reserved characters
// replaced, so that a name can never place a file outside its folder. The folders are removed
// when the send is over (release).
class ChatUploadStaging
{
public:
    explicit ChatUploadStaging(QString temporaryFolder);
    ~ChatUploadStaging();

    ChatUploadStaging(const ChatUploadStaging &) = delete;
    ChatUploadStaging &operator=(const ChatUploadStaging &) = delete;

    // The file of the attachment: its existing local path, else its bytes staged; none when it
    // has neither or staging failed.
    std::optional<QString> fileFor(const ChatStagedAttachment &attachment);
    // Removes every staging folder made so far.
    void release();

    // The name a staged file gets: the last segment of the name made safe; "file" when
    // nothing usable is left.
    static QString stagedFileName(const QString &name);

private:
    QString temporaryFolder_;
    QStringList folders_;
    int prepared_ = 0;
};

} // namespace vesk
