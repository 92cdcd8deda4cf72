#include "desktop/release/installer_launcher.h"

namespace vesk {

namespace {

// Away from Windows the installer is a Windows program: it is never downloaded, and the update
// panel says that the system's package manager brings updates.
class NonWindowsInstallerLauncher : public InstallerLauncher
{
public:
    bool canInstall() const override { return false; }
    std::optional<QString> verifySignature(const QString &) override
    {
        return QStringLiteral("installers are not run on this system");
    }
    std::optional<QString> launch(const QString &, const QStringList &) override
    {
        return QStringLiteral("installers are not run on this system");
    }
};

} // namespace

std::shared_ptr<InstallerLauncher> platformInstallerLauncher()
{
    return std::make_shared<NonWindowsInstallerLauncher>();
}

} // namespace vesk
