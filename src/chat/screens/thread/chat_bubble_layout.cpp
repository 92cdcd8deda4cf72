/*
 * Works out, from a message and the text sizes the view measured, which form the message takes,
 * how wide its bubble is, and what time and delivery mark stand under it. The functions keep no
 * state. The view has to lay the body out at wrapWidth first, because bubbleWidth compares the
 * measured body with that same width.
 */
#include "chat_bubble_layout.h"

#include <algorithm>
#include <cmath>

namespace vesk::ChatBubbleLayout {

ChatBubbleKind::Value kindOf(const ChatMessageModel &message)
{
    if (message.messageType == ChatMessageTypeModel::system)
        return ChatBubbleKind::SystemLine;
    // Only the presence of the key counts: a "task_title" holding null still makes a task card.
    const bool task = message.metadata.contains(QStringLiteral("task_title"));
    const bool ai = message.metadata.contains(QStringLiteral("ai_conversation_id"));
    if (!task && !ai)
        return ChatBubbleKind::Regular;
    if (!task)
        return ChatBubbleKind::AiCard;
    return ChatBubbleKind::TaskCard;
}

double wrapWidth(double maxWidth)
{
    return std::max(maxWidth - kBubbleChrome, 0.0);
}

double bubbleWidth(const WidthInput &in)
{
    const double t = wrapWidth(in.maxWidth);
    // Each attachment asks for 260 (a picture) or 240 (anything else); the largest counts.
    const double attachments = in.imageAttachments > 0   ? 260.0
                               : in.otherAttachments > 0 ? 240.0
                                                         : 0.0;
    double quote = 0;
    if (in.hasQuote) {
        const double c = in.quoteAttachment == WidthInput::QuoteAttachment::image  ? 40
                         : in.quoteAttachment == WidthInput::QuoteAttachment::file ? 26
                                                                                   : 0;
        // With a picture (c = 40) this gives 138; a name 100 wide raises it to 158. The cap is
        // 240, or the wrapping width if that is smaller.
        quote = 80 + c + 18;
        if (in.quoteNameWidth > 0)
            quote = std::max(quote, c + 18 + in.quoteNameWidth);
        quote = std::min(quote, std::min(t, 240.0));
    }
    // With maxWidth 300 the text wraps at 278, so a body 274 wide or more takes the whole 300,
    // while one of 100 goes on to 122 below.
    if (in.bodyWidth >= t - 4 || attachments >= t)
        return in.maxWidth;
    const double need = std::max(
        {in.bodyWidth, in.timeWidth + (in.own ? 18 : 4), in.senderNameWidth, quote, attachments});
    // The upper bound is raised to the minimum because std::clamp is undefined when its bounds
    // cross, as they would with a maxWidth of 50.
    return std::clamp(std::ceil(need + kBubbleChrome), kMinBubbleWidth,
                      std::max(in.maxWidth, kMinBubbleWidth));
}

QString timeText(const ChatMessageModel &message, bool alwaysShown)
{
    if (!alwaysShown && message.metadata.value(QStringLiteral("timestamp_missing")).toBool(false))
        return {};
    if (!message.createdAt.isValid())
        return {};
    return message.createdAt.toString(QStringLiteral("HH:mm"));
}

StatusIcon statusIcon(ChatMessageStatusModel status)
{
    switch (status) {
    case ChatMessageStatusModel::sending:
        return {QString(), QStringLiteral("text40")};
    case ChatMessageStatusModel::sent:
        return {QStringLiteral("assets/icons/common/checkmark_outline.svg"),
                QStringLiteral("text40")};
    case ChatMessageStatusModel::delivered:
        return {QStringLiteral("assets/icons/common/seen_checkmark_outline.svg"),
                QStringLiteral("info")};
    case ChatMessageStatusModel::failed:
        return {QStringLiteral("assets/icons/common/close_remove_outline.svg"),
                QStringLiteral("error")};
    }
    return {};
}

} // namespace vesk::ChatBubbleLayout
