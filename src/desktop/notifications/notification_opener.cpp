/*
 * Resolves a clicked notification's payload and passes the result to the hooks in a fixed order:
 * window, module, room, then location.
 */
#include "notification_opener.h"

#include "notification_target.h"

namespace vesk {

void NotificationOpener::open(const QString &payload) const
{
    const auto mounted = [this] { return !hooks_.isMounted || hooks_.isMounted(); };
    if (payload.isEmpty() || !mounted())
        return;
    if (hooks_.bringForward)
        hooks_.bringForward();
    try {
        const NotificationTarget target = NotificationTarget::resolve(payload);
        if (target.module && hooks_.selectModule)
            hooks_.selectModule(*target.module);
        if (!target.roomId.isEmpty() && hooks_.openRoom)
            hooks_.openRoom(target.roomId);
        if (hooks_.navigate)
            hooks_.navigate(target.location);
    } catch (...) {
        // Asked again, because a hook that ran before the failure may have ended the layout. A
        // second failure here is dropped.
        if (mounted() && hooks_.navigate) {
            try {
                hooks_.navigate(QStringLiteral("/ai"));
            } catch (...) {
            }
        }
    }
}

} // namespace vesk
