#pragma once

#include "profile/launch_at_startup_service.h"

#include <QString>

namespace vesk {

// Launch at login on Linux desktops: an XDG autostart entry, "<config>/autostart/vesk.desktop"
// ($XDG_CONFIG_HOME, else ~/.config), that runs the program (with "--background" when it is
// to start hidden).
class XdgAutostartService : public LaunchAtStartupService
{
public:
    explicit XdgAutostartService(QString programPath);

    QCoro::Task<bool> enable(bool inBackground) override;
    QCoro::Task<bool> disable() override;
    QCoro::Task<bool> isEnabled() override;

    // The same, answering whether it worked (a failure leaves the entry as it was).
    bool write(bool inBackground);
    bool remove();

    // The entry's path; empty when the user has no config folder.
    static QString entryPath();
    // The entry's text for the program.
    static QString entryText(const QString &programPath, bool startInBackground);
    // One Exec argument quoted as the desktop entry format wants it.
    static QString quoteExecArgument(const QString &argument);

private:
    QString programPath_;
};

} // namespace vesk
