#pragma once

#include "core/app/app_clock.h"
#include "core/providers/provider_container.h"

#include <QString>

#include <functional>
#include <memory>

namespace vesk {

class AppLogger;
class ChatCacheService;
class ChatMessagesRepository;
class ChatRoomsRepository;
class ChatShellLink;
class SecureStorageService;
class TranslationService;

// What the inbox view model uses of the session, the shell and the room view: the window's
// start fills it; tests fill it with the repositories over the stand-in, a shell link and a
// clock of their own.
struct ChatInboxServices
{
    ChatRoomsRepository &rooms;
    ChatMessagesRepository &messages;
    ChatCacheService &cache;
    SecureStorageService &storage;
    const TranslationService &translations;
    ChatShellLink &shell;
    std::shared_ptr<AppLogger> logger{};
    std::shared_ptr<AppClock> clock = AppClock::system();
    // The open room's view: shows a room, or goes back to no room. None: nothing to tell.
    std::function<void(const QString &roomId)> openRoom{};
    std::function<void()> resetRoom{};
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<ChatInboxServices> chatInboxServicesProvider;

} // namespace vesk
