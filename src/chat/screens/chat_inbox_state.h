#pragma once

#include "chat/data/chat_folder_model.h"
#include "chat/data/chat_room_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

enum class ChatInboxFilterType
{
    all,
    unread,
    direct,
    groups,
    channels
};

// The inbox of the current workspace as the chat screens show it. Immutable: every change is a
// copy made by copyWith.
struct ChatInboxState
{
    // A load runs and nothing is shown yet.
    bool isLoading = false;
    QList<ChatRoomModel> rooms{};
    QList<ChatFolderModel> folders{};
    // The selected room, or a placeholder "pending-project-<id>" / "pending-direct-<user>" for a
    // row that has no room yet.
    std::optional<QString> selectedRoomId{};
    ChatInboxFilterType filter = ChatInboxFilterType::all;
    QString searchQuery{};
    bool isSocketConnected = false;
    // The workspace the list belongs to.
    std::optional<QString> workspaceId{};
    // The translated message of the last failure.
    std::optional<QString> error{};

    struct Changes
    {
        std::optional<bool> isLoading{};
        std::optional<QList<ChatRoomModel>> rooms{};
        std::optional<QList<ChatFolderModel>> folders{};
        std::optional<QString> selectedRoomId{};
        std::optional<ChatInboxFilterType> filter{};
        std::optional<QString> searchQuery{};
        std::optional<bool> isSocketConnected{};
        std::optional<QString> workspaceId{};
        std::optional<QString> error{};
        // Win over a given selection or error.
        bool clearSelectedRoom = false;
        bool clearError = false;
    };

    ChatInboxState copyWith(const Changes &changes) const;
    // The rooms in inbox order: pinned memberships first, then the newer last message (else
    // creation).
    QList<ChatRoomModel> sortedRooms() const;
    // The room of the selection; none without a selection or when the list lacks it.
    std::optional<ChatRoomModel> selectedRoom() const;

    friend bool operator==(const ChatInboxState &, const ChatInboxState &) = default;
};

} // namespace vesk
