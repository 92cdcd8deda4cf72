#pragma once

#include "ai_records.h"

#include "core/network/request_flight.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>

namespace vesk {

class AiCacheService;
class ApiClient;
class AppLogger;
class SecureStorageService;

// The request and answer code both AI repositories share: the workspace a call goes to, the
// debug line of a failure they swallow, the models of a workspace and the deletion of a
// conversation. Each repository holds one, named after itself in its log lines.
class AiRequests
{
public:
    using ModelFlights = QHash<QString, std::shared_ptr<RequestFlight<QList<AiModel>>>>;

    AiRequests(ApiClient &client, SecureStorageService &storage, AiCacheService &cache,
               std::shared_ptr<AppLogger> logger, QString owner);

    // The given workspace, else the last active one ("" without one).
    QCoro::Task<QString> workspace(std::optional<QString> given);
    // A debug line "<owner>: <line>".
    void note(const QString &line) const;

    // The models of the workspace: those `held` (or the cached ones) unless forced, else the
    // server's, which are kept in `held` and the cache. An empty or failed answer falls back on
    // the cached models, then the built-in ones; without a workspace only the cached
    // "default" ones answer. With `flights`, callers asking while a request runs share it.
    QCoro::Task<QList<AiModel>> availableModels(std::optional<QString> workspaceId,
                                                bool forceRefresh,
                                                QHash<QString, QList<AiModel>> &held,
                                                ModelFlights *flights);

    // Deletes the conversation on the server, then its cached copy; a failure is noted with
    // `failureLabel` in front and answered false.
    QCoro::Task<bool> deleteConversation(QString conversationId, QString failureLabel);

    // The failure's own text ("unknown error" for a thrown non-exception).
    static QString errorText(std::exception_ptr failure);

private:
    QCoro::Task<QList<AiModel>> fetchModels(QString workspaceId, QString key,
                                            QHash<QString, QList<AiModel>> &held);
    QList<AiModel> cachedOrBuiltInModels(const QString &key) const;

    ApiClient &client_;
    SecureStorageService &storage_;
    AiCacheService &cache_;
    std::shared_ptr<AppLogger> logger_;
    QString owner_;
};

// Models of a models reply: an array, or an object's "models", "data" or "results" array.
QList<AiModel> aiModelsFromReply(const QJsonValue &reply);
// The first of the keys whose value reads as text (a string, or a number written out).
std::optional<QString> aiTextOf(const QJsonObject &json, std::initializer_list<const char *> keys);
// The conversation of a conversation answer: its "conversation" object, else the answer itself
// when it has an "id", else an empty object.
QJsonObject aiConversationOf(const QJsonObject &answer);

} // namespace vesk
