/*
 * Closes mail for an inactive plan or a missing permission; without a workspace the cache is not
 * asked.
 */
#include "mail_gate.h"

#include "core/storage/local_cache_service.h"

namespace vesk {

bool isMailBlocked(const std::optional<QString> &currentWorkspaceId, bool canMail,
                   LocalCacheService &cache)
{
    if (!currentWorkspaceId)
        return false;
    return cache.mailPlanStatus(*currentWorkspaceId) || !canMail;
}

} // namespace vesk
