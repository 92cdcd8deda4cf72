#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vesk {

// Starts a downloaded installer, the one platform step of the in-app update. Only Windows
// runs installers; elsewhere the update stops once the file is downloaded and verified.
class InstallerLauncher
{
public:
    virtual ~InstallerLauncher() = default;

    // Whether this platform runs installers at all.
    virtual bool canInstall() const = 0;
    // The failure of the installer's code-signature check, or none when it passed.
    virtual std::optional<QString> verifySignature(const QString &path) = 0;
    // Starts the installer detached; the failure, or none when it started.
    virtual std::optional<QString> launch(const QString &path, const QStringList &arguments) = 0;
};

// The launcher of the platform the program was built for.
std::shared_ptr<InstallerLauncher> platformInstallerLauncher();

} // namespace vesk
