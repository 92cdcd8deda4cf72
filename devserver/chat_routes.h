#pragma once

#include <memory>

namespace vesk::dev {

class ChatSocketHub;
class DevServer;
struct ChatStore;

// Every chat REST call under "businesses/<workspace>/zozizoro/", served from the store (which
// the server keeps and tests read); each change is pushed to the room's and the inbox's
// sockets through the hub.
void addChatRoutes(DevServer &server, std::shared_ptr<ChatStore> store, ChatSocketHub &sockets);

} // namespace vesk::dev
