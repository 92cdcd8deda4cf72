#include "chat_room_composer.h"

#include "chat/screens/page/chat_page_controller.h"
#include "chat/screens/room/chat_room_view_model.h"

#include <QPointer>

namespace vesk {

ChatRoomComposer::ChatRoomComposer(ChatRoomViewModel &room, ChatPageController &page,
                                   QObject *parent)
    : QObject(parent), room_(room), page_(page), wasUploading_(room.isUploading())
{
    connect(&room_, &ChatRoomViewModel::stateChanged, this, [this] {
        if (room_.isUploading() == wasUploading_)
            return;
        wasUploading_ = room_.isUploading();
        Q_EMIT changed();
    });
}

QString ChatRoomComposer::text() const
{
    return page_.composerText;
}

QList<AiPromptAttachment> ChatRoomComposer::attachments() const
{
    return page_.stagedAttachments;
}

QVariantList ChatRoomComposer::attachmentValues() const
{
    QVariantList values;
    for (const AiPromptAttachment &attachment : page_.stagedAttachments)
        values.append(QVariant::fromValue(attachment));
    return values;
}

bool ChatRoomComposer::isSending() const
{
    return room_.isUploading();
}

void ChatRoomComposer::setText(const QString &text)
{
    if (text == page_.composerText)
        return;
    page_.composerText = text;
    const QString roomId = room_.roomId();
    if (!roomId.isEmpty()) {
        room_.saveDraft(roomId, text);
        if (!text.isEmpty())
            room_.notifyTyping();
    }
    Q_EMIT changed();
}

void ChatRoomComposer::addAttachment(const QVariant &attachment)
{
    if (!attachment.canConvert<AiPromptAttachment>())
        return;
    page_.stagedAttachments.append(attachment.value<AiPromptAttachment>());
    Q_EMIT changed();
}

void ChatRoomComposer::removeAttachment(const QVariant &attachment)
{
    if (!attachment.canConvert<AiPromptAttachment>())
        return;
    const QString id = attachment.value<AiPromptAttachment>().id;
    for (qsizetype i = 0; i < page_.stagedAttachments.size(); ++i) {
        if (page_.stagedAttachments.at(i).id == id) {
            page_.stagedAttachments.removeAt(i);
            Q_EMIT changed();
            return;
        }
    }
}

QCoro::Task<> ChatRoomComposer::sendNow()
{
    QPointer<ChatRoomComposer> self(this);
    auto sending = page_.sendComposerContent();
    // The page took the text and the files at once: the composer shows them gone.
    Q_EMIT changed();
    co_await std::move(sending);
    if (self)
        Q_EMIT changed();
}

void ChatRoomComposer::send()
{
    QCoro::connect(sendNow(), this, [] {});
}

void ChatRoomComposer::showRoom()
{
    page_.composerText = room_.draftFor(room_.roomId());
    page_.stagedAttachments.clear();
    Q_EMIT changed();
}

} // namespace vesk
