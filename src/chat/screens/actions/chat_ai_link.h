#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "ai/data/ai_records.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// What the AI chat holds after a conversation was asked to open.
struct ChatAiOpened
{
    // The AI chat carries a load error.
    bool failed = false;
    // The id of the conversation now open ("new" for a fresh draft); none when nothing is.
    std::optional<QString> conversationId{};
};

// What the chat's message actions use of the window's AI chat, which sits beside the chat:
// its busy flag, opening a conversation, the prompt's staged files, sending, the history of
// conversations and the way to the AI page. The window's start fills it; tests use their own.
class ChatAiLink
{
public:
    virtual ~ChatAiLink() = default;

    // An answer is streaming.
    virtual bool isGenerating() const = 0;
    // Opens the conversation of that id, or a fresh draft ("new", refreshed) for none.
    virtual QCoro::Task<ChatAiOpened> openConversation(std::optional<QString> conversationId) = 0;
    // The staged files and the tagged project are cleared, then `attachments` staged in order.
    virtual void stageAttachments(const QList<AiPromptAttachment> &attachments) = 0;
    virtual void navigate(const QString &location) = 0;
    // Completes once the prompt went out and its answer streams.
    virtual QCoro::Task<> sendPrompt(QString prompt) = 0;
    // The conversations of the AI history, in any order.
    virtual QList<AiConversationSearchHit> conversations() const = 0;
};

} // namespace vesk
