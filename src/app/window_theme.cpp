/*
 * Joins a window's settings to its theme controller, with an optional start argument choosing the
 * first mode.
 */
#include "app/window_theme.h"
#include "app/theme_setting_wiring.h"

#include "core/logging/app_logger.h"
#include "ui_kit/theme/theme_palette.h"

namespace vesk {

WindowTheme::WindowTheme(QQmlEngine *engine, SystemColorScheme *system,
                         std::shared_ptr<AppLogger> logger,
                         std::optional<ThemeMode::Mode> firstMode, QObject *parent)
    : QObject(parent), settings_({}, std::move(logger)),
      theme_(ThemePalette::forEngine(engine), system)
{
    settings_.followFile();
    followThemeSetting(settings_, theme_);
    // Runs after the settings wiring, so a fixed first mode replaces whatever mode that left in
    // the controller.
    if (firstMode)
        theme_.setMode(*firstMode, false);
}

std::optional<ThemeMode::Mode>
WindowTheme::firstModeFromArgument(const std::optional<QString> &value)
{
    // An absent value equals neither word, and matching is case-sensitive: "Dark" gives nullopt.
    if (value == QLatin1String("light"))
        return ThemeMode::Light;
    if (value == QLatin1String("dark"))
        return ThemeMode::Dark;
    return std::nullopt;
}

} // namespace vesk
