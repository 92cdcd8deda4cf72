#pragma once

#include <QString>

#include <optional>

namespace vesk {

class LocalCacheService;

// The mail gate of the router, the sidebar and the mail page: with a current workspace, mail
// is closed when its mail plan is recorded inactive (in memory, else in the cached resource
// "mail_plan_status") or when its permissions forbid mail. Without a current workspace it is
// open.
bool isMailBlocked(const std::optional<QString> &currentWorkspaceId, bool canMail,
                   LocalCacheService &cache);

} // namespace vesk
