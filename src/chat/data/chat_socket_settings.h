#pragma once

#include "core/app/app_clock.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;

// What the chat's sockets need of the session and the process: the backend address, the
// current access token (read at every connect, so that a refreshed token is used), the clock
// of their timers and the logger of their diagnostic lines.
struct ChatSocketSettings
{
    std::function<QString()> backendAddress{};
    std::function<QCoro::Task<std::optional<QString>>()> accessToken{};
    std::shared_ptr<AppClock> clock = AppClock::system();
    std::shared_ptr<AppLogger> logger{};
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<ChatSocketSettings> chatSocketSettingsProvider;

} // namespace vesk
