#include "ui_kit/theme/system_color_scheme.h"
#include "ui_kit/theme/theme_mode_controller.h"
#include "ui_kit/theme/theme_palette.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::WindowText, Qt::white);
    return palette;
}

// Puts the application's palette back when a case that played the system's dark setting ends.
class ThemeModeTest : public ::testing::Test
{
protected:
    void TearDown() override { QGuiApplication::setPalette(QPalette()); }

    ThemePalette palette{nullptr};
};

TEST_F(ThemeModeTest, ModeAndSystemChooseTheTheme)
{
    struct Case
    {
        ThemeMode::Mode mode;
        bool systemDark;
        bool dark;
    };
    const Case cases[] = {
        {ThemeMode::System, false, false}, {ThemeMode::System, true, true},
        {ThemeMode::Light, true, false},   {ThemeMode::Light, false, false},
        {ThemeMode::Dark, false, true},    {ThemeMode::Dark, true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThemeModeController::resolveDark(c.mode, c.systemDark), c.dark)
            << int(c.mode) << c.systemDark;

    EXPECT_TRUE(SystemColorScheme::isDark(darkPalette()));
    EXPECT_FALSE(SystemColorScheme::isDark(QPalette(Qt::white)));
}

TEST_F(ThemeModeTest, OpensInItsThemeAndFadesLaterChangesOver200ms)
{
    SystemColorScheme system;
    ThemeModeController controller(&palette, &system);
    controller.setMode(ThemeMode::Dark, false);
    EXPECT_EQ(palette.themeBlend(), 1);

    QSignalSpy changes(&palette, &ThemePalette::colorsChanged);
    QElapsedTimer clock;
    clock.start();
    controller.setMode(ThemeMode::Light);
    // Not at once: the colours pass through the blend of the two sets.
    EXPECT_EQ(palette.themeBlend(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette.themeBlend() == 0; }, 2000));
    EXPECT_GE(clock.elapsed(), 180);
    EXPECT_GT(changes.count(), 2);
    EXPECT_EQ(palette.colors(), AppColors::light());

    // The same theme again (another key of the settings changed) starts no fade.
    changes.clear();
    controller.setMode(ThemeMode::Light);
    QTest::qWait(50);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ThemeModeTest, SystemModeFollowsThePlatformWhileItIsChosen)
{
    SystemColorScheme system;
    ASSERT_FALSE(system.prefersDark());
    ThemeModeController controller(&palette, &system);
    controller.setMode(ThemeMode::System, false);
    EXPECT_FALSE(palette.dark());

    // The platform switches to dark: Qt hands the application a dark palette.
    QSignalSpy systemChanges(&system, &SystemColorScheme::prefersDarkChanged);
    QGuiApplication::setPalette(darkPalette());
    EXPECT_EQ(systemChanges.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return palette.themeBlend() == 1; }, 2000));

    // A fixed mode ignores the platform.
    controller.setMode(ThemeMode::Light, false);
    QGuiApplication::setPalette(QPalette());
    QGuiApplication::setPalette(darkPalette());
    QTest::qWait(50);
    EXPECT_EQ(palette.themeBlend(), 0);

    // Back to System: the platform's current choice applies again.
    controller.setMode(ThemeMode::System, false);
    EXPECT_EQ(palette.themeBlend(), 1);
}

} // namespace
