#pragma once

#include <memory>

namespace vesk::dev {

class DevServer;
class LetterSocketHub;
struct LetterStore;
struct WorkspaceStore;

// Every letters call under "businesses/<workspace>/letters/", served from the store for the
// demo user. Each call needs a bearer token and an "X-Business-Id" header naming the path's
// workspace; a workspace whose mail plan is not active answers every call with the plan
// message. A workspace the user has joined or made since the start has an empty mail whose
// people are its active members. Changes of the store are announced on the letters sockets.
void addLetterRoutes(DevServer &server, std::shared_ptr<LetterStore> store,
                     std::shared_ptr<const WorkspaceStore> workspaces, LetterSocketHub &sockets);

} // namespace vesk::dev
