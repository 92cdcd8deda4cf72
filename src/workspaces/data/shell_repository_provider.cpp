/*
 * Defines the provider with a factory that only throws, so a missing override surfaces as
 * std::logic_error, not a null repository.
 */
#include "shell_repository_provider.h"

#include <stdexcept>

namespace vesk {

const Provider<ShellRepository> shellRepositoryProvider{
    QStringLiteral("shellRepositoryProvider"),
    [](ProviderContainer &) -> std::shared_ptr<ShellRepository> {
        throw std::logic_error("shellRepositoryProvider was read without the start's override");
    }};

} // namespace vesk
