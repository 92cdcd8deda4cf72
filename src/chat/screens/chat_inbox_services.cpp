/*
 * Defines the inbox services' provider with a factory that throws, so a missing override shows at
 * the first read.
 */
#include "chat_inbox_services.h"

#include <stdexcept>

namespace vesk {

const Provider<ChatInboxServices> chatInboxServicesProvider{
    QStringLiteral("chatInboxServicesProvider"),
    [](ProviderContainer &) -> std::shared_ptr<ChatInboxServices> {
        throw std::logic_error("chatInboxServicesProvider must be overridden by the window");
    }};

} // namespace vesk
