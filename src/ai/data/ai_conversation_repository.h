#pragma once

#include "ai_answer_stream.h"
#include "ai_records.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vesk {

// The conversation page's access to the backend: pages of a conversation, creating and
// deleting conversations, reactions, the model list and streamed answers. An absent workspace
// id means the last active one.
class AiConversationRepository
{
public:
    virtual ~AiConversationRepository() = default;

    // The newest page merged with the cached older history, and cached; on failure the cached
    // copy of the same workspace, else none.
    virtual QCoro::Task<std::optional<AiConversation>>
    getConversation(QString conversationId, std::optional<QString> workspaceId = {}) = 0;
    // Failures propagate.
    virtual QCoro::Task<AiConversation>
    getConversationPage(std::optional<QString> workspaceId, QString conversationId,
                        std::optional<QString> beforeId = {}) = 0;
    // `prompt` is trimmed by the caller; `scope` is a project id or "global". Failures propagate.
    virtual QCoro::Task<AiConversation> createConversation(QList<AiPromptAttachment> attachments,
                                                           std::optional<QString> workspaceId,
                                                           QString prompt, QString modelId,
                                                           QString scope) = 0;
    // False when the server refused or could not be reached: the caches are then left alone,
    // so that the conversation does not vanish here while it lives on the server.
    virtual QCoro::Task<bool> deleteConversation(QString conversationId) = 0;
    // Taking a reaction back is not sent. Failures are only noted.
    virtual QCoro::Task<> setReaction(QString messageId, bool liked, bool disliked) = 0;
    // The answer to a prompt, streamed; nothing is sent before the stream's start().
    virtual QCoro::Task<std::unique_ptr<AiAnswerStream>>
    streamAnswer(QString answerId, QString conversationId, QString modelId, QString message,
                 QList<AiPromptAttachment> attachments = {},
                 std::optional<QString> workspaceId = {}) = 0;
    // Another answer to the conversation's last prompt, the same way.
    virtual QCoro::Task<std::unique_ptr<AiAnswerStream>>
    regenerateAnswer(QString answerId, QString conversationId, QString modelId) = 0;
    // Never fails: the cached list, else the built-in models.
    virtual QCoro::Task<QList<AiModel>> getAvailableModels(std::optional<QString> workspaceId = {},
                                                           bool forceRefresh = false) = 0;
};

} // namespace vesk
