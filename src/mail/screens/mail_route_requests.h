#pragma once

#include <QString>

#include <optional>

namespace vesk {

// The mailbox screen's bookkeeping of the two requests a route may carry ("letter" and
// "compose=1"): each is served once per route, and closing what a route opened takes the route
// back to "/mail".
class MailRouteRequests
{
public:
    struct Steps
    {
        bool openComposer = false;
        std::optional<QString> openLetter{};
    };

    // The route's values after a (re)build: what to open now. A request for both opens the
    // composer first and the letter on top of it.
    Steps handle(const std::optional<QString> &letterId, bool compose);
    // A letter dialog closed while the route names (any) letter: the route goes back to
    // "/mail" and the next request for that letter opens it again. True when the route should
    // be left.
    bool letterClosed(const std::optional<QString> &routeLetterId);
    // The composer closed: true when the route asked for it and should be left.
    static bool composerClosed(bool routeCompose) { return routeCompose; }

    const std::optional<QString> &lastRouteLetterId() const { return lastRouteLetterId_; }
    bool composeHandled() const { return composeHandled_; }

private:
    std::optional<QString> lastRouteLetterId_{};
    bool composeHandled_ = false;
};

} // namespace vesk
