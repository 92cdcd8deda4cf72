#pragma once

#include "chat_socket_settings.h"
#include "core/network/socket_link.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace vesk {

// The part of a socket link that every socket over the chat's settings shares: the token read
// at every connect, the clock's timers, the logger, and the address below the backend (`path`
// starts and ends with "/"), with the token in its query when `tokenInQuery` (the chat's
// server reads it there). A plain "ws" address to a host other than loopback is refused.
SocketLinkSettings chatSocketLinkSettings(const ChatSocketSettings &settings, const QString &path,
                                          bool tokenInQuery);

// One of the chat's live connections, as the room and inbox services share it: the token in
// the query and the "Authorization" header, reconnected after 2, 4, 6 … 30 s (2 × the
// failures in a row), pinged on the clock when given an interval. `tag` starts each log line
// in brackets.
std::unique_ptr<SocketLink>
makeChatSocketLink(const ChatSocketSettings &settings, const QString &path, const QString &tag,
                   std::optional<std::chrono::milliseconds> pingInterval = {});

} // namespace vesk
