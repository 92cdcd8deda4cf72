/*
 * Converts chat messages, conversations, models and search hits between JSON and records, and
 * settles what comes back from a cache or a server. Readers try a list of keys in order, so many
 * fields can arrive in snake_case or camelCase, while the writers use snake_case. A conversation
 * reads its messages and a message its attachments, so a malformed element stops the whole read
 * with an exception. A fetched conversation can then be joined with older cached messages, and its
 * messages given a definite model and streaming state.
 */
#include "ai_records.h"

#include "ai_markdown.h"

#include "core/records/color_hex.h"
#include "core/records/json_fields.h"
#include "ui_kit/theme/color_parsing.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <initializer_list>

namespace vesk {

namespace F = JsonFields;

namespace {

// The first present key's value as text (any JSON kind in its text form).
std::optional<QString> anyText(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (auto value = F::anyAsText(json, QLatin1String(key)))
            return value;
    }
    return std::nullopt;
}

// The first present key's value, which must be a string.
std::optional<QString> string(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (auto value = F::text(json, QLatin1String(key)))
            return value;
    }
    return std::nullopt;
}

std::optional<bool> flag(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (auto value = F::boolean(json, QLatin1String(key)))
            return value;
    }
    return std::nullopt;
}

std::optional<QColor> colour(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        // The first key that is present and not null decides: whatever parseColorValue makes of
        // its value, the later keys are not tried.
        if (!value.isUndefined() && !value.isNull())
            return parseColorValue(value.toVariant());
    }
    return std::nullopt;
}

// A time under the first present key; absent, not a string or unreadable reads as now.
Timestamp time(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            continue;
        if (value.isString()) {
            if (auto parsed = Timestamp::parse(value.toString()))
                return *parsed;
        }
        // A present but unreadable value ends the search, so with "created_at" holding "x" the
        // result is now, even when "createdAt" holds a good time.
        break;
    }
    // A record without a time gets a new one at each read, until it is written back with the one
    // it was given.
    return Timestamp::fromDateTime(QDateTime::currentDateTimeUtc());
}

std::optional<QJsonObject> objectOf(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    // A null, a string or an array under the key counts as absent, so callers can fall through to
    // their other keys.
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

// The sender object of a cached message: "sender", else "user", else "created_by".
std::optional<QJsonObject> senderObject(const QJsonObject &json)
{
    for (const char *key : {"sender", "user", "created_by"}) {
        // A "sender" that is not an object, such as a bare id, is skipped and "user" is tried
        // next.
        if (auto object = objectOf(json, key))
            return object;
    }
    return std::nullopt;
}

void put(QJsonObject &json, const char *key, const std::optional<QString> &value)
{
    // An unset value leaves its key out altogether, which the readers above take as absent; orNull
    // serves the record that keeps the key.
    if (value)
        json.insert(QLatin1String(key), *value);
}

void put(QJsonObject &json, const char *key, const std::optional<bool> &value)
{
    if (value)
        json.insert(QLatin1String(key), *value);
}

void put(QJsonObject &json, const char *key, const std::optional<QColor> &value)
{
    // Colours are stored as the text colorToHex gives; when it gives none, the key is left out.
    if (const auto hex = colorToHex(value))
        json.insert(QLatin1String(key), *hex);
}

QJsonValue orNull(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Texts go through fromLatin1, so the arguments must stay within Latin-1. A null version leaves
// the field unset, and displayName then shows the name alone.
AiModel builtIn(const char *id, const char *name, const char *version, const char *provider,
                const char *tag = nullptr, bool disabled = false, bool pinned = false)
{
    AiModel model;
    model.id = QString::fromLatin1(id);
    model.name = QString::fromLatin1(name);
    if (version)
        model.version = QString::fromLatin1(version);
    model.provider = QString::fromLatin1(provider);
    if (tag)
        model.tag = QString::fromLatin1(tag);
    model.isDisabled = disabled;
    model.isPinned = pinned;
    return model;
}

// Matching is case-sensitive, so callers lower the text first and pass lower-case parts.
bool containsAny(const QString &text, std::initializer_list<QString> parts)
{
    for (const QString &part : parts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

} // namespace

QString aiMessageRoleName(AiMessageRoleModel role)
{
    switch (role) {
    case AiMessageRoleModel::assistant:
        return QStringLiteral("assistant");
    case AiMessageRoleModel::system:
        return QStringLiteral("system");
    // The user role shares the final return with a value outside the enum, so a name comes back in
    // each case.
    case AiMessageRoleModel::user:
        break;
    }
    return QStringLiteral("user");
}

AiMessageRoleModel parseAiMessageRole(const QJsonValue &value)
{
    QString text;
    // A value that is not a string, such as a number, is wrapped in a one-key object because
    // anyAsText reads by key. Absent and null leave the text empty, which ends as user.
    if (value.isString())
        text = value.toString();
    else if (!value.isUndefined() && !value.isNull())
        text = F::anyAsText(QJsonObject{{QStringLiteral("v"), value}}, QStringLiteral("v"))
                   .value_or(QString());
    text = text.toLower();
    // A substring is enough, so "AI_Assistant" is an assistant. A text naming both roles is an
    // assistant because that test runs first, and an unknown role falls to user.
    if (text.contains(QLatin1String("assistant")))
        return AiMessageRoleModel::assistant;
    if (text.contains(QLatin1String("system")))
        return AiMessageRoleModel::system;
    return AiMessageRoleModel::user;
}

// ---- AiMessage

AiMessage AiMessage::fromJson(const QJsonObject &json)
{
    AiMessage m;
    // In the key lists below, the spelling that toJson writes comes first, so a saved message
    // reads back from its own key even when a camelCase twin is there.
    m.id = string(json, {"id"}).value_or(QString()).trimmed();
    m.role = parseAiMessageRole(json.value(QStringLiteral("role")));
    // Content keeps its outer white space, unlike the id, since leading spaces carry meaning in
    // Markdown.
    m.content = string(json, {"content"}).value_or(QString());
    m.modelId = string(json, {"model_id", "modelId"});
    m.modelName = string(json, {"model_name", "modelName"});
    m.createdAt = time(json, {"created_at", "createdAt"});
    m.formattedTime = string(json, {"formatted_time", "formattedTime"}).value_or(QString());
    m.isStreaming = flag(json, {"is_streaming", "isStreaming"}).value_or(false);
    m.isError = flag(json, {"is_error", "isError"}).value_or(false);
    m.errorMessage = string(json, {"error_message", "errorMessage"});
    m.thought = string(json, {"thought"});
    if (const auto attachments = F::array(json, QStringLiteral("attachments"))) {
        for (const QJsonValue &item : *attachments) {
            // One element that is not an object throws and loses the whole message, and the whole
            // conversation too when AiConversation::fromJson is the caller, as it does not catch
            // the exception.
            if (!item.isObject())
                throw JsonTypeError(QStringLiteral("attachments"));
            m.attachments.append(AiPromptAttachment::fromJson(item.toObject()));
        }
    }
    // No default here: unset is kept apart from false, and toJson preserves the difference by
    // leaving the key out.
    m.isLiked = flag(json, {"is_liked", "isLiked"});
    m.isDisliked = flag(json, {"is_disliked", "isDisliked"});
    // The flat sender keys win, and the nested object fills only the fields they leave unset, each
    // on its own. With {"sender_id": 7, "user": {"id": 9, "name": "Guest"}} the id is "7" and the
    // name "Guest".
    const std::optional<QJsonObject> sender = senderObject(json);
    m.senderId = anyText(json, {"sender_id", "senderId", "user_id"});
    if (!m.senderId && sender)
        m.senderId = anyText(*sender, {"id"});
    m.senderName = anyText(json, {"sender_name", "senderName"});
    if (!m.senderName && sender)
        m.senderName = anyText(*sender, {"display_name", "full_name", "name"});
    m.senderAvatar = anyText(json, {"sender_avatar", "senderAvatar"});
    if (!m.senderAvatar && sender)
        m.senderAvatar = anyText(*sender, {"avatar", "avatar_url"});
    m.serverUserMessageId = string(json, {"server_user_message_id"});
    m.tokenUsage = F::integer(json, QStringLiteral("token_usage"));
    return m;
}

QJsonObject AiMessage::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("role"), aiMessageRoleName(role)},
                     {QStringLiteral("content"), content}};
    put(json, "model_id", modelId);
    put(json, "model_name", modelName);
    json.insert(QStringLiteral("created_at"), createdAt.toIsoString());
    json.insert(QStringLiteral("formatted_time"), formattedTime);
    json.insert(QStringLiteral("is_streaming"), isStreaming);
    json.insert(QStringLiteral("is_error"), isError);
    put(json, "error_message", errorMessage);
    put(json, "thought", thought);
    // An empty list writes no key, and reading an absent key gives the empty list back.
    if (!attachments.isEmpty()) {
        QJsonArray array;
        for (const AiPromptAttachment &attachment : attachments)
            array.append(attachment.toJson());
        json.insert(QStringLiteral("attachments"), array);
    }
    put(json, "is_liked", isLiked);
    put(json, "is_disliked", isDisliked);
    put(json, "sender_id", senderId);
    put(json, "sender_name", senderName);
    put(json, "sender_avatar", senderAvatar);
    put(json, "server_user_message_id", serverUserMessageId);
    if (tokenUsage)
        json.insert(QStringLiteral("token_usage"), *tokenUsage);
    return json;
}

// Applies the set changes to a copy and leaves this record as it is. An unset change means keep,
// so the optional fields can be replaced here but not cleared.
AiMessage AiMessage::copyWith(const Changes &changes) const
{
    AiMessage copy = *this;
    if (changes.id)
        copy.id = *changes.id;
    if (changes.modelId)
        copy.modelId = changes.modelId;
    if (changes.modelName)
        copy.modelName = changes.modelName;
    // The test is for presence, not truth: a change to false is applied, which
    // normalizeLoadedMessage relies on.
    if (changes.isStreaming)
        copy.isStreaming = *changes.isStreaming;
    if (changes.isLiked)
        copy.isLiked = changes.isLiked;
    if (changes.isDisliked)
        copy.isDisliked = changes.isDisliked;
    return copy;
}

// ---- AiConversation

AiConversation AiConversation::fromJson(const QJsonObject &json)
{
    AiConversation c;
    c.id = string(json, {"id"}).value_or(QString()).trimmed();
    c.projectId = string(json, {"project_id", "projectId"}).value_or(QString()).trimmed();
    c.projectName = string(json, {"project_name", "projectName"});
    c.projectColor = colour(json, {"project_color", "projectColor"});
    c.projectIcon = string(json, {"project_icon", "projectIcon"});
    c.title = string(json, {"title"}).value_or(QString()).trimmed();
    // An absent selection falls back to the id that defaultAiModel uses, so the two must change
    // together. A blank one stays blank, and normalizeLoadedMessage then passes over it.
    c.selectedModelId = string(json, {"selected_model_id", "selectedModelId"})
                            .value_or(QStringLiteral("gpt-4o"))
                            .trimmed();
    c.systemPrompt = string(json, {"system_prompt", "systemPrompt"});
    c.isPinned = flag(json, {"is_pinned", "isPinned"}).value_or(false);
    c.createdAt = time(json, {"created_at", "createdAt"});
    c.updatedAt = time(json, {"updated_at", "updatedAt"});
    c.formattedDate =
        string(json, {"formatted_date", "formattedDate"}).value_or(QString()).trimmed();
    if (const auto messages = F::array(json, QStringLiteral("messages"))) {
        for (const QJsonValue &item : *messages) {
            if (!item.isObject())
                throw JsonTypeError(QStringLiteral("messages"));
            c.messages.append(AiMessage::fromJson(item.toObject()));
        }
    }
    // Left unset when absent, with no default of false: mergeUnsyncedMessages joins only a cache
    // where this is set, so the two mean different things.
    c.hasMoreBefore = flag(json, {"has_more_before"});
    c.oldestMessageId = string(json, {"oldest_message_id"});
    c.newestMessageId = string(json, {"newest_message_id"});
    c.historyWorkspaceId = string(json, {"history_workspace_id"});
    // For the id and the avatar the nested creator comes before the flat keys. The name differs:
    // "created_by_name" is first, then the creator, and "createdByName" last.
    const std::optional<QJsonObject> creator = objectOf(json, "created_by");
    std::optional<QString> creatorId = creator ? anyText(*creator, {"id"}) : std::nullopt;
    if (!creatorId)
        creatorId = anyText(json, {"created_by_id", "createdById"});
    if (creatorId)
        c.createdById = creatorId->trimmed();
    c.createdByName = anyText(json, {"created_by_name"});
    if (!c.createdByName && creator)
        c.createdByName = anyText(*creator, {"display_name", "full_name"});
    if (!c.createdByName)
        c.createdByName = anyText(json, {"createdByName"});
    c.createdByAvatar = creator ? anyText(*creator, {"avatar"}) : std::nullopt;
    if (!c.createdByAvatar)
        c.createdByAvatar = anyText(json, {"created_by_avatar", "createdByAvatar"});
    // An empty avatar becomes unset, so users of the field need only test for presence, and toJson
    // writes no key for it.
    if (c.createdByAvatar && c.createdByAvatar->isEmpty())
        c.createdByAvatar.reset();
    return c;
}

QJsonObject AiConversation::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("project_id"), projectId}};
    put(json, "project_name", projectName);
    put(json, "project_color", projectColor);
    put(json, "project_icon", projectIcon);
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("selected_model_id"), selectedModelId);
    put(json, "system_prompt", systemPrompt);
    json.insert(QStringLiteral("is_pinned"), isPinned);
    json.insert(QStringLiteral("created_at"), createdAt.toIsoString());
    json.insert(QStringLiteral("updated_at"), updatedAt.toIsoString());
    json.insert(QStringLiteral("formatted_date"), formattedDate);
    QJsonArray array;
    for (const AiMessage &message : messages)
        array.append(message.toJson());
    json.insert(QStringLiteral("messages"), array);
    json.insert(QStringLiteral("history_schema_version"), 1);
    // An unset value stays out of the JSON, so it does not come back as false.
    put(json, "has_more_before", hasMoreBefore);
    put(json, "oldest_message_id", oldestMessageId);
    put(json, "newest_message_id", newestMessageId);
    put(json, "history_workspace_id", historyWorkspaceId);
    put(json, "created_by_id", createdById);
    put(json, "created_by_name", createdByName);
    put(json, "created_by_avatar", createdByAvatar);
    return json;
}

AiConversation AiConversation::copyWith(const Changes &changes) const
{
    AiConversation copy = *this;
    if (changes.id)
        copy.id = *changes.id;
    if (changes.projectId)
        copy.projectId = *changes.projectId;
    if (changes.projectName)
        copy.projectName = *changes.projectName;
    if (changes.projectColor)
        copy.projectColor = *changes.projectColor;
    if (changes.projectIcon)
        copy.projectIcon = *changes.projectIcon;
    if (changes.title)
        copy.title = *changes.title;
    if (changes.updatedAt)
        copy.updatedAt = *changes.updatedAt;
    if (changes.messages)
        copy.messages = *changes.messages;
    if (changes.hasMoreBefore)
        copy.hasMoreBefore = *changes.hasMoreBefore;
    if (changes.oldestMessageId)
        copy.oldestMessageId = *changes.oldestMessageId;
    return copy;
}

// ---- AiModel

AiModel AiModel::fromJson(const QJsonObject &json)
{
    AiModel m;
    // Ids and names may arrive as numbers and are read in their text form. An absent name stays
    // empty here, unlike in fromServerJson.
    m.id = anyText(json, {"id"}).value_or(QString());
    m.name = anyText(json, {"name"}).value_or(QString());
    m.version = anyText(json, {"version"});
    m.provider = anyText(json, {"provider"}).value_or(QStringLiteral("ai"));
    m.tag = anyText(json, {"tag"});
    m.isDisabled = flag(json, {"is_disabled"}).value_or(false);
    m.isPinned = flag(json, {"is_pinned"}).value_or(false);
    m.isPremium = flag(json, {"is_premium"}).value_or(false);
    m.customDisplayName = anyText(json, {"custom_display_name"});
    return m;
}

AiModel AiModel::fromServerJson(const QJsonObject &json)
{
    AiModel m;
    m.id = anyText(json, {"id"}).value_or(QString());
    // The name falls back to the label, then to the id: {"id": "o1-mini"} gives "o1-mini" as the
    // name and, through aiProviderDisplayName, "GPT" as the provider.
    m.name = anyText(json, {"name"}).value_or(anyText(json, {"label"}).value_or(m.id));
    m.provider =
        aiProviderDisplayName(anyText(json, {"provider"}).value_or(QStringLiteral("ai")), m.id);
    // With the custom name set, displayName returns the server's name without looking at a
    // version.
    m.customDisplayName = m.name;
    return m;
}

QJsonObject AiModel::toJson() const
{
    // Unset texts are written as null, so the object holds the same nine keys for each model.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("version"), orNull(version)},
            {QStringLiteral("provider"), provider},
            {QStringLiteral("tag"), orNull(tag)},
            {QStringLiteral("is_disabled"), isDisabled},
            {QStringLiteral("is_pinned"), isPinned},
            {QStringLiteral("is_premium"), isPremium},
            {QStringLiteral("custom_display_name"), orNull(customDisplayName)}};
}

QString AiModel::displayName() const
{
    // An empty custom name or version counts as unset. Name "GPT-4o" with version "mini" gives
    // "GPT-4o mini", and without a version "GPT-4o".
    if (customDisplayName && !customDisplayName->isEmpty())
        return *customDisplayName;
    if (version && !version->isEmpty())
        return name + QLatin1Char(' ') + *version;
    return name;
}

// Returns a changed copy, so an entry of the const built-in list can be pinned without touching
// the list.
AiModel AiModel::copyWith(bool pinned) const
{
    AiModel copy = *this;
    copy.isPinned = pinned;
    return copy;
}

// ---- AiConversationSearchHit

AiConversationSearchHit AiConversationSearchHit::fromJson(const QJsonObject &json)
{
    AiConversationSearchHit hit;
    hit.id = string(json, {"id"}).value_or(QString()).trimmed();
    hit.projectId = anyText(json, {"project_id", "projectId"}).value_or(QString()).trimmed();
    hit.projectName = anyText(json, {"project_name", "projectName"});
    hit.projectIcon = anyText(json, {"project_icon", "projectIcon"});
    hit.projectColor = colour(json, {"project_color", "projectColor"});
    hit.title = string(json, {"title"}).value_or(QString()).trimmed();
    // Marks are stripped while reading, so the record holds a shortened plain text, and toJson
    // saves that form rather than the one received.
    hit.snippet = stripMarkdownForPreview(string(json, {"snippet"}).value_or(QString()));
    hit.formattedDate =
        anyText(json, {"formatted_date", "formattedDate"}).value_or(QString()).trimmed();
    hit.createdAt = time(json, {"created_at", "createdAt"});
    return hit;
}

QJsonObject AiConversationSearchHit::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("project_id"), projectId}};
    put(json, "project_name", projectName);
    put(json, "project_icon", projectIcon);
    put(json, "project_color", projectColor);
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("snippet"), snippet);
    json.insert(QStringLiteral("formatted_date"), formattedDate);
    json.insert(QStringLiteral("created_at"), createdAt.toIsoString());
    return json;
}

AiConversationSearchHit
AiConversationSearchHit::copyWith(const std::optional<QString> &newSnippet) const
{
    // The new snippet is stored as given, without the stripping fromJson does, so callers must
    // pass text that is ready to show.
    AiConversationSearchHit copy = *this;
    if (newSnippet)
        copy.snippet = *newSnippet;
    return copy;
}

// ---- Models

const QList<AiModel> &builtInAiModels()
{
    // Built once, on the first call, and returned by reference for the life of the process. The
    // order matters: given this list and an unknown id, pickModelById falls back to the first
    // entry, here Sonnet 5.
    static const QList<AiModel> models{
        builtIn("claude-sonnet-5", "Sonnet", "5", "Claude"),
        builtIn("claude-opus-5", "Opus", "5", "Claude"),
        builtIn("claude-fable-5", "Fable", "5", "Claude", "Beta", true),
        builtIn("gemini-3-7-flash", "Gemini", "3.7 Flash", "Gemini", nullptr, false, true),
        builtIn("gemini-1-5-pro", "Gemini", "1.5 Pro", "Gemini"),
        builtIn("gemini-1-5-flash", "Gemini", "1.5 Flash", "Gemini"),
        builtIn("gpt-5-6-luna", "GPT-5.6", "Luna", "GPT"),
        builtIn("gpt-5-6-terra", "GPT-5.6", "Terra", "GPT"),
        builtIn("gpt-4o", "GPT-4o", nullptr, "GPT"),
        builtIn("gpt-4o-mini", "GPT-4o", "mini", "GPT"),
        builtIn("deepseek-r1", "DeepSeek", "R1", "DeepSeek"),
        builtIn("deepseek-v3", "DeepSeek", "V3", "DeepSeek"),
    };
    return models;
}

AiModel defaultAiModel()
{
    // Returned by value and independent of the lists, so pickModelById has a model to give even
    // when its list is empty.
    return builtIn("gpt-4o", "GPT-4o", nullptr, "GPT");
}

QString aiProviderDisplayName(const QString &provider, const QString &modelId)
{
    // The provider decides first, by its English or Persian name, and the model id is asked only
    // when the provider matches nothing. Provider "ai" with id "gemini-1-5-pro" gives "Gemini",
    // and "Google" gives "Gemini" whatever the id.
    const QString p = provider.trimmed().toLower();
    const QString m = modelId.trimmed().toLower();
    if (containsAny(
            p, {QStringLiteral("claude"), QStringLiteral("anthropic"), QStringLiteral("کلود")}))
        return QStringLiteral("Claude");
    if (containsAny(p,
                    {QStringLiteral("gemini"), QStringLiteral("google"), QStringLiteral("جیمینای"),
                     QStringLiteral("جمینای"), QStringLiteral("گوگل")}))
        return QStringLiteral("Gemini");
    // The Persian name is listed with a zero-width non-joiner and with a plain space, because
    // contains compares exact characters.
    if (containsAny(p, {QStringLiteral("deepseek"), QStringLiteral("دیپ\u200cسیک"),
                        QStringLiteral("دیپ سیک")}))
        return QStringLiteral("DeepSeek");
    if (containsAny(p, {QStringLiteral("gpt"), QStringLiteral("openai"),
                        QStringLiteral("اوپن ای آی"), QStringLiteral("chatgpt")}))
        return QStringLiteral("GPT");
    if (m.contains(QLatin1String("claude")))
        return QStringLiteral("Claude");
    if (m.contains(QLatin1String("gemini")))
        return QStringLiteral("Gemini");
    if (m.contains(QLatin1String("deepseek")))
        return QStringLiteral("DeepSeek");
    // The two short prefixes count only at the start of the id; elsewhere, as in "turbo1", the
    // same characters would match by chance.
    if (m.contains(QLatin1String("gpt")) || m.startsWith(QLatin1String("o1")) ||
        m.startsWith(QLatin1String("o3")))
        return QStringLiteral("GPT");
    // An unknown provider is returned as it was given, neither trimmed nor lowered, so its own
    // spelling is shown. Only an empty one becomes GPT.
    return provider.isEmpty() ? QStringLiteral("GPT") : provider;
}

QString formatMessageTime(const Timestamp &time)
{
    QDateTime value = time.toDateTime();
    // A UTC time is moved to the local zone first: 12:05 UTC shows as 15:35 at an offset of
    // +03:30. Other times are formatted without this step.
    if (time.isUtc())
        value = value.toLocalTime();
    return value.toString(QStringLiteral("HH:mm"));
}

QString stripMarkdownForPreview(const QString &text)
{
    if (text.isEmpty())
        return {};
    const MarkdownPatterns &p = MarkdownPatterns::shared();
    const QString first = QStringLiteral("\\1");
    const QString second = QStringLiteral("\\2");
    // A snippet is one line of a history row: of an answer of megabytes it shows the beginning
    // alone, and a row given all of it laid the megabytes out on the GUI thread.
    constexpr qsizetype kPreviewSourceChars = 2000;
    // The cut comes before the matching, so the cost of the expressions does not grow with the
    // answer. A pair of marks split by the cut is no longer a pair and is left to the stray-mark
    // passes below.
    QString out = text.left(kPreviewSourceChars);
    // Fences go before inline code, whose expression could otherwise match among the fence's
    // backticks. The added spaces keep the captured part from joining the words around it.
    out.replace(p.fence, QStringLiteral(" \\1 "));
    out.replace(p.inlineCode, first);
    // Images go before links: an image is a link with "!" in front, and the link expression run
    // first could leave the "!" behind.
    out.replace(p.image, first);
    out.replace(p.link, first);
    out.replace(p.referenceLink, first);
    out.replace(p.autolink, first);
    // Heading and quote marks are matched at a line start, so this has to run before the line
    // breaks turn into spaces.
    for (const QRegularExpression *removed :
         {&p.htmlTag, &p.headingMarks, &p.quoteMarks, &p.ruleLine, &p.tableSeparator, &p.bulletMark,
          &p.listNumber, &p.taskBox})
        out.remove(*removed);
    out.replace(p.asteriskEmphasis, second);
    // The replacement goes on after the text it has just put in, so marks inside an emphasis that
    // the first pass unwrapped are still there for this one.
    out.replace(p.asteriskEmphasis, second);
    out.replace(p.strikeHighlight, second);
    out.replace(p.underscoreEmphasis, second);
    // Single marks go only after the paired expressions have run; removed earlier, they would
    // leave no pairs to find.
    for (const QRegularExpression *removed :
         {&p.strayAsterisks, &p.strayStrike, &p.backtick, &p.strayUnderscores})
        out.remove(*removed);
    out.replace(p.lineBreaks, QStringLiteral(" "));
    // Removed marks and joined lines leave runs of spaces, so this follows all the other
    // replacements.
    out.replace(p.spaceRuns, QStringLiteral(" "));
    return out.trimmed();
}

AiConversation mergeUnsyncedMessages(const std::optional<AiConversation> &cached,
                                     const AiConversation &fetched)
{
    // Joining needs the same conversation, the same workspace and a cache that knows its own
    // start. The test on hasMoreBefore is for presence, so a cached false passes and is carried
    // over.
    if (!cached || cached->id != fetched.id ||
        cached->historyWorkspaceId != fetched.historyWorkspaceId || !cached->hasMoreBefore ||
        !cached->oldestMessageId || cached->messages.isEmpty() || fetched.messages.isEmpty())
        return fetched;
    QSet<QString> fetchedIds;
    for (const AiMessage &message : fetched.messages)
        fetchedIds.insert(message.id);
    // Index of the first cached message that the fetch also holds, where the two lists meet. With
    // -1 there is no overlap and messages could be missing between them; with 0 the cache has
    // nothing older. Both return the fetch alone.
    qsizetype firstShared = -1;
    for (qsizetype i = 0; i < cached->messages.size(); ++i) {
        if (fetchedIds.contains(cached->messages.at(i).id)) {
            firstShared = i;
            break;
        }
    }
    if (firstShared <= 0)
        return fetched;
    // Cached m1 m2 m3 m4 and fetched m3 m4 m5 meet at index 2, giving m1 m2 m3 m4 m5. From there
    // on the fetched copies are used, and later cached messages that the fetch lacks are dropped.
    QList<AiMessage> merged = cached->messages.first(firstShared);
    merged += fetched.messages;
    // The joined list starts where the cache starts, so both paging fields must come from the
    // cache; the fetched ones describe a later start. The other fields stay as fetched.
    return fetched.copyWith({.messages = merged,
                             .hasMoreBefore = cached->hasMoreBefore,
                             .oldestMessageId = cached->oldestMessageId});
}

AiMessage normalizeLoadedMessage(const AiMessage &message, const AiConversation &conversation,
                                 const QList<AiModel> &models, const AiModel &conversationModel)
{
    // A streaming mark saved midway would make a loaded message look as if it were still arriving,
    // so it is cleared for each role. Model fields are filled in for answers alone.
    if (message.role != AiMessageRoleModel::assistant)
        return message.isStreaming ? message.copyWith({.isStreaming = false}) : message;
    // The message's own model comes first, then the conversation's selection, then
    // conversationModel. Empty strings count as unset.
    QString modelId = conversationModel.id;
    if (message.modelId && !message.modelId->isEmpty())
        modelId = *message.modelId;
    else if (!conversation.selectedModelId.isEmpty())
        modelId = conversation.selectedModelId;
    const AiModel *found = nullptr;
    for (const AiModel &model : models) {
        if (model.id == modelId) {
            found = &model;
            break;
        }
    }
    // A name saved with the message is kept, even when the list now names the model otherwise.
    // Next comes the list's display name, and the raw id stands in for a model the list does not
    // hold.
    QString modelName = modelId;
    if (message.modelName && !message.modelName->isEmpty())
        modelName = *message.modelName;
    else if (found)
        modelName = found->displayName();
    return message.copyWith({.modelId = modelId, .modelName = modelName, .isStreaming = false});
}

AiModel pickModelById(const QList<AiModel> &models, const QString &id)
{
    for (const AiModel &model : models) {
        if (model.id == id)
            return model;
    }
    // An unknown id gets the first model of the list, and an empty list gives the default, so a
    // caller has a model in each case. One that must know whether the id was found has to compare
    // the ids.
    return models.isEmpty() ? defaultAiModel() : models.first();
}

} // namespace vesk
