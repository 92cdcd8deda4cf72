#pragma once

#include "chat/data/chat_cache_service.h"
#include "chat/data/dio_chat_messages_repository.h"
#include "chat/data/dio_chat_rooms_repository.h"
#include "core/app/app_clock.h"
#include "core/providers/provider_container.h"

#include <functional>
#include <memory>
#include <vector>

class QWindow;

namespace vesk {

class AppLifecycle;
class ApiClient;
class AppLogger;
class ChatLocalFiles;
class ConnectivityService;
class LocalCacheService;
class SecureStorageService;
class TranslationService;

// The chat's services of the session, shared by every window of the process like the HTTP
// client they go through: the chat's cache (one set of in-memory copies for every window) and
// the rooms and messages repositories.
struct ChatSessionServices
{
    ChatSessionServices(ApiClient &client, SecureStorageService &storage, LocalCacheService &cache,
                        ConnectivityService &connectivity, const TranslationService &translations,
                        std::shared_ptr<ChatLocalFiles> localFiles,
                        std::shared_ptr<AppLogger> logger);

    SecureStorageService &storage;
    // The drafts of the room view live here.
    LocalCacheService &localCache;
    const TranslationService &translations;
    ChatCacheService cache;
    DioChatRoomsRepository rooms;
    DioChatMessagesRepository messages;
};

// What one window gives the chat: its sockets' settings (the backend address and the session's
// current token, read at every connect), the inbox's services over the session's chat
// services and a ShellChatLink over the window's shell state, lifecycle and window, and the
// open room's services over the same link and inbox (the inbox opens and resets that room).
// The session services are asked for only when the chat is first used.
class ChatWiring
{
public:
    struct Window
    {
        QWindow *window = nullptr;
        AppLifecycle *lifecycle = nullptr;
        std::function<QString()> backendAddress{};
        std::shared_ptr<AppClock> clock = AppClock::system();
    };

    static std::vector<ProviderOverride> overrides(std::function<ChatSessionServices &()> session,
                                                   Window window);
};

} // namespace vesk
