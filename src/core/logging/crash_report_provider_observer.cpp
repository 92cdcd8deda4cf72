/*
 * The log and the crash report are independent outlets for a provider failure: a missing logger
 * does not stop the capture, and a blank address does not stop the log line.
 */
#include "crash_report_provider_observer.h"

#include "crash_reporting.h"

namespace vesk {

CrashReportProviderObserver::CrashReportProviderObserver(std::shared_ptr<AppLogger> logger)
    : logger_(std::move(logger))
{}

void CrashReportProviderObserver::providerDidFail(const QString &name, const QString &error,
                                                  const QString &stack)
{
    if (logger_)
        logger_->error(QStringLiteral("Provider failure in ") + name, error, stack);
    if (isCrashReportingConfigured())
        captureCrashReportException(error, stack,
                                    {{QStringLiteral("source"), QString::fromLatin1(kSource)},
                                     {QStringLiteral("provider"), name}});
}

} // namespace vesk
