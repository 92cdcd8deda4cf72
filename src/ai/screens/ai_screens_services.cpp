#include "ai_screens_services.h"

#include <stdexcept>

namespace vesk {

const Provider<AiScreensServices> aiScreensServicesProvider{
    QStringLiteral("aiScreensServicesProvider"),
    [](ProviderContainer &) -> std::shared_ptr<AiScreensServices> {
        throw std::logic_error("aiScreensServicesProvider must be overridden by the window");
    }};

} // namespace vesk
