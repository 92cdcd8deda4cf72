/*
 * Builds the chat's objects in two layers: the session's cache and repositories, and three
 * provider overrides from which a window's container makes its socket settings, inbox services and
 * room services. The room's factory reads the other two through the container, while the inbox
 * reaches the room only through callbacks run later. The session getter is called only inside the
 * inbox and room factories and the token callback.
 */
#include "app/chat_wiring.h"

#include "app/shell_chat_link.h"
#include "chat/data/chat_local_files.h"
#include "chat/data/chat_room_socket_service.h"
#include "chat/data/chat_socket_settings.h"
#include "chat/screens/chat_inbox_services.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/room/chat_room_services.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "core/providers/core_providers.h"
#include "core/storage/secure_storage_service.h"
#include "shell/shell_view_model.h"

#include <QUuid>

namespace vesk {

namespace {

// The inbox's services with the link they refer to, made and let go together.
struct WindowChat
{
    WindowChat(ChatSessionServices &session, ShellViewModel &shell,
               const ChatWiring::Window &window, std::shared_ptr<AppLogger> logger)
        : link(shell, window.lifecycle, window.window), services{
                                                            session.rooms,        session.messages,
                                                            session.cache,        session.storage,
                                                            session.translations, link,
                                                            std::move(logger),    window.clock}
    {}

    // Declared before the services that refer to it: members are built in this order and destroyed
    // in reverse, so the link exists first and goes last.
    ShellChatLink link;
    ChatInboxServices services;
};

} // namespace

// In the initialisers plain `cache` is the LocalCacheService parameter, so the repositories take
// `this->cache`, the member. That needs `cache` declared ahead of `rooms` and `messages` in the
// header.
ChatSessionServices::ChatSessionServices(ApiClient &client, SecureStorageService &storage,
                                         LocalCacheService &cache,
                                         ConnectivityService &connectivity,
                                         const TranslationService &translations,
                                         std::shared_ptr<ChatLocalFiles> localFiles,
                                         std::shared_ptr<AppLogger> logger)
    : storage(storage), localCache(cache), translations(translations), cache(cache, logger),
      rooms(client, storage, this->cache, connectivity, translations, logger),
      messages(client, storage, this->cache, std::move(localFiles), translations, logger)
{}

std::vector<ProviderOverride> ChatWiring::overrides(std::function<ChatSessionServices &()> session,
                                                    Window window)
{
    std::vector<ProviderOverride> list;
    list.push_back(overrideWith<ChatSocketSettings>(
        chatSocketSettingsProvider, [session, window](ProviderContainer &c) {
            auto settings = std::make_shared<ChatSocketSettings>();
            settings->backendAddress = window.backendAddress;
            // Asks the session's storage at each call, so a token replaced after the settings were
            // made is picked up.
            settings->accessToken = [session]() { return session().storage.getAccessToken(); };
            settings->clock = window.clock;
            settings->logger = c.readShared(appLoggerProvider);
            return settings;
        }));
    list.push_back(overrideWith<ChatInboxServices>(
        chatInboxServicesProvider, [session, window](ProviderContainer &c) {
            auto chat = std::make_shared<WindowChat>(session(), c.read(shellViewModelProvider),
                                                     window, c.readShared(appLoggerProvider));
            // The room's view model is looked up when the callback runs, not here, because the
            // room's services are themselves built from these inbox services. Both callbacks hold
            // the container by reference and must not outlive it.
            chat->services.openRoom = [&c](const QString &roomId) {
                c.read(chatRoomViewModelProvider).openRoom(roomId);
            };
            chat->services.resetRoom = [&c] { c.read(chatRoomViewModelProvider).reset(); };
            // Points at the `services` member but shares ownership of the whole WindowChat, so the
            // link lives as long as the services are held.
            return std::shared_ptr<ChatInboxServices>(chat, &chat->services);
        }));
    list.push_back(overrideWith<ChatRoomServices>(
        chatRoomServicesProvider, [session, window](ProviderContainer &c) {
            ChatSessionServices &chat = session();
            ChatInboxServices &inbox = c.read(chatInboxServicesProvider);
            std::shared_ptr<ChatSocketSettings> settings = c.readShared(chatSocketSettingsProvider);
            // Filled by position, so the order must follow the struct's fields. The socket factory
            // keeps its own share of the settings.
            return std::make_shared<ChatRoomServices>(ChatRoomServices{
                chat.messages, chat.cache, chat.localCache, chat.translations, inbox.shell,
                c.read(chatInboxViewModelProvider),
                [settings](const QString &roomId) {
                    return std::make_unique<ChatRoomSocketService>(roomId, *settings);
                },
                c.readShared(appLoggerProvider), window.clock, nullptr,
                [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); }});
        }));
    return list;
}

} // namespace vesk
