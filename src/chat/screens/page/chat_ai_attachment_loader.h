#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "chat/data/chat_attachment_model.h"
#include "core/app/liveness.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace vesk {

class ApiClient;

// A message's file as the AI chat takes it when the user asks it to explain the message.
struct ChatAiAttachment
{
    QString id;
    QString name;
    // "image", "audio" or "file".
    QString type;
    QString url;
    QByteArray bytes;
    // "1.5 KB"
    QString sizeText;
};

// Downloads a message's attachments for the AI chat: ".json" files are left out, each other
// file is read whole from its download, file or preview address. The shared client puts the
// token only on the backend's own origin, so a file on another host is fetched without it; a
// file larger than the bound fails the load rather than filling memory.
class ChatAiAttachmentLoader
{
public:
    static constexpr qint64 kMaxAttachmentBytes = 25LL * 1024 * 1024;

    ChatAiAttachmentLoader(ApiClient &client, QString backendAddress,
                           qint64 maxBytes = kMaxAttachmentBytes);

    // Throws on the first file that cannot be read, is empty ("Empty attachment") or too large.
    QCoro::Task<QList<ChatAiAttachment>> load(QList<ChatAttachmentModel> attachments);
    // The same, as the AI chat stages them.
    QCoro::Task<QList<AiPromptAttachment>> loadForPrompt(QList<ChatAttachmentModel> attachments);

private:
    ApiClient &client_;
    QString backendAddress_;
    qint64 maxBytes_;
    Liveness liveness_;
};

} // namespace vesk
