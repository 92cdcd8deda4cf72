/*
 * Turns the route's letter id and compose flag into one-time opening steps, remembering what was
 * served so that a rebuild with an unchanged route opens nothing twice.
 */
#include "mail_route_requests.h"

namespace vesk {

MailRouteRequests::Steps MailRouteRequests::handle(const std::optional<QString> &letterId,
                                                   bool compose)
{
    Steps steps;
    if (compose && !composeHandled_) {
        composeHandled_ = true;
        steps.openComposer = true;
    } else if (!compose) {
        composeHandled_ = false;
    }
    if (!letterId || letterId->isEmpty() || letterId == lastRouteLetterId_)
        return steps;
    lastRouteLetterId_ = letterId;
    steps.openLetter = letterId;
    return steps;
}

bool MailRouteRequests::letterClosed(const std::optional<QString> &routeLetterId)
{
    if (!routeLetterId || routeLetterId->isEmpty())
        return false;
    // Left in place, the remembered id would match a repeated request for this letter and nothing
    // would open.
    lastRouteLetterId_.reset();
    return true;
}

} // namespace vesk
