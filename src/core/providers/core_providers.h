#pragma once

#include "core/logging/app_logger.h"
#include "core/records/user_profile.h"
#include "provider_container.h"

#include <optional>

namespace vesk {

// The window's logger; each full-app start binds it to the logger it created (reading it
// unbound is a wiring fault).
extern const Provider<AppLogger> appLoggerProvider;
// The signed-in flag found at start; always overridden by the start (its own value is false).
extern const Provider<bool> initialAuthStatusProvider;
// The user preloaded from the cached user at start, or none; always overridden by the start.
extern const Provider<std::optional<UserProfile>> initialUserProfileProvider;

// The three start-up overrides of a full-app window's container.
std::vector<ProviderOverride> startupOverrides(std::shared_ptr<AppLogger> logger, bool signedIn,
                                               std::optional<UserProfile> preloadedUser);

} // namespace vesk
