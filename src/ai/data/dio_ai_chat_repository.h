#pragma once

#include "ai_chat_repository.h"
#include "ai_requests.h"

#include <QJsonObject>

#include <memory>

namespace vesk {

class AiCacheService;
class ApiClient;
class AppLogger;
class SecureStorageService;
class TranslationService;
struct AiRepositoryMaps;

// AiChatRepository over the shared client. History rows take their snippet from the
// remembered previews, the cached conversation or the list item, and a snippet the server
// clipped is completed once from the conversation's newest message.
class DioAiChatRepository : public AiChatRepository
{
public:
    DioAiChatRepository(ApiClient &client, SecureStorageService &storage, AiCacheService &cache,
                        AiRepositoryMaps &maps, const TranslationService &translations,
                        std::shared_ptr<AppLogger> logger);

    QCoro::Task<QList<AiConversationSearchHit>>
    getConversations(std::optional<QString> scope = {},
                     std::optional<QString> workspaceId = {}) override;
    QCoro::Task<QList<AiConversationSearchHit>>
    searchConversations(std::optional<QString> workspaceId, std::optional<QString> scope,
                        QString search) override;
    QCoro::Task<QList<AiModel>> getAvailableModels(std::optional<QString> workspaceId = {},
                                                   bool forceRefresh = false) override;
    QCoro::Task<bool> deleteConversation(QString conversationId) override;

    // "conversations/?limit=50&business_id=..&sub_project_id=..&q=.."
    static QString conversationListPath(const QString &workspaceId, const QString &scope,
                                        const QString &search);
    // The row of a list item (the snippet before completion).
    AiConversationSearchHit hitFromServerJson(const QJsonObject &json,
                                              const std::optional<QString> &scope);
    static QString snippetFromListJson(const QJsonObject &json);

private:
    QCoro::Task<QList<AiConversationSearchHit>>
    fetchConversationList(QString scope, QString workspaceId, QString search);
    QCoro::Task<AiConversationSearchHit> completeConversationSnippet(AiConversationSearchHit row,
                                                                     QString workspaceId);

    ApiClient &client_;
    AiCacheService &cache_;
    AiRepositoryMaps &maps_;
    const TranslationService &translations_;
    AiRequests requests_;
};

} // namespace vesk
