#pragma once

#include "crash_report_client.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace vesk {

// The address of the crash-reporting project: the environment's VESK_CRASH_REPORTING_ADDRESS
// when set, else the one the build was configured with (CMake VESK_CRASH_REPORTING_ADDRESS,
// empty by default). Never a constant of the source.
QString crashReportingAddress();
// True when the trimmed address is not empty.
bool isCrashReportingConfigured();

// The release every report carries: "Vesk@<version>+<build>".
QString crashReportRelease();
// The system's options over the client's defaults: address, environment, release, every trace
// sampled, no app-hang tracking, app-hang events dropped.
void applySystemCrashReportOptions(CrashReportOptions &options);

// Drops events that report an app hang; sends everything else unchanged.
std::optional<CrashReportEvent> dropAppHangEvents(CrashReportEvent event);

// Starts the process's crash-reporting client (defaults, then `configure`), then awaits the
// application runner. The client stays current for the rest of the process.
QCoro::Task<> runWithCrashReporting(std::function<void(CrashReportOptions &)> configure,
                                    std::function<QCoro::Task<>()> runner);

// Captures an error with its stack through the current client; does nothing without one.
void captureCrashReportException(const QString &error, const QString &stack,
                                 const QMap<QString, QString> &scopeTags = {});

} // namespace vesk
