#pragma once

#include "ai_records.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

class LocalCacheService;

// The AI module's part of the local cache: conversations, history lists per workspace and
// scope, and model lists per workspace ("default" without one), each in memory and in a JSON
// file of the cache folder. Files go through LocalCacheService (whole-file writes, expiry on
// use); identifiers are percent-encoded in the file names. A file that is missing, empty or
// not of the expected shape reads as nothing cached; a write that fails keeps the memory copy.
// Reads are synchronous. When the cache is cleared, the copies here are dropped too.
class AiCacheService : public QObject
{
    Q_OBJECT

public:
    explicit AiCacheService(LocalCacheService &cache, QObject *parent = nullptr);

    static QString conversationFileName(const QString &id);
    static QString conversationsFileName(const QString &workspaceId, const QString &scope);
    static QString modelsFileName(const QString &key);

    // Nothing for an empty id.
    void cacheConversation(const AiConversation &conversation);
    std::optional<AiConversation> getCachedConversation(const QString &id);
    // Drops the conversation from every history list held in memory (rewriting those lists'
    // files), from memory, and deletes its file.
    void removeConversation(const QString &id);

    void cacheConversations(const QString &workspaceId, const QString &scope,
                            const QList<AiConversationSearchHit> &rows);
    // None when neither memory nor the file has a row.
    std::optional<QList<AiConversationSearchHit>> getCachedConversations(const QString &workspaceId,
                                                                         const QString &scope);

    void saveModels(const QString &key, const QList<AiModel> &models);
    std::optional<QList<AiModel>> getCachedModels(const QString &key);

    // Forgets the in-memory copies (the files stay).
    void clear();

private:
    LocalCacheService &cache_;
    QHash<QString, AiConversation> conversations_;
    struct HistoryList
    {
        QString workspaceId;
        QString scope;
        QList<AiConversationSearchHit> rows;
    };
    // By workspace and scope (both trimmed).
    QHash<QString, HistoryList> lists_;
    QHash<QString, QList<AiModel>> models_;
};

} // namespace vesk
