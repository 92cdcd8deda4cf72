#pragma once

#include "chat_reaction_model.h"

#include <QList>
#include <QString>

namespace vesk {

// The payloads of the room socket's events that are not whole records. Each is read from its
// frame by ChatRoomSocketService.

// "message.deleted"
struct ChatDeletedMessageEvent
{
    QString messageId{};
    bool forAll = false;

    friend bool operator==(const ChatDeletedMessageEvent &,
                           const ChatDeletedMessageEvent &) = default;
};

// "reaction.updated": the message's whole reaction list.
struct ChatReactionUpdateEvent
{
    QString messageId{};
    QList<ChatReactionModel> reactions{};

    friend bool operator==(const ChatReactionUpdateEvent &,
                           const ChatReactionUpdateEvent &) = default;
};

// "typing"
struct ChatTypingEvent
{
    QString userId{};
    QString displayName{};

    friend bool operator==(const ChatTypingEvent &, const ChatTypingEvent &) = default;
};

// "read.receipt"
struct ChatReadReceiptEvent
{
    QString userId{};
    qint64 lastReadSeq = 0;
    QString roomId{};

    friend bool operator==(const ChatReadReceiptEvent &, const ChatReadReceiptEvent &) = default;
};

} // namespace vesk
