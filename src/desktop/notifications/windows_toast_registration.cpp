#include "windows_toast_registration.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <shobjidl.h>

namespace vesk::WindowsToastRegistration {

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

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

bool registerProcess(const ToastSetup &setup, IUnknown *factory, DWORD &cookie)
{
    if (FAILED(SetCurrentProcessExplicitAppUserModelID(wide(setup.appUserModelId).c_str())))
        return false;
    registerActivator(setup);
    GUID clsid{};
    const std::wstring text = L"{" + wide(setup.activatorId) + L"}";
    if (!cookie && SUCCEEDED(CLSIDFromString(text.c_str(), &clsid)))
        CoRegisterClassObject(clsid, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    return true;
}

void revoke(DWORD cookie)
{
    if (cookie)
        CoRevokeClassObject(cookie);
}

} // namespace vesk::WindowsToastRegistration
