#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "ai/data/ai_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The tabs of the AI start page; only the conversation history is left.
enum class AiTabModel
{
    conversations
};

// The conversation history of the current workspace and the selected project (or the global
// space), its search, and the start page's models and prompt. Immutable: every change is a
// copy made by copyWith.
struct ProjectAiChatState
{
    // The list is being fetched with nothing to show.
    bool isLoading = true;
    // The workspace the shown list belongs to.
    std::optional<QString> workspaceId{};
    AiTabModel tab = AiTabModel::conversations;
    AiModel selectedModel = defaultAiModel();
    QList<AiModel> models{};
    QList<AiConversationSearchHit> conversations{};
    // What the list shows: the local filter's result or the server's search hits.
    QList<AiConversationSearchHit> filteredConversations{};
    // A server search waits for its turn or runs.
    bool isSearching = false;
    // The shown hits come from the local filter only.
    bool isLocalSearch = true;
    // The translated text of a failed server search.
    std::optional<QString> searchError{};
    // The last server search gave 50 hits or more.
    bool searchLimitReached = false;
    // The query as typed.
    QString searchQuery{};
    QString promptText{};
    QList<AiPromptAttachment> stagedAttachments{};
    // The text of a failed load while nothing is listed.
    std::optional<QString> errorMessage{};

    struct Changes
    {
        std::optional<bool> isLoading{};
        std::optional<QString> workspaceId{};
        std::optional<AiModel> selectedModel{};
        std::optional<QList<AiModel>> models{};
        std::optional<QList<AiConversationSearchHit>> conversations{};
        std::optional<QList<AiConversationSearchHit>> filteredConversations{};
        std::optional<bool> isSearching{};
        std::optional<bool> isLocalSearch{};
        std::optional<QString> searchError{};
        std::optional<bool> searchLimitReached{};
        std::optional<QString> searchQuery{};
        std::optional<QString> promptText{};
        std::optional<QList<AiPromptAttachment>> stagedAttachments{};
        std::optional<QString> errorMessage{};
        // Win over a value given for the same field.
        bool clearWorkspaceId = false;
        bool clearSearchError = false;
    };

    ProjectAiChatState copyWith(const Changes &changes) const;
};

// The rows whose title or snippet holds the query, lower-cased and trimmed; an empty query keeps
// every row.
QList<AiConversationSearchHit> filterConversations(const QList<AiConversationSearchHit> &rows,
                                                   const QString &query);

} // namespace vesk
