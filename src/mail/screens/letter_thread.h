#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "chat/data/chat_attachment_model.h"
#include "chat/data/chat_message_model.h"
#include "mail/data/letter_detail.h"
#include "mail/data/letter_send_request.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// A letter's replies as chat messages of the room "letter_<id>", oldest first, without the
// letter itself: the thread panel shows them with the chat's message list. Each body (and each
// answered letter's, for its preview) is made into text once; the work grows with
// threadTextChars, so a long thread is made off the GUI thread.
QList<ChatMessageModel> threadToChatMessages(const LetterDetail &detail);
// The characters of markup threadToChatMessages reads: the letter's body and its replies'.
qsizetype threadTextChars(const LetterDetail &detail);
ChatAttachmentModel chatAttachmentFromLetterAttachment(const LetterAttachment &attachment);

// The typed reply as the body of a reply: every character that means something in HTML
// escaped, line feeds as "<br>", the whole one paragraph. Nothing the user typed becomes markup.
QString replyBodyHtml(const QString &typed);

// A file staged in the reply composer: bytes in memory, or a url (a local path, or a
// "data:image" address pasted in).
struct StagedReplyFile
{
    QString name{};
    std::optional<QByteArray> bytes{};
    QString url{};
};

// An attachment staged in the reply's composer (picked, dropped or pasted) as a staged file.
StagedReplyFile stagedReplyFile(const AiPromptAttachment &attachment);

// The staged files as the send request carries them; none when one of them cannot be read
// (the caller shows "mail.file_unavailable" and sends nothing).
std::optional<QList<LetterDraftAttachment>>
replyDraftAttachments(const QList<StagedReplyFile> &files);

LetterSendRequest letterReplyRequest(const QString &typed, const QString &parentId,
                                     QList<LetterDraftAttachment> attachments);

} // namespace vesk
