/*
 * Declares the repository behind an open AI conversation: loading it, starting it, reacting to its
 * messages and streaming answers. Its methods are coroutines that share the client, the cache and
 * the maps by reference, so one instance keeps little state of its own.
 */
#pragma once

#include "ai_conversation_repository.h"
#include "ai_requests.h"

#include <QJsonObject>

#include <memory>

namespace vesk {

// Forward declarations are enough for members held by reference. AiRequests is held by value, so
// its header is included above.
class AiCacheService;
class ApiClient;
class AppLogger;
class SecureStorageService;
class TranslationService;
struct AiRepositoryMaps;

// AiConversationRepository over the shared client. Failures it swallows are noted in the
// debug log, each line beginning with the class name.
class DioAiConversationRepository : public AiConversationRepository
{
public:
    DioAiConversationRepository(ApiClient &client, SecureStorageService &storage,
                                AiCacheService &cache, AiRepositoryMaps &maps,
                                const TranslationService &translations,
                                std::shared_ptr<AppLogger> logger);

    // Empty when the server's page could not be had and no cached copy of the same workspace
    // exists.
    QCoro::Task<std::optional<AiConversation>>
    getConversation(QString conversationId, std::optional<QString> workspaceId = {}) override;
    // Default arguments are taken from the static type of the call, so keep them equal to those of
    // the base class.
    QCoro::Task<AiConversation> getConversationPage(std::optional<QString> workspaceId,
                                                    QString conversationId,
                                                    std::optional<QString> beforeId = {}) override;
    QCoro::Task<AiConversation> createConversation(QList<AiPromptAttachment> attachments,
                                                   std::optional<QString> workspaceId,
                                                   QString prompt, QString modelId,
                                                   QString scope) override;
    QCoro::Task<bool> deleteConversation(QString conversationId) override;
    QCoro::Task<> setReaction(QString messageId, bool liked, bool disliked) override;
    // The caller owns the returned stream.
    QCoro::Task<std::unique_ptr<AiAnswerStream>>
    streamAnswer(QString answerId, QString conversationId, QString modelId, QString message,
                 QList<AiPromptAttachment> attachments = {},
                 std::optional<QString> workspaceId = {}) override;
    QCoro::Task<std::unique_ptr<AiAnswerStream>>
    regenerateAnswer(QString answerId, QString conversationId, QString modelId) override;
    QCoro::Task<QList<AiModel>> getAvailableModels(std::optional<QString> workspaceId = {},
                                                   bool forceRefresh = false) override;

    // A message of the conversation endpoint; the creator's values fill a user message's
    // missing sender.
    static AiMessage messageFromServerJson(const QJsonObject &json, const QString &creatorId,
                                           const QString &creatorName,
                                           const QString &creatorAvatar);

private:
    // These objects must outlive the repository and its suspended calls.
    ApiClient &client_;
    AiCacheService &cache_;
    AiRepositoryMaps &maps_;
    const TranslationService &translations_;
    AiRequests requests_;
};

} // namespace vesk
