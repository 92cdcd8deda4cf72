// Windows toasts through the system's toast notifier, with the COM activator through which
// Windows hands over a click, also one that starts the program. Built on Windows only; its
// registration with Windows is in windows_toast_registration.cpp.

#include "toast_facility.h"
#include "windows_toast_registration.h"

#include "core/logging/app_logger.h"

#include <QUrl>

#include <windows.h>

#include <NotificationActivationCallback.h>
#include <winrt/Windows.Data.Xml.Dom.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.UI.Notifications.h>

#include <stdexcept>

namespace vesk {

namespace {

using namespace winrt::Windows::Data::Xml::Dom;
using namespace winrt::Windows::UI::Notifications;

using WindowsToastRegistration::deliver;
using WindowsToastRegistration::responseHandler;
using WindowsToastRegistration::wide;

struct Activator : winrt::implements<Activator, INotificationActivationCallback>
{
    HRESULT __stdcall Activate(LPCWSTR, LPCWSTR invokedArgs, const NOTIFICATION_USER_INPUT_DATA *,
                               ULONG) noexcept override
    {
        deliver(QString::fromWCharArray(invokedArgs ? invokedArgs : L""));
        return S_OK;
    }
};

struct ActivatorFactory : winrt::implements<ActivatorFactory, IClassFactory>
{
    HRESULT __stdcall CreateInstance(IUnknown *outer, REFIID iid, void **result) noexcept override
    {
        *result = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return winrt::make<Activator>().as<IUnknown>()->QueryInterface(iid, result);
    }
    HRESULT __stdcall LockServer(BOOL) noexcept override { return S_OK; }
};

class WindowsToastFacility : public ToastFacility
{
public:
    explicit WindowsToastFacility(std::shared_ptr<AppLogger> logger) : logger_(std::move(logger)) {}
    ~WindowsToastFacility() override
    {
        responseHandler() = nullptr;
        WindowsToastRegistration::revoke(cookie_);
    }

    QCoro::Task<bool> initialize(const ToastSetup &setup, ResponseHandler onResponse) override
    {
        setup_ = setup;
        responseHandler() = std::move(onResponse);
        if (!WindowsToastRegistration::registerProcess(
                setup, winrt::make<ActivatorFactory>().as<IUnknown>().get(), cookie_))
            co_return false;
        notifier_ = ToastNotificationManager::CreateToastNotifier(wide(setup.appUserModelId));
        co_return notifier_.Setting() == NotificationSetting::Enabled;
    }

    // A click that starts the program reaches the activator, which hands it over like any
    // other click; nothing is waiting here.
    std::optional<QString> launchPayload() override { return std::nullopt; }

    QCoro::Task<> show(const Toast &toast) override
    {
        try {
            XmlDocument document;
            XmlElement root = document.CreateElement(L"toast");
            root.SetAttribute(L"launch", wide(toast.payload));
            XmlElement visual = document.CreateElement(L"visual");
            XmlElement binding = document.CreateElement(L"binding");
            binding.SetAttribute(L"template", L"ToastGeneric");
            for (const QString &line : {toast.title, toast.body}) {
                XmlElement text = document.CreateElement(L"text");
                text.AppendChild(document.CreateTextNode(wide(line)));
                binding.AppendChild(text);
            }
            if (!toast.iconPath.isEmpty()) {
                XmlElement image = document.CreateElement(L"image");
                image.SetAttribute(L"placement", L"appLogoOverride");
                image.SetAttribute(L"src", wide(QUrl::fromLocalFile(toast.iconPath).toString()));
                image.SetAttribute(L"alt", L"Vesk");
                binding.AppendChild(image);
            }
            visual.AppendChild(binding);
            root.AppendChild(visual);
            document.AppendChild(root);
            ToastNotification notification(document);
            notification.Tag(winrt::to_hstring(toast.numericId));
            notifier_.Show(notification);
        } catch (const winrt::hresult_error &error) {
            throw std::runtime_error(
                QString::fromWCharArray(error.message().c_str()).toStdString());
        }
        co_return;
    }

    // Shown toasts carry their number as their tag (see show).
    QCoro::Task<> close(int numericId) override
    {
        try {
            ToastNotificationManager::History().Remove(
                winrt::to_hstring(numericId), winrt::hstring(), wide(setup_.appUserModelId));
        } catch (const winrt::hresult_error &) {
            // Nothing shown under that tag any more.
        }
        co_return;
    }

private:
    std::shared_ptr<AppLogger> logger_;
    ToastSetup setup_;
    ToastNotifier notifier_{nullptr};
    DWORD cookie_ = 0;
};

} // namespace

std::shared_ptr<ToastFacility> ToastFacility::platform(std::shared_ptr<AppLogger> logger)
{
    return std::make_shared<WindowsToastFacility>(std::move(logger));
}

} // namespace vesk
