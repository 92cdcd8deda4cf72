#pragma once

#include "ai_records.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The AI start page's and project pages' access to the backend: the history of a workspace's
// conversations for the workspace-wide space ("global") or one project, a search over it, the
// models and deleting a conversation. An absent workspace id means the last active one.
class AiChatRepository
{
public:
    virtual ~AiChatRepository() = default;

    // Never fails: on failure the cached list of the workspace and scope, else empty.
    // Concurrent calls for one workspace and scope share one request.
    virtual QCoro::Task<QList<AiConversationSearchHit>>
    getConversations(std::optional<QString> scope = {},
                     std::optional<QString> workspaceId = {}) = 0;
    // Failures propagate; nothing is cached.
    virtual QCoro::Task<QList<AiConversationSearchHit>>
    searchConversations(std::optional<QString> workspaceId, std::optional<QString> scope,
                        QString search) = 0;
    // Never fails: the cached list, else the built-in models.
    virtual QCoro::Task<QList<AiModel>> getAvailableModels(std::optional<QString> workspaceId = {},
                                                           bool forceRefresh = false) = 0;
    // False when the server refused or could not be reached; the caches are then left alone.
    virtual QCoro::Task<bool> deleteConversation(QString conversationId) = 0;
};

} // namespace vesk
