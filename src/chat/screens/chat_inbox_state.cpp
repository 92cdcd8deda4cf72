#include "chat_inbox_state.h"

#include "sidebar/chat_sidebar_list.h"

namespace vesk {

ChatInboxState ChatInboxState::copyWith(const Changes &changes) const
{
    ChatInboxState next = *this;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.rooms)
        next.rooms = *changes.rooms;
    if (changes.folders)
        next.folders = *changes.folders;
    if (changes.selectedRoomId)
        next.selectedRoomId = changes.selectedRoomId;
    if (changes.filter)
        next.filter = *changes.filter;
    if (changes.searchQuery)
        next.searchQuery = *changes.searchQuery;
    if (changes.isSocketConnected)
        next.isSocketConnected = *changes.isSocketConnected;
    if (changes.workspaceId)
        next.workspaceId = changes.workspaceId;
    if (changes.error)
        next.error = changes.error;
    if (changes.clearSelectedRoom)
        next.selectedRoomId.reset();
    if (changes.clearError)
        next.error.reset();
    return next;
}

std::optional<ChatRoomModel> ChatInboxState::selectedRoom() const
{
    if (!selectedRoomId)
        return std::nullopt;
    for (const ChatRoomModel &room : rooms)
        if (room.id == *selectedRoomId)
            return room;
    return std::nullopt;
}

QList<ChatRoomModel> ChatInboxState::sortedRooms() const
{
    return sortedChatRooms(rooms);
}

} // namespace vesk
