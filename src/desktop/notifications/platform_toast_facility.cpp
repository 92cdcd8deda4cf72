#include "freedesktop_toast_facility.h"
#include "toast_facility.h"

namespace vesk {

// Linux and other desktops: the session bus's notification service.
std::shared_ptr<ToastFacility> ToastFacility::platform(std::shared_ptr<AppLogger>)
{
    return std::make_shared<FreedesktopToastFacility>();
}

} // namespace vesk
