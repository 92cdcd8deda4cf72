/*
 * Moves a first prompt from one view model to another: it checks that both are set, builds a draft
 * from the history's state, opens a conversation with it, sends the text and then empties the
 * source. Both view models are held through QPointer, so one that was destroyed elsewhere reads as
 * null and the hand-over is refused.
 */
#include "ai/screens/pages/ai_start_page_actions.h"

#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/pages/ai_page_rules.h"
#include "ai/screens/project_ai_chat_view_model.h"

namespace vesk {

void AiStartPageActions::setChat(AiChatViewModel *chat)
{
    if (chat_ == chat)
        return;
    chat_ = chat;
    emit chatChanged();
}

void AiStartPageActions::setHistory(ProjectAiChatViewModel *history)
{
    if (history_ == history)
        return;
    history_ = history;
    emit historyChanged();
}

bool AiStartPageActions::submitPrompt(const QString &projectId, const QString &projectName,
                                      const QString &projectColor, const QString &projectIcon)
{
    if (!chat_ || !history_)
        return false;
    // Text and draft get their own copies from this state before clearPrompt empties it at the
    // end, so the order matters.
    const ProjectAiChatState &list = history_->state();
    const QString text = list.promptText.trimmed();
    if (text.isEmpty() && list.stagedAttachments.isEmpty())
        return false;
    AiNewConversation draft;
    const bool project = AiPageRules::isProjectScope(projectId);
    draft.scope = project ? projectId : QStringLiteral("global");
    if (project) {
        draft.projectName = projectName;
        // A colour that does not parse, such as the default empty string, leaves the draft's own
        // default in place.
        if (QColor color = QColor::fromString(projectColor); color.isValid())
            draft.projectColor = color;
        if (!projectIcon.isEmpty())
            draft.projectIcon = projectIcon;
    }
    draft.models = list.models;
    draft.selectedModel = list.selectedModel;
    draft.stagedAttachments = list.stagedAttachments;
    chat_->startNewConversation(draft);
    // The answer is the open conversation's from here on; nothing waits for it.
    chat_->sendPrompt(text);
    history_->clearPrompt();
    return true;
}

} // namespace vesk
