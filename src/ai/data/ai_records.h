#pragma once

#include "ai_prompt_attachment.h"

#include "core/records/timestamp.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The AI module's records. They are plain values: copies are made with copyWith and nothing
// is changed in place. toJson / fromJson are the cache's form (also what the quick prompt's
// processes exchange); the backend's replies are read by the repositories. A cache reader
// never fails on a missing key, but a value of the wrong JSON kind under a text, bool or
// integer key throws JsonTypeError, which the cache turns into "nothing cached".

enum class AiMessageRoleModel
{
    user,
    assistant,
    system
};

QString aiMessageRoleName(AiMessageRoleModel role);
// A role's text, lower-cased: "assistant" anywhere in it, else "system" anywhere, else user.
AiMessageRoleModel parseAiMessageRole(const QJsonValue &value);

struct AiMessage
{
    QString id{};
    AiMessageRoleModel role = AiMessageRoleModel::user;
    // Markdown for answers; never absent.
    QString content{};
    std::optional<QString> modelId{};
    std::optional<QString> modelName{};
    Timestamp createdAt{};
    // "09:05" (formatMessageTime)
    QString formattedTime{};
    bool isStreaming = false;
    bool isError = false;
    std::optional<QString> errorMessage{};
    std::optional<QString> thought{};
    QList<AiPromptAttachment> attachments{};
    std::optional<bool> isLiked{};
    std::optional<bool> isDisliked{};
    std::optional<QString> senderId{};
    std::optional<QString> senderName{};
    std::optional<QString> senderAvatar{};
    // On a finished answer: the server's id of the prompt that produced it.
    std::optional<QString> serverUserMessageId{};
    std::optional<qint64> tokenUsage{};

    static AiMessage fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<QString> id{};
        std::optional<QString> modelId{};
        std::optional<QString> modelName{};
        std::optional<bool> isStreaming{};
        std::optional<bool> isLiked{};
        std::optional<bool> isDisliked{};
    };
    AiMessage copyWith(const Changes &changes) const;

    // Records of one kind are the same record when their ids are.
    friend bool operator==(const AiMessage &a, const AiMessage &b) { return a.id == b.id; }
};

struct AiConversation
{
    QString id{};
    // A project id, or "global" for the workspace-wide space.
    QString projectId{};
    std::optional<QString> projectName{};
    std::optional<QColor> projectColor{};
    std::optional<QString> projectIcon{};
    QString title{};
    QString selectedModelId{QStringLiteral("gpt-4o")};
    std::optional<QString> systemPrompt{};
    bool isPinned = false;
    Timestamp createdAt{};
    Timestamp updatedAt{};
    QString formattedDate{};
    // Oldest first.
    QList<AiMessage> messages{};
    std::optional<QString> createdById{};
    std::optional<QString> createdByName{};
    std::optional<QString> createdByAvatar{};
    // The server holds messages older than the first loaded one.
    std::optional<bool> hasMoreBefore{};
    std::optional<QString> oldestMessageId{};
    std::optional<QString> newestMessageId{};
    // The workspace the messages were fetched for; a cached copy serves only that workspace.
    std::optional<QString> historyWorkspaceId{};

    static AiConversation fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<QString> id{};
        std::optional<QString> projectId{};
        std::optional<std::optional<QString>> projectName{};
        std::optional<std::optional<QColor>> projectColor{};
        std::optional<std::optional<QString>> projectIcon{};
        std::optional<QString> title{};
        std::optional<Timestamp> updatedAt{};
        std::optional<QList<AiMessage>> messages{};
        std::optional<std::optional<bool>> hasMoreBefore{};
        std::optional<std::optional<QString>> oldestMessageId{};
    };
    AiConversation copyWith(const Changes &changes) const;

    friend bool operator==(const AiConversation &a, const AiConversation &b)
    {
        return a.id == b.id;
    }
};

struct AiModel
{
    // Sent to the server ("gpt-4o").
    QString id{};
    // Family name ("GPT-4o").
    QString name{};
    // "mini", "1.5 Pro"
    std::optional<QString> version{};
    // Provider family shown to the user (aiProviderDisplayName).
    QString provider{QStringLiteral("ai")};
    // Short badge ("Beta").
    std::optional<QString> tag{};
    bool isDisabled = false;
    bool isPinned = false;
    bool isPremium = false;
    std::optional<QString> customDisplayName{};

    static AiModel fromJson(const QJsonObject &json);
    // A model object of the backend's models endpoint.
    static AiModel fromServerJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // The custom name when set, else "name version" ("GPT-4o mini"), else the name.
    QString displayName() const;
    AiModel copyWith(bool pinned) const;

    friend bool operator==(const AiModel &a, const AiModel &b)
    {
        return a.id == b.id && a.isPinned == b.isPinned && a.isDisabled == b.isDisabled;
    }
};

// One row of a conversation history list (the plain list and search results alike).
struct AiConversationSearchHit
{
    QString id{};
    QString projectId{};
    std::optional<QString> projectName{};
    std::optional<QString> projectIcon{};
    std::optional<QColor> projectColor{};
    QString title{};
    // One line of plain text.
    QString snippet{};
    QString formattedDate{};
    Timestamp createdAt{};

    static AiConversationSearchHit fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    AiConversationSearchHit copyWith(const std::optional<QString> &snippet) const;

    friend bool operator==(const AiConversationSearchHit &a, const AiConversationSearchHit &b)
    {
        return a.id == b.id;
    }
};

// The twelve models offered when the server gives none and nothing is cached.
const QList<AiModel> &builtInAiModels();
// The model selected when no model list is known ("gpt-4o").
AiModel defaultAiModel();

// The provider family shown for a model: "Claude", "Gemini", "DeepSeek" or "GPT" from the
// provider text (English or Persian), else from the model id, else the provider text itself.
QString aiProviderDisplayName(const QString &provider, const QString &modelId);

// "HH:mm" of a message's time; a UTC time is shown in local time, like every other time.
QString formatMessageTime(const Timestamp &time);

// A markdown text as the plain one-line text of a history snippet.
QString stripMarkdownForPreview(const QString &text);

// Keeps the older history already paged in when a conversation is fetched again (a fetch
// gives the newest page only): the cached messages before the first one the fetched page
// also has go in front of the page, with the cached paging fields. Anything that does not
// line up (other conversation or workspace, no overlap, nothing older) gives the fetch.
AiConversation mergeUnsyncedMessages(const std::optional<AiConversation> &cached,
                                     const AiConversation &fetched);

// A loaded message as it is shown: answers get their model id and display name, and nothing
// loaded is still streaming.
AiMessage normalizeLoadedMessage(const AiMessage &message, const AiConversation &conversation,
                                 const QList<AiModel> &models, const AiModel &conversationModel);

// The model with this id, else the first of the list (which must not be empty).
AiModel pickModelById(const QList<AiModel> &models, const QString &id);

} // namespace vesk
