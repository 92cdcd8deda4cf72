#pragma once

#include "chat_rooms_repository.h"

#include <exception>
#include <memory>

namespace vesk {

class ApiClient;
class AppLogger;
class ChatCacheService;
class ConnectivityService;
class SecureStorageService;
class TranslationService;

// ChatRoomsRepository over the shared client; it keeps no state of its own between calls.
class DioChatRoomsRepository : public ChatRoomsRepository
{
public:
    DioChatRoomsRepository(ApiClient &client, SecureStorageService &storage,
                           ChatCacheService &cache, ConnectivityService &connectivity,
                           const TranslationService &translations,
                           std::shared_ptr<AppLogger> logger);

    QCoro::Task<QList<ChatRoomModel>> getRooms(std::optional<QString> businessId = {}) override;
    QCoro::Task<ChatRoomModel> createRoom(CreateChatRoomRequest request) override;
    QCoro::Task<bool> deleteRoom(QString roomId, bool forAll) override;
    QCoro::Task<QList<ChatFolderModel>> getFolders() override;

private:
    // The cached list (read off the GUI thread), else what the failure means for the caller.
    QCoro::Task<QList<ChatRoomModel>> roomsAfterFailure(QString workspaceId,
                                                        std::exception_ptr failure);
    QCoro::Task<QList<ChatFolderModel>> foldersAfterFailure(QString workspaceId,
                                                            std::exception_ptr failure);
    void note(const QString &line) const;

    ApiClient &client_;
    SecureStorageService &storage_;
    ChatCacheService &cache_;
    ConnectivityService &connectivity_;
    const TranslationService &translations_;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace vesk
