#pragma once

#include "app_logger.h"
#include "core/providers/provider_container.h"

#include <memory>

namespace vesk {

// Logs a provider that failed to build and, when crash reporting is configured, captures the
// failure with the tags "source" and "provider".
class CrashReportProviderObserver : public ProviderObserver
{
public:
    explicit CrashReportProviderObserver(std::shared_ptr<AppLogger> logger);
    void providerDidFail(const QString &name, const QString &error, const QString &stack) override;

    static constexpr auto kSource = "providers";

private:
    std::shared_ptr<AppLogger> logger_;
};

} // namespace vesk
