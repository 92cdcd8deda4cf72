#pragma once

namespace vesk::dev {

class DevServer;

// Sign-in routes under "auth/" and the authorised notifications socket.
void addAuthRoutes(DevServer &server);

} // namespace vesk::dev
