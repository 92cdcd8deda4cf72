#pragma once

namespace vesk::dev {

class DevServer;

// The pictures the demo data points at, served under "/media/" as the backend serves uploads:
// "/media/avatars/demo.png" (a 48 x 48 PNG) and "/media/logos/demo.svg".
void addMediaFiles(DevServer &server);

} // namespace vesk::dev
