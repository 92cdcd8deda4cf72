#pragma once

#include <QCoro/QCoroTask>

#include <memory>

namespace vesk {

// Starts the program with the user's session. The startup entry on disk is the only truth
// about whether it is on; every operation answers false instead of failing.
class LaunchAtStartupService
{
public:
    virtual ~LaunchAtStartupService() = default;

    // Writes (or rewrites) the entry; with startInBackground the program starts hidden.
    virtual QCoro::Task<bool> enable(bool startInBackground) = 0;
    // Removes the entry; true also when there was none.
    virtual QCoro::Task<bool> disable() = 0;
    virtual QCoro::Task<bool> isEnabled() = 0;
};

// The entry of the platform the program runs on, starting the running executable.
std::shared_ptr<LaunchAtStartupService> platformLaunchAtStartup();

} // namespace vesk
