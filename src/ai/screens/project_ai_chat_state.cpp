/*
 * Makes the next state from the current one and a set of optional changes, and filters
 * conversation rows by a text query. An absent change keeps the old value, so a caller names just
 * the fields it wants to replace.
 */
#include "project_ai_chat_state.h"

namespace vesk {

ProjectAiChatState ProjectAiChatState::copyWith(const Changes &changes) const
{
    ProjectAiChatState next = *this;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    // An empty optional already means "keep", so removing the id needs a flag of its own. With
    // clearWorkspaceId set and workspaceId "w1", the copy has no id.
    if (changes.clearWorkspaceId)
        next.workspaceId.reset();
    else if (changes.workspaceId)
        next.workspaceId = changes.workspaceId;
    next.tab = AiTabModel::conversations;
    if (changes.selectedModel)
        next.selectedModel = *changes.selectedModel;
    if (changes.models)
        next.models = *changes.models;
    if (changes.conversations)
        next.conversations = *changes.conversations;
    if (changes.filteredConversations)
        next.filteredConversations = *changes.filteredConversations;
    if (changes.isSearching)
        next.isSearching = *changes.isSearching;
    if (changes.isLocalSearch)
        next.isLocalSearch = *changes.isLocalSearch;
    if (changes.clearSearchError)
        next.searchError.reset();
    else if (changes.searchError)
        next.searchError = changes.searchError;
    if (changes.searchLimitReached)
        next.searchLimitReached = *changes.searchLimitReached;
    if (changes.searchQuery)
        next.searchQuery = *changes.searchQuery;
    if (changes.promptText)
        next.promptText = *changes.promptText;
    if (changes.stagedAttachments)
        next.stagedAttachments = *changes.stagedAttachments;
    if (changes.errorMessage)
        next.errorMessage = changes.errorMessage;
    return next;
}

QList<AiConversationSearchHit> filterConversations(const QList<AiConversationSearchHit> &rows,
                                                   const QString &query)
{
    // Just the query is trimmed, not the rows: " Plan " becomes "plan" and finds the title "Weekly
    // planning", while a query of spaces ends up empty.
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return rows;
    QList<AiConversationSearchHit> hits;
    for (const AiConversationSearchHit &row : rows) {
        if (row.title.toLower().contains(needle) || row.snippet.toLower().contains(needle))
            hits.append(row);
    }
    return hits;
}

} // namespace vesk
