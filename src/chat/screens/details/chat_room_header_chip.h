#pragma once

#include "chat/data/chat_room_model.h"
#include "chat/data/chat_user_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vesk {

struct ChatRoomState;
class TranslationService;

// What the window header's pill shows of the selected room: its picture, title, a convo's
// topic, and who types or the peer's presence; and how it answers a tap.
struct ChatRoomHeaderChip
{
    enum class Tap
    {
        none,
        roomDetails,
        avatarPreview
    };

    QString roomId;
    // The title and topic come isolated (isolatedText): they are the room's, shown in the
    // header's own words.
    QString title;
    QString avatarUrl;
    bool isSelf = false;
    bool isProject = false;
    bool oneToOne = false;
    bool peerChat = false;
    std::optional<ChatUserModel> peer;
    bool online = false;
    // The convo's topic (its title) as a badge; empty for other rooms.
    QString topic;
    QString typingText;
    QString presenceText;
    bool tappable = false;
    Tap tap = Tap::none;
    QString tooltipKey;

    // `state` is the open room's (its members and typing users count only when it is this room).
    static ChatRoomHeaderChip of(const ChatRoomModel &room, const ChatRoomState &state,
                                 const QString &currentUserId,
                                 const TranslationService &translations,
                                 const QDateTime &now = QDateTime::currentDateTime());
};

} // namespace vesk
