#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "ai/data/ai_records.h"
#include "projects/project_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The open AI conversation and what the prompt input holds for the next prompt. Immutable:
// every change is a copy made by copyWith.
struct AiChatState
{
    // The open conversation is being fetched and nothing cached is shown.
    bool isLoading = false;
    std::optional<AiConversation> conversation{};
    QList<AiModel> models{};
    // The model of the next prompt.
    AiModel selectedModel = defaultAiModel();
    QString promptText{};
    QList<AiPromptAttachment> stagedAttachments{};
    std::optional<ProjectModel> taggedProject{};
    // An answer is streaming.
    bool isGenerating = false;
    bool isLoadingOlder = false;
    // The translated text of the last older-page failure.
    std::optional<QString> historyError{};
    // Raised each time older messages are merged in, so the page keeps its reading position.
    int historyRevision = 0;
    // The text of the last load or answer failure (also the offline notice).
    std::optional<QString> errorMessage{};
    // The conversation the last load could not bring, with nothing cached to show instead:
    // one the server does not know (any more), or one it could not be asked for.
    std::optional<QString> unavailableConversationId{};

    struct Changes
    {
        std::optional<bool> isLoading{};
        std::optional<AiConversation> conversation{};
        std::optional<QList<AiModel>> models{};
        std::optional<AiModel> selectedModel{};
        std::optional<QString> promptText{};
        std::optional<QList<AiPromptAttachment>> stagedAttachments{};
        std::optional<ProjectModel> taggedProject{};
        std::optional<bool> isGenerating{};
        std::optional<bool> isLoadingOlder{};
        std::optional<QString> historyError{};
        std::optional<int> historyRevision{};
        std::optional<QString> errorMessage{};
        std::optional<QString> unavailableConversationId{};
        // Win over a value given for the same field.
        bool clearConversation = false;
        bool clearTaggedProject = false;
        bool clearHistoryError = false;
        bool clearErrorMessage = false;
        bool clearUnavailable = false;
    };

    AiChatState copyWith(const Changes &changes) const;
};

} // namespace vesk
