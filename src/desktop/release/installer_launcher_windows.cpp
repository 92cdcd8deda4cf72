/*
 * Checks an installer's Authenticode signature through WinVerifyTrust and starts the file as a
 * detached process. Both steps answer with an empty optional on success and a message on failure.
 * The launch step checks no signature itself, so a caller verifies first and launches only after
 * an empty answer.
 */
#include "desktop/release/installer_launcher.h"

#include <QDir>
#include <QProcess>

#include <windows.h>

#include <softpub.h>
#include <wintrust.h>

namespace vesk {

namespace {

// Runs an installer only when Windows trusts its Authenticode signature.
class WindowsInstallerLauncher : public InstallerLauncher
{
public:
    bool canInstall() const override { return true; }

    std::optional<QString> verifySignature(const QString &path) override
    {
        // The structures below hold bare pointers: data points to fileInfo, which points into this
        // string, so all three must outlive both WinVerifyTrust calls.
        const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
        WINTRUST_FILE_INFO fileInfo{};
        fileInfo.cbStruct = sizeof(fileInfo);
        fileInfo.pcwszFilePath = file.c_str();

        WINTRUST_DATA data{};
        data.cbStruct = sizeof(data);
        data.dwUIChoice = WTD_UI_NONE;
        data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
        data.dwUnionChoice = WTD_CHOICE_FILE;
        data.pFile = &fileInfo;
        data.dwStateAction = WTD_STATEACTION_VERIFY;

        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
        // The verify call leaves state open inside data; closing it with the same structure frees
        // that state, after a failed check too. The verdict is already kept in status.
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
        if (status == ERROR_SUCCESS)
            return std::nullopt;
        // The unsigned cast keeps the usual hex form: a status of -2146762496 prints as
        // 0x800b0100.
        return QStringLiteral("the installer's signature is not trusted (0x%1)")
            .arg(quint32(status), 8, 16, QLatin1Char('0'));
    }

    std::optional<QString> launch(const QString &path, const QStringList &arguments) override
    {
        if (QProcess::startDetached(path, arguments))
            return std::nullopt;
        return QStringLiteral("the installer could not be started");
    }
};

} // namespace

std::shared_ptr<InstallerLauncher> platformInstallerLauncher()
{
    return std::make_shared<WindowsInstallerLauncher>();
}

} // namespace vesk
