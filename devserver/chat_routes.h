#pragma once

#include <memory>

namespace vesk::dev {

class DevServer;
struct ChatStore;

// Every chat REST call under "businesses/<workspace>/zozizoro/", served from the store (which
// the server keeps and tests read).
void addChatRoutes(DevServer &server, std::shared_ptr<ChatStore> store);

} // namespace vesk::dev
