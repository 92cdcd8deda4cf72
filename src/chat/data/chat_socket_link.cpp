#include "chat_socket_link.h"

#include "chat_socket_address.h"

#include <algorithm>

namespace vesk {

SocketLinkSettings chatSocketLinkSettings(const ChatSocketSettings &settings, const QString &path,
                                          bool tokenInQuery)
{
    SocketLinkSettings made;
    made.address = [backend = settings.backendAddress, path,
                    tokenInQuery](const std::optional<QString> &token) {
        return ChatSocketAddress::build(backend ? backend() : QString(), path,
                                        tokenInQuery ? token : std::nullopt);
    };
    made.accessToken = settings.accessToken;
    made.timers = SocketLinkTimers::of(settings.clock ? settings.clock : AppClock::system());
    made.logger = settings.logger;
    return made;
}

std::unique_ptr<SocketLink>
makeChatSocketLink(const ChatSocketSettings &settings, const QString &path, const QString &tag,
                   std::optional<std::chrono::milliseconds> pingInterval)
{
    SocketLinkSettings made = chatSocketLinkSettings(settings, path, true);
    made.logPrefix = QLatin1Char('[') + tag + QStringLiteral("] ");
    made.reconnectDelay = [](int failures) -> std::chrono::milliseconds {
        return std::chrono::seconds(std::clamp(2 * failures, 2, 30));
    };
    made.pingInterval = pingInterval;
    made.logsConnecting = true;
    return std::make_unique<SocketLink>(std::move(made));
}

} // namespace vesk
