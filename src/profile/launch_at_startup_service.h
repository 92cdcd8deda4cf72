#pragma once

#include <QCoro/QCoroTask>

namespace vesk {

// The platform's start-at-login entry. The entry itself is the truth about "start at login";
// the settings file only remembers what was last seen there.
class LaunchAtStartupService
{
public:
    virtual ~LaunchAtStartupService() = default;

    // Writes the entry, with the switch that starts the program hidden when `inBackground`.
    // Each answers whether it worked, never throws; a failure leaves the entry as it was.
    virtual QCoro::Task<bool> enable(bool inBackground) = 0;
    virtual QCoro::Task<bool> disable() = 0;
    virtual QCoro::Task<bool> isEnabled() = 0;
};

} // namespace vesk
