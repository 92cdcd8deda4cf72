#pragma once

#include "ai/data/ai_records.h"
#include "chat/data/chat_message_model.h"
#include "chat/data/chat_room_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// Which actions a message list hands the message's context menu.
struct MessageMenuActions
{
    bool reply = false;
    bool forward = false;
    bool copyFile = false;
    bool saveAs = false;
    bool showInFolder = false;
    bool remove = false;

    friend bool operator==(const MessageMenuActions &, const MessageMenuActions &) = default;
};

// One entry of the menu. `action` names what a tap does: "reply", "forward", "copyFile",
// "copyText", "explain", "explainIn" (the submenu), "saveAs", "showInFolder" or "delete".
struct MessageMenuEntry
{
    QString action;
    QString labelKey;
    QString icon;
    // An AppDropdownItemLook::Variant: normal, secondary (explain) or error (delete).
    int variant = 0;

    friend bool operator==(const MessageMenuEntry &, const MessageMenuEntry &) = default;
};

// Where the message list is shown: in a chat room, or under a letter or a task.
enum class MessageListMode
{
    chat,
    embedded
};

// What decides which actions a message gets.
struct MessageMenuContext
{
    MessageListMode mode = MessageListMode::chat;
    // The list lets the user write (a composer is there).
    bool canPost = true;
    // The open room in chat mode; none while unknown.
    std::optional<ChatRoomModel> room{};
    QString currentUserId{};
    // Embedded: the host answers replies and deletes.
    bool hostReplies = false;
    bool hostDeletes = false;
    // The message has at least one downloaded file.
    bool hasDownloadedFiles = false;
};

namespace MessageMenuRules {

// Reply where the user may post: the membership's "can_post" when the room has one, else
// anything but an admins-only room; an unknown room or an embedded list allows it.
bool canReply(const MessageMenuContext &context);
MessageMenuActions actionsFor(const ChatMessageModel &message, const MessageMenuContext &context);

// The menu's sections in order, each with its entries; a section without entries is left
// out. Copy text and the explain entries need a body that is not blank (explain: or an
// attachment); the submenu entry needs conversations to offer.
QList<QList<MessageMenuEntry>> sections(const ChatMessageModel &message,
                                        const MessageMenuActions &actions,
                                        qsizetype recentConversations);

// The six newest conversations, newest first.
QList<AiConversationSearchHit> recent(QList<AiConversationSearchHit> all);

} // namespace MessageMenuRules

} // namespace vesk
