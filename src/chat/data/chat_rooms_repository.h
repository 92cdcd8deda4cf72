#pragma once

#include "chat_folder_model.h"
#include "chat_room_model.h"
#include "create_chat_room_request.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The workspace's room list, room creation and deletion, and the room folders. Failures
// reach callers as ApiException with the text a user is shown; a call made without a
// workspace throws ChatWorkspaceRequired.
class ChatRoomsRepository
{
public:
    virtual ~ChatRoomsRepository() = default;

    // Without a workspace: the empty list, without a request. On failure: the cached list
    // when it has a room; else the empty list when the backend cannot be reached (marking the
    // app offline) or answered with no response, 404 or 5xx; else the failure.
    virtual QCoro::Task<QList<ChatRoomModel>> getRooms(std::optional<QString> businessId = {}) = 0;
    virtual QCoro::Task<ChatRoomModel> createRoom(CreateChatRoomRequest request) = 0;
    // forAll: delete the room for everyone; false: leave it.
    virtual QCoro::Task<bool> deleteRoom(QString roomId, bool forAll) = 0;
    // Never fails: the cached folders, else the empty list.
    virtual QCoro::Task<QList<ChatFolderModel>> getFolders() = 0;
};

} // namespace vesk
