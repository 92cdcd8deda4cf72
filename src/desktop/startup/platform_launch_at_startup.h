#pragma once

#include "profile/launch_at_startup_service.h"

#include <memory>

namespace vesk {

// The start-at-login entry of the platform the program runs on, starting the running
// executable: the Startup folder's batch file on Windows, an XDG autostart entry elsewhere.
std::shared_ptr<LaunchAtStartupService> platformLaunchAtStartup();

} // namespace vesk
