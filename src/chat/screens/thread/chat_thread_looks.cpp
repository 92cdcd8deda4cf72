/*
 * Turns loosely typed values from the thread's views into the typed inputs of the C++ chat rules,
 * and the results back into numbers, flags and maps. The layout methods copy a map of measurements
 * field by field into an input struct and leave the arithmetic to ChatBubbleLayout or
 * ChatMessageListRules. The methods that take a message or an attachment parse it into its model
 * first and answer with an empty map when parsing throws. No method stores anything, so calls may
 * come in any order.
 */
#include "chat_thread_looks.h"

#include "chat/data/chat_attachment_model.h"
#include "chat/data/chat_message_model.h"
#include "chat/screens/chat_room_texts.h"
#include "chat_bubble_layout.h"
#include "chat_message_list_rules.h"
#include "core/locale/text_direction.h"

#include <QJsonObject>

namespace vesk {

double ChatThreadLooks::bubbleWidth(const QVariantMap &measures) const
{
    using Q = ChatBubbleLayout::WidthInput::QuoteAttachment;
    ChatBubbleLayout::WidthInput in;
    // A key the view leaves out or spells differently raises no error: it reads as 0 or false, so
    // names here and in the view must change together.
    in.maxWidth = measures.value(QStringLiteral("maxWidth")).toDouble();
    in.bodyWidth = measures.value(QStringLiteral("bodyWidth")).toDouble();
    in.timeWidth = measures.value(QStringLiteral("timeWidth")).toDouble();
    in.own = measures.value(QStringLiteral("own")).toBool();
    in.senderNameWidth = measures.value(QStringLiteral("senderNameWidth")).toDouble();
    in.hasQuote = measures.value(QStringLiteral("hasQuote")).toBool();
    const QString quoted = measures.value(QStringLiteral("quoteAttachment")).toString();
    // Any text other than these two exact, case-sensitive words, a missing key included, counts as
    // no quoted attachment.
    in.quoteAttachment = quoted == QLatin1String("image")  ? Q::image
                         : quoted == QLatin1String("file") ? Q::file
                                                           : Q::none;
    in.quoteNameWidth = measures.value(QStringLiteral("quoteNameWidth")).toDouble();
    in.imageAttachments = measures.value(QStringLiteral("imageCount")).toInt();
    in.otherAttachments = measures.value(QStringLiteral("otherCount")).toInt();
    return ChatBubbleLayout::bubbleWidth(in);
}

double ChatThreadLooks::wrapWidth(double maxWidth) const
{
    return ChatBubbleLayout::wrapWidth(maxWidth);
}

QVariantMap ChatThreadLooks::statusIcon(int status) const
{
    const ChatBubbleLayout::StatusIcon icon =
        ChatBubbleLayout::statusIcon(ChatMessageStatusModel(status));
    return {{QStringLiteral("asset"), icon.asset}, {QStringLiteral("colorRole"), icon.colorRole}};
}

QVariantMap ChatThreadLooks::attachmentTraits(const QVariantMap &attachment) const
{
    ChatAttachmentModel model;
    // The exception stops here, so malformed data costs the view its traits but does not unwind
    // into the QML call.
    try {
        model = ChatAttachmentModel::fromJson(QJsonObject::fromVariantMap(attachment));
    } catch (const std::exception &) {
        return {};
    }
    // A voice recording counts as audio whatever its kind says, so the flags are not mutually
    // exclusive by construction.
    return {
        {QStringLiteral("isImage"), model.isImage()},
        {QStringLiteral("isVideo"), model.kind == ChatAttachmentKindModel::video},
        {QStringLiteral("isAudio"), model.kind == ChatAttachmentKindModel::audio || model.isVoice},
        {QStringLiteral("fileName"), model.fileName}};
}

bool ChatThreadLooks::isRightToLeft(const QString &text) const
{
    return detectTextDirection(text) == Qt::RightToLeft;
}

QVariantMap ChatThreadLooks::replyPreview(const QVariantMap &message) const
{
    ChatMessageModel model;
    try {
        model = ChatMessageModel::fromJson(QJsonObject::fromVariantMap(message));
    } catch (const std::exception &) {
        return {};
    }
    // Without a sender record the name is an empty string, not the translated "common.user" text,
    // which serves only as an argument to displayName.
    QVariantMap out{
        {QStringLiteral("senderName"),
         model.sender ? chatShownName(model.sender->displayName(qtTrId("common.user")))
                      : QString()},
        {QStringLiteral("previewText"),
         chatMessagePreviewText(model, {qtTrId("chat.voice_message"), qtTrId("chat.video"),
                                        qtTrId("chat.photo"), qtTrId("chat.attachment_file")})}};
    // Stops at the first image: for a file, image A and image B the thumbnail is A, whereas
    // without the break B would overwrite it. With no image the key stays absent.
    for (const ChatAttachmentModel &attachment : model.attachments) {
        if (attachment.isImage()) {
            out.insert(QStringLiteral("thumbnail"), attachment.toJson().toVariantMap());
            break;
        }
    }
    return out;
}

double ChatThreadLooks::stickyAvatarBottom(const QVariantMap &measures) const
{
    const auto measured = [&measures](const char *key) -> std::optional<double> {
        const QVariant value = measures.value(QString::fromLatin1(key));
        if (!value.isValid() || value.isNull())
            return std::nullopt;
        return value.toDouble();
    };
    ChatMessageListRules::StickyAvatarInput in;
    in.firstTop = measured("firstTop");
    in.firstBottom = measured("firstBottom");
    in.anchorTop = measured("anchorTop");
    in.anchorBottom = measured("anchorBottom");
    in.anchorIsFirst = measures.value(QStringLiteral("anchorIsFirst")).toBool();
    in.anchorGroupedWithNext = measures.value(QStringLiteral("anchorGroupedWithNext")).toBool();
    in.listHeight = measures.value(QStringLiteral("listHeight")).toDouble();
    in.bottomInset = measures.value(QStringLiteral("bottomInset")).toDouble();
    return ChatMessageListRules::stickyAvatarBottom(in);
}

} // namespace vesk
