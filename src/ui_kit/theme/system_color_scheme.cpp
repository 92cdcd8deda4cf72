/*
 * Derives the dark preference from the application palette, once at construction and again on each
 * palette change that the event filter sees on the application object. Without an application
 * object the answer stays light.
 */
#include "system_color_scheme.h"

#include <QEvent>
#include <QGuiApplication>

namespace vesk {

SystemColorScheme::SystemColorScheme(QObject *parent) : QObject(parent)
{
    if (auto *app = qGuiApp) {
        dark_ = isDark(QGuiApplication::palette());
        app->installEventFilter(this);
    }
}

bool SystemColorScheme::isDark(const QPalette &palette)
{
    // Equal lightness counts as light.
    return palette.color(QPalette::Active, QPalette::WindowText).lightnessF() >
           palette.color(QPalette::Active, QPalette::Window).lightnessF();
}

bool SystemColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // A system theme change reaches the application object as a new application palette.
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange)
        recheck();
    return QObject::eventFilter(watched, event);
}

void SystemColorScheme::recheck()
{
    const bool dark = isDark(QGuiApplication::palette());
    // A palette can change in other colours, such as the accent, without crossing between light
    // and dark; listeners then hear nothing.
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT prefersDarkChanged();
}

} // namespace vesk
