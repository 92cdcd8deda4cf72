#include "chat_socket_settings.h"

#include <stdexcept>

namespace vesk {

const Provider<ChatSocketSettings> chatSocketSettingsProvider{
    QStringLiteral("chatSocketSettingsProvider"),
    [](ProviderContainer &) -> std::shared_ptr<ChatSocketSettings> {
        throw std::logic_error("chatSocketSettingsProvider must be overridden by the window");
    }};

} // namespace vesk
