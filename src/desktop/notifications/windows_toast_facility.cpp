// Windows toasts through the system's toast notifier, with the COM activator through which
// Windows hands over a click, also one that starts the program. Built on Windows only.

#include "toast_facility.h"

#include "core/logging/app_logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>

#include <windows.h>

#include <NotificationActivationCallback.h>
#include <shobjidl_core.h>
#include <winrt/Windows.Data.Xml.Dom.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.UI.Notifications.h>

#include <stdexcept>

namespace vesk {

namespace {

using namespace winrt::Windows::Data::Xml::Dom;
using namespace winrt::Windows::UI::Notifications;

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

// Where a click goes: set by the facility while it lives; Windows calls the activator on a
// thread of its own, so the payload is handed to the UI event loop.
ToastFacility::ResponseHandler &responseHandler()
{
    static ToastFacility::ResponseHandler handler;
    return handler;
}

void deliver(const QString &payload)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [payload] {
            if (responseHandler())
                responseHandler()(payload);
        },
        Qt::QueuedConnection);
}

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

// HKCU only: what Windows needs to know to start this program for a clicked toast.
void registerActivator(const ToastSetup &setup)
{
    const std::wstring clsid = L"{" + wide(setup.activatorId) + L"}";
    const std::wstring server =
        L"\"" + wide(QDir::toNativeSeparators(QCoreApplication::applicationFilePath())) +
        L"\" -ToastActivated";
    const std::wstring serverKey = L"Software\\Classes\\CLSID\\" + clsid + L"\\LocalServer32";
    RegSetKeyValueW(HKEY_CURRENT_USER, serverKey.c_str(), nullptr, REG_SZ, server.c_str(),
                    DWORD((server.size() + 1) * sizeof(wchar_t)));
    const std::wstring idKey = L"Software\\Classes\\AppUserModelId\\" + wide(setup.appUserModelId);
    const std::wstring name = wide(setup.appName);
    RegSetKeyValueW(HKEY_CURRENT_USER, idKey.c_str(), L"DisplayName", REG_SZ, name.c_str(),
                    DWORD((name.size() + 1) * sizeof(wchar_t)));
    RegSetKeyValueW(HKEY_CURRENT_USER, idKey.c_str(), L"CustomActivator", REG_SZ, clsid.c_str(),
                    DWORD((clsid.size() + 1) * sizeof(wchar_t)));
    if (!setup.iconPath.isEmpty()) {
        const std::wstring icon = wide(QDir::toNativeSeparators(setup.iconPath));
        RegSetKeyValueW(HKEY_CURRENT_USER, idKey.c_str(), L"IconUri", REG_SZ, icon.c_str(),
                        DWORD((icon.size() + 1) * sizeof(wchar_t)));
    }
}

class WindowsToastFacility : public ToastFacility
{
public:
    explicit WindowsToastFacility(std::shared_ptr<AppLogger> logger) : logger_(std::move(logger)) {}
    ~WindowsToastFacility() override
    {
        responseHandler() = nullptr;
        if (cookie_)
            CoRevokeClassObject(cookie_);
    }

    QCoro::Task<bool> initialize(const ToastSetup &setup, ResponseHandler onResponse) override
    {
        setup_ = setup;
        responseHandler() = std::move(onResponse);
        if (FAILED(SetCurrentProcessExplicitAppUserModelID(wide(setup.appUserModelId).c_str())))
            co_return false;
        registerActivator(setup);
        GUID clsid{};
        const std::wstring text = L"{" + wide(setup.activatorId) + L"}";
        if (!cookie_ && SUCCEEDED(CLSIDFromString(text.c_str(), &clsid)))
            CoRegisterClassObject(clsid, winrt::make<ActivatorFactory>().as<IUnknown>().get(),
                                  CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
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
