#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;

// What the program tells the platform about itself before its first notification.
struct ToastSetup
{
    QString appName;
    // Windows: the application user model identifier and the GUID of the COM activator
    // through which Windows starts the program for a clicked toast.
    QString appUserModelId;
    QString activatorId;
    // Absolute path of the notification icon, or empty.
    QString iconPath;
};

// One notification as the platform shows it.
struct Toast
{
    // 0 to 0x7fffffff, stable for one notification identifier within the process.
    int numericId = 0;
    QString title;
    QString body;
    // Handed back unchanged when the user clicks the notification.
    QString payload;
    QString iconPath;
};

// The platform's notification facility: Windows toasts there, the desktop's notification
// service (org.freedesktop.Notifications over D-Bus) on Linux. Every call runs on the UI
// event loop; clicks are reported there too.
class ToastFacility
{
public:
    virtual ~ToastFacility() = default;

    // Called with the payload of every clicked notification.
    using ResponseHandler = std::function<void(const QString &payload)>;

    // Prepares the facility; false (or an exception) when notifications cannot be shown.
    virtual QCoro::Task<bool> initialize(const ToastSetup &setup, ResponseHandler onResponse) = 0;
    // The payload of the notification whose click started this process, if one did.
    virtual std::optional<QString> launchPayload() = 0;
    // Shows the notification; throws std::runtime_error when the platform refused it.
    virtual QCoro::Task<> show(const Toast &toast) = 0;
    // Takes away the notification shown under that number, if it is still there; nothing
    // happens for one the platform no longer shows.
    virtual QCoro::Task<> close(int numericId) = 0;

    // The facility of the platform the program was built for.
    static std::shared_ptr<ToastFacility> platform(std::shared_ptr<AppLogger> logger);
};

} // namespace vesk
