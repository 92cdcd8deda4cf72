#include "ai_chat_state.h"

namespace vesk {

AiChatState AiChatState::copyWith(const Changes &changes) const
{
    AiChatState next = *this;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.clearConversation)
        next.conversation.reset();
    else if (changes.conversation)
        next.conversation = changes.conversation;
    if (changes.models)
        next.models = *changes.models;
    if (changes.selectedModel)
        next.selectedModel = *changes.selectedModel;
    if (changes.promptText)
        next.promptText = *changes.promptText;
    if (changes.stagedAttachments)
        next.stagedAttachments = *changes.stagedAttachments;
    if (changes.clearTaggedProject)
        next.taggedProject.reset();
    else if (changes.taggedProject)
        next.taggedProject = changes.taggedProject;
    if (changes.isGenerating)
        next.isGenerating = *changes.isGenerating;
    if (changes.isLoadingOlder)
        next.isLoadingOlder = *changes.isLoadingOlder;
    if (changes.clearHistoryError)
        next.historyError.reset();
    else if (changes.historyError)
        next.historyError = changes.historyError;
    if (changes.historyRevision)
        next.historyRevision = *changes.historyRevision;
    if (changes.clearErrorMessage)
        next.errorMessage.reset();
    else if (changes.errorMessage)
        next.errorMessage = changes.errorMessage;
    if (changes.clearUnavailable)
        next.unavailableConversationId.reset();
    else if (changes.unavailableConversationId)
        next.unavailableConversationId = changes.unavailableConversationId;
    return next;
}

} // namespace vesk
