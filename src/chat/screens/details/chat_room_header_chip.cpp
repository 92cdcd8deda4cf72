/*
 * Builds the header pill's data for one room in a single pass, keeping nothing between calls. The
 * kind of room is settled first, then the peer, because presence, picture and tap follow from
 * them. Title and topic are isolated at the very end, after the plain title has served as a
 * possible peer name.
 */
#include "chat_room_header_chip.h"

#include "chat/screens/chat_room_texts.h"
#include "chat/screens/room/chat_room_state.h"
#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"

namespace vesk {

ChatRoomHeaderChip ChatRoomHeaderChip::of(const ChatRoomModel &room, const ChatRoomState &state,
                                          const QString &currentUserId,
                                          const TranslationService &translations,
                                          const QDateTime &now)
{
    ChatRoomHeaderChip chip;
    chip.roomId = room.id;
    chip.isSelf = room.type == ChatRoomTypeModel::self;
    chip.isProject = !room.projectId.value_or(QString()).isEmpty();
    chip.oneToOne = room.type == ChatRoomTypeModel::direct || room.type == ChatRoomTypeModel::convo;
    chip.peerChat = chip.oneToOne && !chip.isProject;
    chip.title = chatRoomDisplayTitle(room, translations);
    const bool ownState = state.roomId == room.id;

    if (room.peer) {
        chip.peer = room.peer;
    } else if (chip.peerChat) {
        if (ownState)
            for (const ChatMemberModel &member : state.members)
                if (member.user.id != currentUserId) {
                    chip.peer = member.user;
                    break;
                }
        // Without a known peer, one is made from the room's own fields, so that the pill has an
        // id, a name and a picture even before the members are loaded. Nothing is set for its
        // presence.
        if (!chip.peer) {
            ChatUserModel made;
            made.id = room.dmPeerId.value_or(QString());
            made.name = room.title.isEmpty() ? chip.title : room.title;
            made.displayNameText = made.name;
            made.avatar = room.img;
            chip.peer = made;
        }
    }
    chip.online = chip.peer && chip.peer->online;
    std::optional<QDateTime> lastSeen = chip.peer ? chip.peer->lastSeenAt : std::nullopt;
    if (!lastSeen && room.peer)
        lastSeen = room.peer->lastSeenAt;
    if (lastSeen)
        chip.presenceText =
            formatLastSeen(lastSeen->toLocalTime(), translations.language(), translations, now);

    const QString peerAvatar = chip.peer ? chip.peer->avatar.trimmed() : QString();
    // A picture address of only spaces counts as none, and then the room's image is tried. The
    // function passed in returns its source unchanged.
    if (!peerAvatar.isEmpty())
        chip.avatarUrl = peerAvatar;
    else if (!room.img.trimmed().isEmpty())
        chip.avatarUrl = chatRoomAvatarUrl(room, [](const QString &source) { return source; });

    if (room.type == ChatRoomTypeModel::convo)
        chip.topic = room.title;
    if (ownState)
        chip.typingText = chatTypingText(state, chip.oneToOne, translations).value_or(QString());

    // The project test comes first, so a project's room takes no tap whatever its type is.
    if (chip.isProject) {
        chip.tappable = false;
        chip.tap = Tap::none;
    } else if (chip.peerChat) {
        // The picture may be the peer's or the room's; with neither there is nothing to preview,
        // so the tap is off and no tooltip is set.
        chip.tappable = !chip.avatarUrl.isEmpty();
        chip.tap = chip.tappable ? Tap::avatarPreview : Tap::none;
        if (chip.tappable)
            chip.tooltipKey = QStringLiteral("user_profile.preview_avatar_tooltip");
    } else {
        chip.tappable = true;
        chip.tap = Tap::roomDetails;
        chip.tooltipKey = QStringLiteral("chat.room_info");
    }
    // Shown inside the header's own words: the peer above keeps the plain name.
    chip.title = isolatedText(chip.title);
    chip.topic = isolatedText(chip.topic);
    return chip;
}

} // namespace vesk
