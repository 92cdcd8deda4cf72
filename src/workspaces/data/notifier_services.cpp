/*
 * Looks each service up in the attached container at every call and keeps no copy, so a read after
 * detach() throws instead of using the earlier container.
 */
#include "notifier_services.h"

#include "core/providers/core_providers.h"
#include "shell_repository_provider.h"

namespace vesk {

ProviderContainer &NotifierServices::container() const
{
    if (!container_)
        throw NotifierStateError("a notifier's services were read while it is not built");
    return *container_;
}

ShellRepository &NotifierServices::shellRepository() const
{
    return container().read(shellRepositoryProvider);
}

AppLogger &NotifierServices::logger() const
{
    return container().read(appLoggerProvider);
}

} // namespace vesk
