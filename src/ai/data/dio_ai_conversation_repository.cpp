/*
 * Reads, creates and deletes AI conversations on the server, sends reactions and hands out answer
 * streams. Server JSON passes through the small helpers below, which settle missing fields, before
 * it reaches the conversation and message records. Opening a conversation fetches its newest page,
 * merges in the cached copy and stores the result, while fetching a page by itself leaves the
 * cache alone and throws on failure. Calls that take a workspace resolve it through requests_
 * before they build their request.
 */
#include "dio_ai_conversation_repository.h"

#include "ai_cache_service.h"
#include "ai_repository_maps.h"

#include "core/i18n/translation_service.h"
#include "core/locale/date_formatting.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_path.h"
#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"
#include "ui_kit/looks/loading_format.h"

#include <QDateTime>
#include <QJsonArray>

#include <exception>

namespace vesk {

namespace {

// Gives nothing for a missing key, a null or a plain text, so callers can move on to their next
// source. A created_by of "u7" is no object, and creatorOf then reads created_by_id.
std::optional<QJsonObject> objectOf(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

// Falls back to the current UTC time when the text is missing or cannot be parsed. Two calls on
// missing fields can therefore differ slightly.
Timestamp timeOf(const QJsonObject &json, const char *key)
{
    if (const auto text = aiTextOf(json, {key})) {
        if (const auto parsed = Timestamp::parse(*text))
            return *parsed;
    }
    return Timestamp::fromDateTime(QDateTime::currentDateTimeUtc());
}

// Does not trim: a text of blanks would count as present, so callers trim first.
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// An empty address is turned away here and does not reach the media hook, which could make
// something of it that looks like a picture.
std::optional<QString> resolvedAvatar(const QString &avatar)
{
    return avatar.isEmpty() ? std::nullopt : std::optional(recordReadHooks().mediaUrl(avatar));
}

// Who started a conversation, trimmed, with an empty text for what is unknown. The avatar is kept
// as the server sent it and resolved later, where a record is filled; resolving it here as well
// would do so twice.
struct Creator
{
    QString id;
    QString name;
    QString avatar;
};

// Id and avatar prefer the nested created_by object, but the name prefers the flat
// created_by_name. With created_by {"id": "u7", "name": "Ann"} and created_by_name "Ann Lee", the
// creator is u7 named Ann Lee.
Creator creatorOf(const QJsonObject &conversation)
{
    const std::optional<QJsonObject> by = objectOf(conversation, "created_by");
    Creator creator;
    creator.id = (by ? aiTextOf(*by, {"id"}) : std::nullopt)
                     .value_or(aiTextOf(conversation, {"created_by_id"}).value_or(QString()))
                     .trimmed();
    std::optional<QString> name = aiTextOf(conversation, {"created_by_name"});
    if (!name && by)
        name = aiTextOf(*by, {"display_name", "full_name", "name"});
    creator.name = name.value_or(QString()).trimmed();
    std::optional<QString> avatar = by ? aiTextOf(*by, {"avatar", "avatar_url"}) : std::nullopt;
    if (!avatar)
        avatar = aiTextOf(conversation, {"created_by_avatar"});
    creator.avatar = avatar.value_or(QString()).trimmed();
    return creator;
}

// Backslashes count only when there is no slash. "files/a/b.png" gives "b.png", and a text with
// neither separator comes back whole, because -1 + 1 is 0. A query part stays in the name.
QString fileNameFromUrl(const QString &url)
{
    const qsizetype slash = url.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        return url.mid(slash + 1);
    return url.mid(url.lastIndexOf(QLatin1Char('\\')) + 1);
}

QList<AiPromptAttachment> attachmentsOf(const QJsonObject &json)
{
    QList<AiPromptAttachment> out;
    const QJsonValue list = json.value(QStringLiteral("attachments"));
    for (const QJsonValue &item : list.toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject a = item.toObject();
        AiPromptAttachment attachment;
        // The number is the count of attachments kept so far. Without checksums, a list of null
        // and two objects gives att_0 and att_1.
        attachment.id =
            aiTextOf(a, {"checksum"}).value_or(QStringLiteral("att_%1").arg(out.size()));
        attachment.name = aiTextOf(a, {"file_name"}).value_or(QStringLiteral("attachment"));
        QString type;
        // A given kind wins over the MIME type, even when it is not "image". Kind "photo" with
        // "image/png" ends up as "file" below.
        if (const auto kind = aiTextOf(a, {"kind"}))
            type = *kind;
        else
            type =
                aiTextOf(a, {"mime_type"}).value_or(QString()).startsWith(QLatin1String("image/"))
                    ? QStringLiteral("image")
                    : QStringLiteral("file");
        attachment.type = type == QLatin1String("image") ? type : QStringLiteral("file");
        const QString url = aiTextOf(a, {"file_url"}).value_or(QString());
        if (!url.isEmpty())
            attachment.url = recordReadHooks().mediaUrl(url);
        // The size text stays unset for a missing size or one sent as text.
        const QJsonValue size = a.value(QStringLiteral("file_size"));
        if (const auto bytes =
                size.isDouble() ? JsonFields::exactInteger(size.toDouble()) : std::nullopt)
            attachment.sizeText = formatByteSize(*bytes);
        out.append(attachment);
    }
    const QString single = aiTextOf(json, {"attachment_url"}).value_or(QString()).trimmed();
    // The single address is a fallback for messages without a usable list, so a file named in both
    // places is not shown twice.
    if (out.isEmpty() && !single.isEmpty()) {
        static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"),
                                          QStringLiteral("jpeg"), QStringLiteral("webp")};
        // The fields are filled by position, so a change to the field order of AiPromptAttachment
        // must be followed here. The type comes from the extension, and a gif becomes "file"
        // because it is not in the list above.
        out.append(AiPromptAttachment{
            QStringLiteral("att_0"), fileNameFromUrl(single),
            pictures.contains(fileExtension(single)) ? QStringLiteral("image")
                                                     : QStringLiteral("file"),
            std::optional<QString>(recordReadHooks().mediaUrl(single)), std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt});
    }
    return out;
}

} // namespace

DioAiConversationRepository::DioAiConversationRepository(
    ApiClient &client, SecureStorageService &storage, AiCacheService &cache, AiRepositoryMaps &maps,
    const TranslationService &translations, std::shared_ptr<AppLogger> logger)
    : client_(client), cache_(cache), maps_(maps), translations_(translations),
      requests_(client, storage, cache, std::move(logger),
                QStringLiteral("DioAiConversationRepository"))
{}

// Id, name and avatar of the sender are each looked up on their own: first the flat fields, then
// the nested sender object, then the conversation's creator. The last step is for user messages,
// so an assistant's message is not credited to the person who started the chat. creatorAvatar must
// be unresolved, as it is resolved here.
AiMessage DioAiConversationRepository::messageFromServerJson(const QJsonObject &json,
                                                             const QString &creatorId,
                                                             const QString &creatorName,
                                                             const QString &creatorAvatar)
{
    AiMessage m;
    m.id = aiTextOf(json, {"id"}).value_or(QString());
    // Case is ignored and an unknown or missing role counts as user: "Assistant" gives assistant,
    // "tool" gives user. Such a message can then take the creator as its sender.
    const QString role = aiTextOf(json, {"role"}).value_or(QStringLiteral("user")).toLower();
    m.role = role == QLatin1String("assistant") ? AiMessageRoleModel::assistant
             : role == QLatin1String("system")  ? AiMessageRoleModel::system
                                                : AiMessageRoleModel::user;
    m.content = aiTextOf(json, {"content"}).value_or(QString());
    m.createdAt = timeOf(json, "created_at");
    m.formattedTime = formatMessageTime(m.createdAt);
    if (const auto reactions = objectOf(json, "reactions")) {
        if (const auto user = objectOf(*reactions, "user")) {
            // Only real booleans are taken over; a null or a number leaves the default standing.
            const QJsonValue like = user->value(QStringLiteral("like"));
            const QJsonValue dislike = user->value(QStringLiteral("dislike"));
            if (like.isBool())
                m.isLiked = like.toBool();
            if (dislike.isBool())
                m.isDisliked = dislike.toBool();
        }
    }
    m.attachments = attachmentsOf(json);
    const bool isUser = m.role == AiMessageRoleModel::user;
    std::optional<QJsonObject> sender;
    // The first key that holds an object wins. After a full miss sender is empty, because each
    // pass assigns it anew.
    for (const char *key : {"sender", "user", "created_by"}) {
        if ((sender = objectOf(json, key)))
            break;
    }
    std::optional<QString> id = aiTextOf(json, {"sender_id", "user_id", "created_by_id"});
    if (!id && sender)
        id = aiTextOf(*sender, {"id"});
    if (!id && isUser)
        id = creatorId;
    // An empty creator id is passed on as an empty text, while an empty name or avatar below
    // becomes unset.
    if (id)
        m.senderId = id->trimmed();
    std::optional<QString> name = aiTextOf(json, {"sender_name"});
    if (!name && sender)
        name = aiTextOf(*sender, {"display_name", "full_name", "name"});
    if (!name && isUser)
        name = creatorName;
    m.senderName = nonEmpty(name.value_or(QString()).trimmed());
    std::optional<QString> avatar = aiTextOf(json, {"sender_avatar"});
    if (!avatar && sender)
        avatar = aiTextOf(*sender, {"avatar", "avatar_url"});
    if (!avatar && isUser)
        avatar = creatorAvatar;
    m.senderAvatar = resolvedAvatar(avatar.value_or(QString()).trimmed());
    return m;
}

// Request failures and malformed messages reach the caller as exceptions. getConversation relies
// on this to switch to its cached copy.
QCoro::Task<AiConversation> DioAiConversationRepository::getConversationPage(
    std::optional<QString> workspaceId, QString conversationId, std::optional<QString> beforeId)
{
    const QString workspace = co_await requests_.workspace(workspaceId);
    const ApiResponse response = co_await client_.get(
        AiApiPaths::conversationPath(conversationId, 50, beforeId.value_or(QString()), workspace));
    const QJsonObject body = response.data.toObject();
    // The conversation's own fields are read from json, but messages and paging marks come from
    // the outer body.
    const QJsonObject json = aiConversationOf(body);
    const Creator creator = creatorOf(json);
    AiConversation c;
    c.id = aiTextOf(json, {"id"}).value_or(conversationId);
    c.projectId = aiTextOf(json, {"sub_project_id"}).value_or(QString()).trimmed();
    if (c.projectId.isEmpty())
        c.projectId = QStringLiteral("global");
    c.title = aiTextOf(json, {"title"})
                  .value_or(translations_.translate(QStringLiteral("sidebar.cta.new_chat")));
    c.selectedModelId = aiTextOf(json, {"model"}).value_or(QStringLiteral("gpt-4o"));
    c.systemPrompt = aiTextOf(json, {"system_prompt"});
    c.isPinned = json.value(QStringLiteral("is_pinned")).toBool(false);
    c.createdAt = timeOf(json, "created_at");
    const auto updated = Timestamp::parse(aiTextOf(json, {"updated_at"}).value_or(QString()));
    // Falls back to the creation time and not to the current time, so an old conversation does not
    // look freshly changed.
    c.updatedAt = updated.value_or(c.createdAt);
    c.formattedDate = formatAppDate(c.createdAt.toDateTime());
    for (const QJsonValue &item : body.value(QStringLiteral("messages")).toArray()) {
        // Failing the page is preferred to returning a history with a gap in it.
        if (!item.isObject())
            throw JsonTypeError(QStringLiteral("messages"));
        c.messages.append(
            messageFromServerJson(item.toObject(), creator.id, creator.name, creator.avatar));
    }
    const QJsonValue more = body.value(QStringLiteral("has_more_before"));
    if (more.isBool())
        c.hasMoreBefore = more.toBool();
    c.oldestMessageId = aiTextOf(body, {"oldest_message_id"});
    c.newestMessageId = aiTextOf(body, {"newest_message_id"});
    // Records which workspace the page was read for. getConversation compares it before it shows a
    // cached copy.
    c.historyWorkspaceId = workspace;
    c.createdById = creator.id;
    c.createdByName = nonEmpty(creator.name);
    c.createdByAvatar = resolvedAvatar(creator.avatar);
    co_return c;
}

QCoro::Task<std::optional<AiConversation>>
DioAiConversationRepository::getConversation(QString conversationId,
                                             std::optional<QString> workspaceId)
{
    const QString workspace = co_await requests_.workspace(workspaceId);
    std::optional<AiConversation> fetched;
    try {
        // The workspace is resolved above because the cache check at the end needs it too. A
        // failure here is dropped, leaving fetched empty as the signal to use the cache.
        fetched = co_await getConversationPage(workspace, conversationId);
    } catch (...) {
    }
    // Read after the server's answer, so that messages sent meanwhile are in it. The cache's
    // ObjectGone (it went with the session during the read) ends the call before it is touched.
    QCoro::Task<std::optional<AiConversation>> reading =
        cache_.loadCachedConversation(conversationId);
    const std::optional<AiConversation> cached = co_await std::move(reading);
    if (fetched) {
        // The merged conversation is what gets cached. Storing the plain page would overwrite the
        // copy that holds messages the server does not have yet.
        const AiConversation merged = mergeUnsyncedMessages(cached, *fetched);
        cache_.cacheConversation(merged);
        co_return merged;
    }
    // A copy read for another workspace is not shown, even though its id matches.
    if (cached && cached->historyWorkspaceId == workspace)
        co_return cached;
    co_return std::nullopt;
}

// Builds the conversation from the reply, with the request's own values filling the gaps, and
// caches it. A failed request throws before anything is cached.
QCoro::Task<AiConversation>
DioAiConversationRepository::createConversation(QList<AiPromptAttachment> attachments,
                                                std::optional<QString> workspaceId, QString prompt,
                                                QString modelId, QString scope)
{
    const QString workspace = co_await requests_.workspace(workspaceId);
    const QString trimmed = prompt.trimmed();
    QString title = translations_.translate(QStringLiteral("sidebar.cta.new_chat"));
    // A prompt of 35 characters is kept whole; one of 40 becomes its first 35 and three dots, 38
    // in all.
    if (!trimmed.isEmpty())
        title = trimmed.size() <= 35 ? trimmed : trimmed.left(35) + QStringLiteral("...");
    QJsonObject body{{QStringLiteral("title"), title}, {QStringLiteral("model"), modelId}};
    if (!workspace.isEmpty())
        body.insert(QStringLiteral("business_id"), workspace);
    // "global" stands for having no project, so it is not sent as an id.
    if (scope != QLatin1String("global"))
        body.insert(QStringLiteral("sub_project_id"), scope);
    const ApiResponse response = co_await client_.post(QStringLiteral("conversations/new/"), body);
    const QJsonObject reply = response.data.toObject();
    // The reply may wrap the conversation or be the conversation itself.
    const QJsonObject json = objectOf(reply, "conversation").value_or(reply);
    const Creator creator = creatorOf(json);
    AiConversation c;
    c.id = aiTextOf(json, {"id"}).value_or(QString());
    c.projectId = aiTextOf(json, {"sub_project_id"}).value_or(QString()).trimmed();
    if (c.projectId.isEmpty())
        c.projectId = scope.isEmpty() ? QStringLiteral("global") : scope;
    c.title = aiTextOf(json, {"title"}).value_or(title);
    c.selectedModelId = aiTextOf(json, {"model"}).value_or(modelId);
    c.createdAt = timeOf(json, "created_at");
    c.updatedAt = c.createdAt;
    c.formattedDate = formatAppDate(c.createdAt.toDateTime());
    c.createdById = creator.id;
    c.createdByName = nonEmpty(creator.name);
    c.createdByAvatar = resolvedAvatar(creator.avatar);
    if (!trimmed.isEmpty()) {
        AiMessage first;
        // The message is made here and not read from the reply, so its id comes from the clock in
        // milliseconds and is not a server id.
        first.id = QStringLiteral("msg_%1").arg(QDateTime::currentMSecsSinceEpoch());
        first.content = trimmed;
        first.createdAt = c.createdAt;
        first.formattedTime = formatMessageTime(c.createdAt);
        first.attachments = attachments;
        first.senderId = creator.id;
        // Name and avatar are copied from the conversation, where they are already in their final
        // form.
        first.senderName = c.createdByName;
        first.senderAvatar = c.createdByAvatar;
        c.messages = {first};
    }
    cache_.cacheConversation(c);
    co_return c;
}

QCoro::Task<bool> DioAiConversationRepository::deleteConversation(QString conversationId)
{
    co_return co_await requests_.deleteConversation(conversationId,
                                                    QStringLiteral("deleteConversation notice: "));
}

QCoro::Task<> DioAiConversationRepository::setReaction(QString messageId, bool liked, bool disliked)
{
    // With neither flag set nothing is sent, so this call does not tell the server that a reaction
    // was withdrawn. If both are set, like wins below.
    if (!liked && !disliked)
        co_return;
    const QString path =
        QStringLiteral("messages/") + ApiPath::segment(messageId) + QStringLiteral("/reactions/");
    QJsonObject body;
    body.insert(QStringLiteral("reaction"),
                liked ? QStringLiteral("like") : QStringLiteral("dislike"));
    try {
        co_await client_.post(path, body);
    } catch (...) {
        // A failure goes to the log and no further; the caller cannot tell it from success.
        requests_.note(QStringLiteral("reaction notice: ") +
                       AiRequests::errorText(std::current_exception()));
    }
}

QCoro::Task<std::unique_ptr<AiAnswerStream>>
DioAiConversationRepository::streamAnswer(QString answerId, QString conversationId, QString modelId,
                                          QString message, QList<AiPromptAttachment> attachments,
                                          std::optional<QString> workspaceId)
{
    const QString workspace = co_await requests_.workspace(workspaceId);
    // The request is filled by position and holds several texts in a row, so keep the order in
    // step with its declaration. The stream is given the client and the translations, which should
    // outlive it.
    co_return std::make_unique<AiAnswerStream>(client_, translations_,
                                               AiAnswerStream::Request{answerId, conversationId,
                                                                       modelId, message,
                                                                       attachments, workspace});
}

QCoro::Task<std::unique_ptr<AiAnswerStream>>
DioAiConversationRepository::regenerateAnswer(QString answerId, QString conversationId,
                                              QString modelId)
{
    // Asks again by sending a translated sentence as the message, so its wording follows the
    // current language. No attachments or workspace are passed, and requests_ settles the
    // workspace.
    co_return co_await streamAnswer(
        answerId, conversationId, modelId,
        translations_.translate(QStringLiteral("ai.regenerate_response")));
}

QCoro::Task<QList<AiModel>>
DioAiConversationRepository::getAvailableModels(std::optional<QString> workspaceId,
                                                bool forceRefresh)
{
    // Uses a model map separate from the chat list's and, with the null pointer, no map of running
    // requests.
    co_return co_await requests_.availableModels(workspaceId, forceRefresh,
                                                 maps_.conversationModels, nullptr);
}

} // namespace vesk
