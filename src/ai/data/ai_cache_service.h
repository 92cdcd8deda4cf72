#pragma once

#include "ai_records.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>

#include <optional>

namespace vesk {

class LocalCacheService;
}

class QTimer;

namespace vesk {

// The AI module's part of the local cache: conversations, history lists per workspace and
// scope, and model lists per workspace ("default" without one), each in memory and in a JSON
// file of the cache folder. Files go through LocalCacheService (whole-file writes, expiry on
// use); identifiers are percent-encoded in the file names. A file that is missing, empty or
// not of the expected shape reads as nothing cached; a write that fails keeps the memory copy.
// A conversation's file (megabytes with the pictures inside) is read and parsed on the file
// pool; the other reads are synchronous. When the cache is cleared, the copies here are dropped
// too.
class AiCacheService : public QObject
{
    Q_OBJECT

public:
    explicit AiCacheService(LocalCacheService &cache, QObject *parent = nullptr);
    ~AiCacheService() override;

    static QString conversationFileName(const QString &id);
    static QString conversationsFileName(const QString &workspaceId, const QString &scope);
    static QString modelsFileName(const QString &key);

    // Nothing for an empty id. Memory has it at once; its file is written once the
    // conversation has been still for kWriteDelay (a send, the streamed answer and the refetch
    // after it are one write, of the last of them), and at the latest when this service goes
    // or the application quits.
    void cacheConversation(const AiConversation &conversation);
    static constexpr std::chrono::milliseconds kWriteDelay{400};
    // Writes every conversation still waiting for its file.
    void flushConversations();
    // The newest non-empty message text of each conversation among `ids` that is held here or
    // has a file: the files (with their pictures inside) are read and parsed on the file pool.
    QCoro::Task<QHash<QString, QString>> newestTexts(QStringList ids);
    // The conversation held in memory (at once), else the one its file holds, or the pending
    // write of it when that is not yet on the disk: made, read and parsed on the file pool, then
    // held. Nothing for an empty id or a file that is missing or does not read. A conversation
    // cached while its file is read is answered from memory instead, and one removed meanwhile
    // (or a cache cleared meanwhile) is not brought back by the late read. Throws ObjectGone when
    // this service went while the file was read.
    QCoro::Task<std::optional<AiConversation>> loadCachedConversation(QString id);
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
    void writeConversation(const QString &id);

    LocalCacheService &cache_;
    QHash<QString, AiConversation> conversations_;
    // Conversations whose file is being read: how many reads are out, and when the copy was
    // last dropped (removed, or the cache cleared), on the drops_ count, so that a read that
    // started before the drop does not bring it back.
    struct ReadsOut
    {
        int count = 0;
        quint64 droppedAt = 0;
    };
    QHash<QString, ReadsOut> readsOut_;
    quint64 drops_ = 0;
    // Conversations whose file is behind their memory copy, and the timer that writes them.
    QSet<QString> unwritten_;
    QTimer *writeTimer_;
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
