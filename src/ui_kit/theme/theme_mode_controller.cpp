#include "theme_mode_controller.h"

namespace vesk {

ThemeModeController::ThemeModeController(ThemePalette *palette, SystemColorScheme *system,
                                         QObject *parent)
    : QObject(parent), palette_(palette), system_(system)
{
    if (system_)
        connect(system_, &SystemColorScheme::prefersDarkChanged, this, [this] {
            if (mode_ == ThemeMode::System)
                apply(true);
        });
}

bool ThemeModeController::resolveDark(ThemeMode::Mode mode, bool systemPrefersDark)
{
    switch (mode) {
    case ThemeMode::Light:
        return false;
    case ThemeMode::Dark:
        return true;
    case ThemeMode::System:
        break;
    }
    return systemPrefersDark;
}

void ThemeModeController::setMode(ThemeMode::Mode mode, bool animated)
{
    mode_ = mode;
    apply(animated);
}

void ThemeModeController::apply(bool animated)
{
    const bool dark = resolveDark(mode_, system_ && system_->prefersDark());
    // An unchanged theme restarts no animation: a setting saved for another key, or the same
    // system answer again, leaves the palette where it is.
    if (applied_ && dark == dark_)
        return;
    applied_ = true;
    dark_ = dark;
    if (palette_)
        palette_->setDark(dark, animated);
}

} // namespace vesk
