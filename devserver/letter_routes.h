#pragma once

#include <memory>

namespace vesk::dev {

class DevServer;
class LetterSocketHub;
struct LetterStore;

// Every letters call under "businesses/<workspace>/letters/", served from the store for the
// demo user. Each call needs a bearer token and an "X-Business-Id" header naming the path's
// workspace; a workspace whose mail plan is not active answers every call with the plan
// message. Changes of the store are announced on the letters sockets.
void addLetterRoutes(DevServer &server, std::shared_ptr<LetterStore> store,
                     LetterSocketHub &sockets);

} // namespace vesk::dev
