#pragma once

#include "chat/screens/actions/chat_ai_link.h"

#include <functional>

namespace vesk {

class AiChatViewModel;
class ProjectAiChatViewModel;

// The chat's way into this window's AI chat: the conversation view model, the history held by
// the conversation list, and the router. The view models are asked for only when used.
class WindowChatAiLink : public ChatAiLink
{
public:
    WindowChatAiLink(std::function<AiChatViewModel &()> chat,
                     std::function<ProjectAiChatViewModel &()> list,
                     std::function<void(const QString &)> navigate);

    bool isGenerating() const override;
    QCoro::Task<ChatAiOpened> openConversation(std::optional<QString> conversationId) override;
    void stageAttachments(const QList<AiPromptAttachment> &attachments) override;
    void navigate(const QString &location) override;
    QCoro::Task<> sendPrompt(QString prompt) override;
    QList<AiConversationSearchHit> conversations() const override;

private:
    std::function<AiChatViewModel &()> chat_;
    std::function<ProjectAiChatViewModel &()> list_;
    std::function<void(const QString &)> navigate_;
};

} // namespace vesk
