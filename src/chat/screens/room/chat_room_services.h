#pragma once

#include "chat/data/chat_room_socket_service.h"
#include "core/app/app_clock.h"
#include "core/providers/provider_container.h"

#include <QString>

#include <functional>
#include <memory>

namespace vesk {

class AppLogger;
class ChatCacheService;
class ChatInboxViewModel;
class ChatMessagesRepository;
class ChatSentFiles;
class ChatShellLink;
class LocalCacheService;
class TranslationService;

// What the room view model uses of the session, the shell, the inbox and the media module:
// the window's start fills it; tests fill it with the repository over the stand-in, a shell
// link and a clock of their own.
struct ChatRoomServices
{
    ChatMessagesRepository &messages;
    ChatCacheService &cache;
    // The drafts map is one resource of the local cache per user and workspace.
    LocalCacheService &localCache;
    const TranslationService &translations;
    ChatShellLink &shell;
    ChatInboxViewModel &inbox;
    ChatRoomSocketFactory socketFactory;
    std::shared_ptr<AppLogger> logger{};
    std::shared_ptr<AppClock> clock = AppClock::system();
    std::shared_ptr<ChatSentFiles> sentFiles{};
    // A random version-4 UUID as text; tests may fix it.
    std::function<QString()> newUuid{};
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<ChatRoomServices> chatRoomServicesProvider;

} // namespace vesk
