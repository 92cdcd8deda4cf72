/*
 * Provides the logger and the initial session state, which startupOverrides() replaces together
 * with the values known at start.
 */
#include "core_providers.h"

#include <stdexcept>

namespace vesk {

const Provider<AppLogger> appLoggerProvider{
    QStringLiteral("appLoggerProvider"), [](ProviderContainer &) -> std::shared_ptr<AppLogger> {
        // The logger has no fallback: creating it without the override throws.
        throw std::logic_error("appLoggerProvider is bound by the window's start");
    }};

const Provider<bool> initialAuthStatusProvider{
    QStringLiteral("initialAuthStatusProvider"),
    [](ProviderContainer &) { return std::make_shared<bool>(false); }};

// The fallback is a non-null pointer to an empty optional, so absence shows in the optional, not
// the pointer.
const Provider<std::optional<UserProfile>> initialUserProfileProvider{
    QStringLiteral("initialUserProfileProvider"),
    [](ProviderContainer &) { return std::make_shared<std::optional<UserProfile>>(); }};

std::vector<ProviderOverride> startupOverrides(std::shared_ptr<AppLogger> logger, bool signedIn,
                                               std::optional<UserProfile> preloadedUser)
{
    // The two session values are not checked against each other: signedIn true with no profile is
    // passed on as given.
    return {
        overrideWithValue(appLoggerProvider, std::move(logger)),
        overrideWithValue(initialAuthStatusProvider, std::make_shared<bool>(signedIn)),
        overrideWithValue(initialUserProfileProvider,
                          std::make_shared<std::optional<UserProfile>>(std::move(preloadedUser))),
    };
}

} // namespace vesk
