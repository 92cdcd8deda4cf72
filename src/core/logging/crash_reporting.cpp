/*
 * Settles the crash client's options and starts it. runWithCrashReporting fills the options from
 * environment variables, lets the configure callback overwrite them, and installs the client
 * before the runner starts, so errors captured during the run find a current client.
 * applySystemCrashReportOptions fits as that callback and also sets dropAppHangEvents as the
 * beforeSend hook.
 */
#include "crash_reporting.h"

#include "core/app/app_environment.h"

namespace vesk {

#ifndef VESK_CRASH_REPORTING_ADDRESS
#define VESK_CRASH_REPORTING_ADDRESS ""
#endif

QString crashReportingAddress()
{
    // A variable that is set but blank still wins over the build's address, which leaves reporting
    // unconfigured.
    if (qEnvironmentVariableIsSet("VESK_CRASH_REPORTING_ADDRESS"))
        return qEnvironmentVariable("VESK_CRASH_REPORTING_ADDRESS");
    return QStringLiteral(VESK_CRASH_REPORTING_ADDRESS);
}

bool isCrashReportingConfigured()
{
    return !crashReportingAddress().trimmed().isEmpty();
}

QString crashReportRelease()
{
    return QStringLiteral("Vesk@" VESK_VERSION "+" VESK_BUILD_NUMBER);
}

// Replaces the environment and release read by clientDefaults; the distribution stays as it was.
void applySystemCrashReportOptions(CrashReportOptions &options)
{
    options.address = crashReportingAddress().trimmed();
    options.environment = environmentTypeName(AppEnvironment{}.type);
    options.release = crashReportRelease();
    options.traceSampleRate = 1.0;
    options.appHangTracking = false;
    options.beforeSend = dropAppHangEvents;
}

std::optional<CrashReportEvent> dropAppHangEvents(CrashReportEvent event)
{
    // One matching exception drops the whole event. The type must equal its text exactly, the
    // value need only contain its own, and both comparisons respect case.
    for (const CrashReportException &exception : event.exceptions) {
        if (exception.type == QLatin1String("App Hanging") ||
            exception.value.contains(QLatin1String("App hanging")))
            return std::nullopt;
    }
    return event;
}

namespace {
// The client's own defaults, read before the system's options: its environment variables.
CrashReportOptions clientDefaults()
{
    CrashReportOptions options;
    options.environment = qEnvironmentVariable("VESK_CRASH_REPORTING_ENVIRONMENT");
    options.release = qEnvironmentVariable("VESK_CRASH_REPORTING_RELEASE");
    options.distribution = qEnvironmentVariable("VESK_CRASH_REPORTING_DIST");
    return options;
}
} // namespace

// Both callbacks are taken by value, so the coroutine frame keeps the runner alive while it is
// awaited.
QCoro::Task<> runWithCrashReporting(std::function<void(CrashReportOptions &)> configure,
                                    std::function<QCoro::Task<>()> runner)
{
    CrashReportOptions options = clientDefaults();
    if (configure)
        configure(options);
    CrashReportClient::setCurrent(new CrashReportClient(std::move(options)));
    if (runner)
        co_await runner();
}

void captureCrashReportException(const QString &error, const QString &stack,
                                 const QMap<QString, QString> &scopeTags)
{
    if (CrashReportClient *client = CrashReportClient::current())
        client->captureException({QStringLiteral("Error"), error, stack}, scopeTags);
}

} // namespace vesk
