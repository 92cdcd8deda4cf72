/*
 * Looks up the model list and deletes conversations through the API client, keeping the cache
 * service in step. A model lookup tries the caller's in-memory map, then the cache, then a request
 * already running, and only then the server, whose non-empty list is written back to both stores.
 * Failed requests are logged and turned into a fallback list or false. The free functions at the
 * end read replies that come in more than one shape.
 */
#include "ai_requests.h"

#include "ai_cache_service.h"
#include "ai_repository_maps.h"

#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_path.h"
#include "core/records/json_fields.h"
#include "core/storage/secure_storage_service.h"

#include <QJsonArray>

namespace vesk {

AiRequests::AiRequests(ApiClient &client, SecureStorageService &storage, AiCacheService &cache,
                       std::shared_ptr<AppLogger> logger, QString owner)
    : client_(client), storage_(storage), cache_(cache), logger_(std::move(logger)),
      owner_(std::move(owner))
{}

QCoro::Task<QString> AiRequests::workspace(std::optional<QString> given)
{
    // A given but empty id counts as an answer too: it means no workspace, and the stored one is
    // not consulted.
    if (given)
        co_return *given;
    const std::optional<QString> last = co_await storage_.getLastActiveWorkspaceId();
    co_return last.value_or(QString());
}

void AiRequests::note(const QString &line) const
{
    logger_->debug(owner_ + QStringLiteral(": ") + line);
}

QString AiRequests::errorText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QList<AiModel> AiRequests::cachedOrBuiltInModels(const QString &key) const
{
    const auto cached = cache_.getCachedModels(key);
    return cached && !cached->isEmpty() ? *cached : builtInAiModels();
}

// The map is held by reference across the await, so it must outlive the task; the strings are
// copies.
QCoro::Task<QList<AiModel>> AiRequests::fetchModels(QString workspaceId, QString key,
                                                    QHash<QString, QList<AiModel>> &held)
{
    try {
        const ApiResponse response = co_await client_.get(AiApiPaths::modelsPath(workspaceId));
        const QList<AiModel> models = aiModelsFromReply(response.data);
        if (models.isEmpty())
            co_return cachedOrBuiltInModels(key);
        // Only a non-empty server list is held. A fallback list is returned without being stored,
        // so the built-in models never pass for the workspace's own on a later call.
        held.insert(key, models);
        cache_.saveModels(key, models);
        co_return models;
    } catch (...) {
        note(QStringLiteral("getAvailableModels error: ") + errorText(std::current_exception()));
    }
    co_return cachedOrBuiltInModels(key);
}

QCoro::Task<QList<AiModel>> AiRequests::availableModels(std::optional<QString> workspaceId,
                                                        bool forceRefresh,
                                                        QHash<QString, QList<AiModel>> &held,
                                                        ModelFlights *flights)
{
    const QString workspace = co_await this->workspace(workspaceId);
    const QString key = workspace.isEmpty() ? QStringLiteral("default") : workspace;
    // Without a workspace nothing is requested, and the result may be empty because the built-in
    // models are not used here.
    if (workspace.isEmpty())
        co_return cache_.getCachedModels(key).value_or(QList<AiModel>());
    if (!forceRefresh) {
        if (const QList<AiModel> kept = held.value(key); !kept.isEmpty())
            co_return kept;
        if (const auto cached = cache_.getCachedModels(key); cached && !cached->isEmpty()) {
            held.insert(key, *cached);
            co_return *cached;
        }
        if (flights) {
            if (const auto running = flights->value(key))
                co_return co_await joinFlight(running);
        }
    }
    if (!flights)
        co_return co_await fetchModels(workspace, key, held);
    // A forced refresh also registers here, replacing a flight already running for the key, so
    // later unforced callers can join the newer request.
    auto flight = std::make_shared<RequestFlight<QList<AiModel>>>();
    flights->insert(key, flight);
    const QList<AiModel> models = co_await fetchModels(workspace, key, held);
    // The entry may belong to a newer request by now: if A was running and a forced B replaced it,
    // A finishing first must leave B in place.
    if (flights->value(key) == flight)
        flights->remove(key);
    flight->land(models, nullptr);
    co_return models;
}

QCoro::Task<bool> AiRequests::deleteConversation(QString conversationId, QString failureLabel)
{
    try {
        co_await client_.del(QStringLiteral("conversations/") + ApiPath::segment(conversationId) +
                             QLatin1Char('/'));
    } catch (...) {
        note(failureLabel + errorText(std::current_exception()));
        co_return false;
    }
    // Reached only when the server call succeeded, so a failed delete leaves the cached
    // conversation intact.
    cache_.removeConversation(conversationId);
    co_return true;
}

QList<AiModel> aiModelsFromReply(const QJsonValue &reply)
{
    QJsonArray array;
    if (reply.isArray()) {
        array = reply.toArray();
    } else if (reply.isObject()) {
        const QJsonObject object = reply.toObject();
        for (const char *key : {"models", "data", "results"}) {
            const QJsonValue value = object.value(QLatin1String(key));
            // The first key with a non-null value decides, even if it holds no array: {"models":
            // [], "data": [...]} gives an empty list, while a null "models" lets "data" be read.
            if (!value.isUndefined() && !value.isNull()) {
                array = value.toArray();
                break;
            }
        }
    }
    QList<AiModel> models;
    for (const QJsonValue &item : array)
        models.append(AiModel::fromServerJson(item.toObject()));
    return models;
}

std::optional<QString> aiTextOf(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (auto value = JsonFields::anyAsText(json, QLatin1String(key)))
            return value;
    }
    return std::nullopt;
}

QJsonObject aiConversationOf(const QJsonObject &answer)
{
    // Accepts the conversation wrapped or bare; an empty object tells the caller that the answer
    // held neither.
    const QJsonValue inner = answer.value(QStringLiteral("conversation"));
    if (inner.isObject())
        return inner.toObject();
    return answer.contains(QStringLiteral("id")) ? answer : QJsonObject();
}

} // namespace vesk
