#include "app/theme_setting_wiring.h"

#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "profile/app_settings_notifier.h"
#include "support/temp_home.h"
#include "ui_kit/theme/theme_palette.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// A window opened with dark chosen in the settings, whose setting then changes in another
// window: the file carries the change over and this window's colours fade to the new theme.
TEST(ThemeSettingWiring, WindowsFollowTheSettingsThemeMode)
{
    test::TempHome home;
    const auto logger = AppLogger::create();
    writeAppSettingsFile(QJsonObject{{"themeMode", "dark"}}, *logger);
    ThemePalette palette(nullptr);
    AppSettingsNotifier settings({}, logger);
    ThemeModeController theme(&palette, nullptr);
    settings.followFile();
    followThemeSetting(settings, theme);
    EXPECT_EQ(palette.themeBlend(), 1);

    AppSettingsNotifier otherWindow({}, logger);
    otherWindow.setState(otherWindow.state().copyWith({.themeMode = AppThemeMode::light}));
    otherWindow.saveSettings();
    EXPECT_EQ(palette.themeBlend(), 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return palette.themeBlend() > 0 && palette.themeBlend() < 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette.themeBlend() == 0; }));

    // A change made in this window itself fades over as well.
    settings.setState(settings.state().copyWith({.themeMode = AppThemeMode::dark}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return palette.themeBlend() == 1; }));
    EXPECT_EQ(themeModeFor(AppThemeMode::system), ThemeMode::System);
}

} // namespace
