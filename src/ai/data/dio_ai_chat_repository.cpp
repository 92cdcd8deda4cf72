/*
 * Builds the history's request path, turns the reply into rows and gives each row a short preview.
 * A plain listing goes through getConversations, where callers with the same key share one running
 * request, then through fetchConversationList, which reads cached texts, builds the rows,
 * completes clipped snippets and caches the result. A search takes the same fetch without sharing,
 * completing or caching. The previews and running requests live in maps_, which is referenced and
 * not owned, so a preview learned by one listing serves the next. Model lists and deletion are
 * handed to requests_.
 */
#include "dio_ai_chat_repository.h"

#include "ai_cache_service.h"
#include "ai_repository_maps.h"

#include "core/i18n/translation_service.h"
#include "core/locale/date_formatting.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/records/json_fields.h"

#include <QDateTime>
#include <QJsonArray>

#include <exception>
#include <vector>

namespace vesk {

namespace {

// Rethrowing is the way to learn the type behind an exception_ptr; the pointer must not be null.
// The result only picks the wording of the log line, not how the failure is handled.
bool isClientFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// A snippet the server cut short: it ends with "...", "…" or "..", or begins with "..." or "…".
bool looksClipped(const QString &snippet)
{
    const QString s = snippet.trimmed();
    // Two dots count at the end but not at the start: "see you.." is clipped, "../notes" is not.
    return s.endsWith(QLatin1String("...")) || s.endsWith(QChar(0x2026)) ||
           s.endsWith(QLatin1String("..")) || s.startsWith(QLatin1String("...")) ||
           s.startsWith(QChar(0x2026));
}

// The first non-blank "content", "text" or "message" of the messages, newest first.
std::optional<QString> newestText(const QJsonArray &messages)
{
    // The array is taken as oldest first, so the walk starts at its end. The signed index matters:
    // an empty array starts at -1 and the loop never runs.
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (!messages.at(i).isObject())
            continue;
        const std::optional<QString> text =
            aiTextOf(messages.at(i).toObject(), {"content", "text", "message"});
        if (text && !text->trimmed().isEmpty())
            return text->trimmed();
    }
    return std::nullopt;
}

} // namespace

// The references are kept, not copied, so the services and the maps must outlive this object and
// its running coroutines.
DioAiChatRepository::DioAiChatRepository(ApiClient &client, SecureStorageService &storage,
                                         AiCacheService &cache, AiRepositoryMaps &maps,
                                         const TranslationService &translations,
                                         std::shared_ptr<AppLogger> logger)
    : client_(client), cache_(cache), maps_(maps), translations_(translations),
      requests_(client, storage, cache, std::move(logger), QStringLiteral("DioAiChatRepository"))
{}

// Blank parts are left out instead of being sent empty: workspace "w1", scope "global" and search
// " tax " give "conversations/?limit=50&business_id=w1&q=tax".
QString DioAiChatRepository::conversationListPath(const QString &workspaceId, const QString &scope,
                                                  const QString &search)
{
    QString path = QStringLiteral("conversations/?limit=50");
    if (!workspaceId.isEmpty())
        path += QStringLiteral("&business_id=") + AiApiPaths::queryValue(workspaceId);
    // "global" is the client's word for rows without a project, so it is not sent as a project id.
    if (!scope.isEmpty() && scope != QLatin1String("global"))
        path += QStringLiteral("&sub_project_id=") + AiApiPaths::queryValue(scope);
    if (!search.trimmed().isEmpty())
        path += QStringLiteral("&q=") + AiApiPaths::queryValue(search.trimmed());
    return path;
}

QString DioAiChatRepository::snippetFromListJson(const QJsonObject &json)
{
    // The sources are tried from the last message to the plain "preview" key, and a blank one
    // falls through to the next.
    std::optional<QString> snippet;
    const QJsonValue last = json.value(QStringLiteral("last_message"));
    if (last.isString() && !last.toString().trimmed().isEmpty()) {
        snippet = last.toString().trimmed();
    } else if (last.isObject()) {
        const auto text = aiTextOf(last.toObject(), {"content", "text", "message"});
        if (text && !text->trimmed().isEmpty())
            snippet = text->trimmed();
    }
    if (!snippet) {
        const auto text = aiTextOf(json, {"last_message_content", "snippet", "message", "content"});
        if (text && !text->trimmed().isEmpty())
            snippet = text->trimmed();
    }
    // This also guarantees that the optional holds a value before it is dereferenced below; a row
    // without any text ends with an empty snippet.
    if (!snippet || snippet->isEmpty())
        snippet = aiTextOf(json, {"preview"}).value_or(QString()).trimmed();
    return stripMarkdownForPreview(*snippet);
}

AiConversationSearchHit DioAiChatRepository::hitFromServerJson(const QJsonObject &json,
                                                               const std::optional<QString> &scope)
{
    AiConversationSearchHit hit;
    hit.id = aiTextOf(json, {"id"}).value_or(QString());
    hit.projectId = aiTextOf(json, {"sub_project_id"}).value_or(QString()).trimmed();
    // A row that names no project takes the scope it was asked for, else "global", so projectId is
    // never empty.
    if (hit.projectId.isEmpty())
        hit.projectId = scope && !scope->isEmpty() ? *scope : QStringLiteral("global");
    hit.title = aiTextOf(json, {"title"})
                    .value_or(translations_.translate(QStringLiteral("sidebar.cta.new_chat")));
    // The cached conversations' newest texts were read before (off the GUI thread) into the
    // remembered previews.
    if (const auto remembered = maps_.conversationPreviews.constFind(hit.id);
        remembered != maps_.conversationPreviews.cend()) {
        hit.snippet = stripMarkdownForPreview(*remembered);
    } else {
        hit.snippet = snippetFromListJson(json);
    }
    // A missing or unreadable date becomes the present moment, so the row still has a date to
    // format.
    const auto created = Timestamp::parse(aiTextOf(json, {"created_at"}).value_or(QString()));
    hit.createdAt = created.value_or(Timestamp::fromDateTime(QDateTime::currentDateTimeUtc()));
    hit.formattedDate = formatAppDate(hit.createdAt.toDateTime());
    return hit;
}

// Parameters are taken by value because the coroutine outlives the call that starts it. A failure
// never leaves this method: the row comes back as it was.
QCoro::Task<AiConversationSearchHit>
DioAiChatRepository::completeConversationSnippet(AiConversationSearchHit row, QString workspaceId)
{
    if (const auto remembered = maps_.conversationPreviews.constFind(row.id);
        remembered != maps_.conversationPreviews.cend())
        co_return row.copyWith(stripMarkdownForPreview(*remembered));
    if (!looksClipped(row.snippet))
        co_return row;
    try {
        const ApiResponse response =
            co_await client_.get(AiApiPaths::conversationPath(row.id, 1, {}, workspaceId));
        const QJsonObject body = response.data.toObject();
        const QJsonValue listed = body.value(QStringLiteral("messages"));
        const QJsonArray messages =
            listed.isArray() ? listed.toArray()
                             : aiConversationOf(body).value(QStringLiteral("messages")).toArray();
        if (const auto text = newestText(messages)) {
            const QString snippet = stripMarkdownForPreview(*text);
            // Remembering the text spares later listings this request, even while the server keeps
            // sending the clipped snippet.
            maps_.conversationPreviews.insert(row.id, snippet);
            co_return row.copyWith(snippet);
        }
    } catch (...) {
    }
    // Reached when the request failed or no message had text. Nothing was remembered, so the next
    // listing tries again.
    co_return row;
}

QCoro::Task<QList<AiConversationSearchHit>>
DioAiChatRepository::fetchConversationList(QString scope, QString workspaceId, QString search)
{
    const QString text = search.trimmed();
    // An empty scope and "global" share one cache entry, as they also produce the same request
    // path.
    const QString listScope = scope.isEmpty() ? QStringLiteral("global") : scope;
    try {
        const ApiResponse response =
            co_await client_.get(conversationListPath(workspaceId, scope, text));
        // A body that is not an object (a proxy's page, a reply cut off) is a failure: read as
        // an empty list, it would be cached over the good one.
        if (!response.data.isObject())
            throw JsonTypeError(QStringLiteral("conversations"));
        const QJsonValue items = response.data.toObject().value(QStringLiteral("conversations"));
        // A cached conversation's newest text is its row's preview. Up to fifty files, pictures
        // inside: read on the file pool, all at once.
        QStringList unknown;
        // Only ids without a remembered preview are looked up; an item that is not an object
        // yields no id here and is refused when the rows are built.
        for (const QJsonValue &item : items.toArray()) {
            const QString id = aiTextOf(item.toObject(), {"id"}).value_or(QString());
            if (!id.isEmpty() && !maps_.conversationPreviews.contains(id))
                unknown.append(id);
        }
        QCoro::Task<QHash<QString, QString>> reading = cache_.newestTexts(unknown);
        const QHash<QString, QString> cachedTexts = co_await std::move(reading);
        // Checked again because another coroutine may have stored a preview while the files were
        // being read; that one stays.
        for (auto it = cachedTexts.cbegin(); it != cachedTexts.cend(); ++it)
            if (!maps_.conversationPreviews.contains(it.key()))
                maps_.conversationPreviews.insert(it.key(), stripMarkdownForPreview(it.value()));
        QList<AiConversationSearchHit> rows;
        for (const QJsonValue &item : items.toArray()) {
            // One malformed item fails the whole list, so a partial list never reaches the cache.
            if (!item.isObject())
                throw JsonTypeError(QStringLiteral("conversations"));
            rows.append(hitFromServerJson(item.toObject(),
                                          scope.isEmpty() ? std::nullopt : std::optional(scope)));
        }
        // Search rows stop here: caching them would replace the full list of the scope with the
        // matches alone.
        if (!text.isEmpty())
            co_return rows;
        // Every clipped snippet is completed at the same time.
        std::vector<QCoro::Task<AiConversationSearchHit>> completions;
        // A QCoro task starts running when it is called, so this loop sends the requests and the
        // next one only collects them, in the server's order.
        for (const AiConversationSearchHit &row : rows)
            completions.push_back(completeConversationSnippet(row, workspaceId));
        QList<AiConversationSearchHit> completed;
        for (auto &completion : completions) {
            AiConversationSearchHit row = co_await completion;
            completed.append(row);
        }
        if (!workspaceId.isEmpty())
            cache_.cacheConversations(workspaceId, listScope, completed);
        co_return completed;
    } catch (...) {
        // A failed search reaches the caller, while a failed listing is noted and answered from
        // the cache below, or with an empty list when nothing is cached.
        if (!text.isEmpty())
            throw;
        const std::exception_ptr failure = std::current_exception();
        requests_.note((isClientFailure(failure)
                            ? QStringLiteral("getConversations error: ")
                            : QStringLiteral("getConversations unexpected error: ")) +
                       AiRequests::errorText(failure));
    }
    if (!workspaceId.isEmpty()) {
        if (const auto cached = cache_.getCachedConversations(workspaceId, listScope))
            co_return *cached;
    }
    co_return QList<AiConversationSearchHit>();
}

QCoro::Task<QList<AiConversationSearchHit>>
DioAiChatRepository::getConversations(std::optional<QString> scope,
                                      std::optional<QString> workspaceId)
{
    const QString workspace = co_await requests_.workspace(workspaceId);
    // For workspace "w1" both no scope and "global" give "w1:global", so such callers join the
    // same request.
    const QString key = workspace + QLatin1Char(':') + scope.value_or(QStringLiteral("global"));
    if (const auto running = maps_.listFlights.value(key))
        co_return co_await joinFlight(running);
    auto flight = std::make_shared<RequestFlight<QList<AiConversationSearchHit>>>();
    // Nothing is awaited between the lookup and this insert, so a second caller on the same thread
    // cannot slip in and start a duplicate.
    maps_.listFlights.insert(key, flight);
    std::optional<QList<AiConversationSearchHit>> rows;
    std::exception_ptr failure;
    try {
        rows = co_await fetchConversationList(scope.value_or(QString()), workspace, QString());
    } catch (...) {
        // Held back instead of thrown at once, because the flight must be removed and landed
        // first; otherwise the callers who joined it would get no answer.
        failure = std::current_exception();
    }
    // The entry is removed only if it is still this flight, so a newer one under the same key is
    // left alone.
    if (maps_.listFlights.value(key) == flight)
        maps_.listFlights.remove(key);
    flight->land(rows, failure);
    if (failure)
        std::rethrow_exception(failure);
    co_return *rows;
}

QCoro::Task<QList<AiConversationSearchHit>>
DioAiChatRepository::searchConversations(std::optional<QString> workspaceId,
                                         std::optional<QString> scope, QString search)
{
    // Each search runs its own request; listFlights keys carry no search text, so sharing them
    // would mix up results.
    const QString workspace = co_await requests_.workspace(workspaceId);
    co_return co_await fetchConversationList(scope.value_or(QString()), workspace,
                                             search.trimmed());
}

QCoro::Task<QList<AiModel>>
DioAiChatRepository::getAvailableModels(std::optional<QString> workspaceId, bool forceRefresh)
{
    // Both the held models and the flights come from maps_, so simultaneous callers wait for one
    // request.
    co_return co_await requests_.availableModels(workspaceId, forceRefresh, maps_.listModels,
                                                 &maps_.modelFlights);
}

QCoro::Task<bool> DioAiChatRepository::deleteConversation(QString conversationId)
{
    co_return co_await requests_.deleteConversation(conversationId,
                                                    QStringLiteral("deleteConversation error: "));
}

} // namespace vesk
