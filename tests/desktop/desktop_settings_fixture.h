#pragma once

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "profile/app_settings_notifier.h"
#include "profile/launch_at_startup_service.h"
#include "recording_window_service.h"
#include "support/recording_logger.h"
#include "support/temp_home.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace vesk::test {

// A start-at-login entry held in memory; it can refuse to be written.
class MemoryStartupEntry : public LaunchAtStartupService
{
public:
    QCoro::Task<bool> enable(bool) override
    {
        if (refuses)
            co_return false;
        present = true;
        co_return true;
    }
    QCoro::Task<bool> disable() override
    {
        present = false;
        co_return true;
    }
    QCoro::Task<bool> isEnabled() override { co_return present; }

    bool present = false;
    bool refuses = false;
};

// The tray's and the native menu's surroundings: real settings in a home of the test's own, the
// translations, a recording window service and whether the platform grants notifications.
class DesktopSettingsTest : public testing::Test
{
protected:
    void SetUp() override { translations.initialize(QStringLiteral("fa")); }

    TempHome home;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    TranslationService translations;
    RecordingWindowService window;
    std::shared_ptr<MemoryStartupEntry> entry = std::make_shared<MemoryStartupEntry>();
    bool permission = true;
    AppSettingsNotifier settings{[this]() -> QCoro::Task<bool> { co_return bool(permission); },
                                 logger, entry};
};

} // namespace vesk::test
