#pragma once

#include "ui_kit/theme/system_color_scheme.h"
#include "ui_kit/theme/theme_palette.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace vesk {

// Which theme a window shows: the platform's choice, or always light or dark.
namespace ThemeMode {
Q_NAMESPACE
QML_NAMED_ELEMENT(ThemeMode)
enum Mode
{
    System,
    Light,
    Dark
};
Q_ENUM_NS(Mode)
} // namespace ThemeMode

// Keeps one window's palette on the theme its mode asks for, following the platform while the
// mode is System. Every switch after the first cross-fades over the palette's theme animation.
class ThemeModeController : public QObject
{
    Q_OBJECT

public:
    ThemeModeController(ThemePalette *palette, SystemColorScheme *system,
                        QObject *parent = nullptr);

    ThemeMode::Mode mode() const { return mode_; }
    // A window opens in its theme without a fade (animated = false); later changes fade.
    void setMode(ThemeMode::Mode mode, bool animated = true);

    static bool resolveDark(ThemeMode::Mode mode, bool systemPrefersDark);

private:
    void apply(bool animated);

    QPointer<ThemePalette> palette_;
    QPointer<SystemColorScheme> system_;
    ThemeMode::Mode mode_ = ThemeMode::System;
    bool applied_ = false;
    bool dark_ = false;
};

} // namespace vesk
