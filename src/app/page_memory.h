#pragma once

#include <QObject>

#include <chrono>
#include <functional>

namespace vesk {

class AppRouter;

namespace app {

// Runs `release` on the router's thread once the user has stayed on a page for `settle` after
// moving: one call after a run of quick moves, none while the window rests, so that what the
// pages left behind is let go without waking the client at rest. Ends with `context`.
void releaseAfterPagesSettle(AppRouter *router, QObject *context, std::function<void()> release,
                             std::chrono::milliseconds settle = std::chrono::seconds(3));

} // namespace app
} // namespace vesk
