/*
 * Makes changed copies of the inbox state and answers questions about its rooms. copyWith starts
 * from the whole current state, so a field without a given change keeps its value and the original
 * stays untouched.
 */
#include "chat_inbox_state.h"

#include "sidebar/chat_sidebar_list.h"

#include "core/records/state_changes.h"

namespace vesk {

ChatInboxState ChatInboxState::copyWith(const Changes &changes) const
{
    ChatInboxState next = *this;
    applyChange(next.isLoading, changes.isLoading);
    applyChange(next.rooms, changes.rooms);
    applyChange(next.folders, changes.folders);
    applyChange(next.selectedRoomId, changes.selectedRoomId, changes.clearSelectedRoom);
    applyChange(next.filter, changes.filter);
    applyChange(next.searchQuery, changes.searchQuery);
    applyChange(next.isSocketConnected, changes.isSocketConnected);
    applyChange(next.workspaceId, changes.workspaceId);
    applyChange(next.error, changes.error, changes.clearError);
    return next;
}

std::optional<ChatRoomModel> ChatInboxState::selectedRoom() const
{
    if (!selectedRoomId)
        return std::nullopt;
    // A placeholder selection such as "pending-project-7" is not the id of a listed room, so it
    // ends in none as well.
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
