#pragma once

#include "chat/data/chat_message_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vesk {

// The four forms a message takes in the list.
namespace ChatBubbleKind {
Q_NAMESPACE
QML_NAMED_ELEMENT(ChatBubbleKind)
enum Value
{
    SystemLine,
    TaskCard,
    AiCard,
    Regular
};
Q_ENUM_NS(Value)
} // namespace ChatBubbleKind

namespace ChatBubbleLayout {

// A system message is a system line; otherwise "task_title" makes a task card (even beside an
// "ai_conversation_id"), "ai_conversation_id" an AI card, and everything else a bubble.
ChatBubbleKind::Value kindOf(const ChatMessageModel &message);

// What a regular bubble's width depends on, measured by the view: the body laid out at the
// wrapping width, the time on one line, the sender's and the quote's names.
struct WidthInput
{
    double maxWidth = 0;
    double bodyWidth = 0;
    double timeWidth = 0;
    bool own = false;
    double senderNameWidth = 0;
    bool hasQuote = false;
    // The quoted attachment: none, a picture or another file.
    enum class QuoteAttachment
    {
        none,
        image,
        file
    } quoteAttachment = QuoteAttachment::none;
    // 0 without a name line.
    double quoteNameWidth = 0;
    int imageAttachments = 0;
    int otherAttachments = 0;
};
inline constexpr double kBubbleChrome = 22;
inline constexpr double kMinBubbleWidth = 72;
// The width at which a bubble's text wraps.
double wrapWidth(double maxWidth);
// As wide as the widest line plus the frame, between 72 and the bubble area; the whole area
// once the text wraps or the attachments need it.
double bubbleWidth(const WidthInput &input);

// The time under a message ("HH:mm"); empty when the timestamp is missing, except where the
// form always shows it.
QString timeText(const ChatMessageModel &message, bool alwaysShown);

// The delivery mark of an own message: the icon (empty for the spinner of a message being
// sent) and the colour role of the kit it takes when the bubble does not paint it white.
struct StatusIcon
{
    QString asset;
    QString colorRole;
};
StatusIcon statusIcon(ChatMessageStatusModel status);

} // namespace ChatBubbleLayout

} // namespace vesk
