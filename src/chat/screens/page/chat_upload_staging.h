#pragma once

#include "ai/data/ai_prompt_attachment.h"

#include <QString>

#include <optional>

namespace vesk {

// Turns one send's attachments into files for the upload. Attachments with a local file are
// sent from it; bytes without a path (a pasted picture, a long pasted text) are written into
// the send's own staging folder "<temporary folder>/vesk_upload_<microseconds>_<n>", made on
// first need and created exclusively (a folder that already exists is never reused), each file
// under the last segment of its name with separators and reserved characters replaced and
// created new, so that a name can never place or overwrite a file outside its folder. The
// folder goes with its contents when the send is over (release, or the end of this object).
class ChatUploadStaging
{
public:
    explicit ChatUploadStaging(QString temporaryFolder);
    ~ChatUploadStaging();

    ChatUploadStaging(const ChatUploadStaging &) = delete;
    ChatUploadStaging &operator=(const ChatUploadStaging &) = delete;

    // The file of the attachment: its existing local path, else its bytes staged; none when it
    // has neither or staging failed.
    std::optional<QString> fileFor(const AiPromptAttachment &attachment);
    // Removes the staging folder.
    void release();
    // The send's staging folder; empty until a file was staged.
    QString folder() const { return folder_; }

    // The name a staged file gets: the last segment of the name made safe; "file" when
    // nothing usable is left.
    static QString stagedFileName(const QString &name);

private:
    bool ensureFolder();

    QString temporaryFolder_;
    QString folder_;
};

} // namespace vesk
