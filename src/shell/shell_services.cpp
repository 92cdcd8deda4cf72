/*
 * Defines the provider of the window's services with a builder that only throws, so each container
 * must override it before the first read.
 */
#include "shell_services.h"

#include <stdexcept>

namespace vesk {

const Provider<ShellServices> shellServicesProvider{
    QStringLiteral("shellServicesProvider"),
    [](ProviderContainer &) -> std::shared_ptr<ShellServices> {
        throw std::logic_error("shellServicesProvider was read without the start's override");
    }};

} // namespace vesk
