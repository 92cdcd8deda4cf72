/*
 * Adapts this window's AI chat to the interface the chat calls. Each call fetches its view model
 * through a stored function, so no reference is kept between calls; the two view model functions
 * must be set, while navigate may be empty.
 */
#include "app/window_chat_ai_link.h"

#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/project_ai_chat_view_model.h"

#include <QPointer>

namespace vesk {

WindowChatAiLink::WindowChatAiLink(std::function<AiChatViewModel &()> chat,
                                   std::function<ProjectAiChatViewModel &()> list,
                                   std::function<void(const QString &)> navigate)
    : chat_(std::move(chat)), list_(std::move(list)), navigate_(std::move(navigate))
{}

bool WindowChatAiLink::isGenerating() const
{
    return chat_().state().isGenerating;
}

QCoro::Task<ChatAiOpened> WindowChatAiLink::openConversation(std::optional<QString> conversationId)
{
    QPointer<AiChatViewModel> chat(&chat_());
    // Without an id the call becomes loadConversation("new", true); with id "c1" it is
    // loadConversation("c1", false).
    co_await chat->loadConversation(conversationId.value_or(QStringLiteral("new")),
                                    !conversationId.has_value());
    ChatAiOpened opened;
    // The view model can be destroyed during the wait; that counts as a failed opening with no id.
    if (!chat) {
        opened.failed = true;
        co_return opened;
    }
    const AiChatState &state = chat->state();
    opened.failed = state.errorMessage.has_value();
    if (state.conversation)
        opened.conversationId = state.conversation->id;
    co_return opened;
}

void WindowChatAiLink::stageAttachments(const QList<AiPromptAttachment> &attachments)
{
    AiChatViewModel &chat = chat_();
    // Clearing comes first, so files or a project left from an earlier draft do not join the new
    // attachments.
    chat.clearAttachments();
    chat.clearTaggedProject();
    for (const AiPromptAttachment &attachment : attachments)
        chat.addStagedAttachment(attachment);
}

void WindowChatAiLink::navigate(const QString &location)
{
    if (navigate_)
        navigate_(location);
}

QCoro::Task<> WindowChatAiLink::sendPrompt(QString prompt)
{
    co_await chat_().sendPrompt(prompt);
}

QList<AiConversationSearchHit> WindowChatAiLink::conversations() const
{
    return list_().state().conversations;
}

} // namespace vesk
