#pragma once

#include "profile/launch_at_startup_service.h"

#include <QString>

namespace vesk {

// Launch at login on Windows without the registry: "vesk.bat" in the user's Startup folder
// ("APPDATA"\Microsoft\Windows\Start Menu\Programs\Startup), one line that starts the program.
class WindowsStartupService : public LaunchAtStartupService
{
public:
    explicit WindowsStartupService(QString programPath);

    QCoro::Task<bool> enable(bool inBackground) override;
    QCoro::Task<bool> disable() override;
    QCoro::Task<bool> isEnabled() override;

    // The same, answering whether it worked (a failure leaves the entry as it was).
    bool write(bool inBackground);
    bool remove();

    // The batch file's path; empty when "APPDATA" is not set.
    static QString batchPath();
    // `start "" "<program>"`, with " --background" when it starts hidden; no line break. A
    // percent sign of the path is doubled, as the command interpreter reads it.
    static QByteArray batchLine(const QString &programPath, bool startInBackground);

private:
    QString programPath_;
};

} // namespace vesk
