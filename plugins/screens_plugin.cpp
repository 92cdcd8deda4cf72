/*
 * Asks Qt for the primary screen and the cursor on each call and stores neither, so a changed
 * screen layout shows in the next answer.
 */
#include "plugins/screens_plugin.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace vesk::plugins {

ScreensPlugin::ScreensPlugin(QObject *parent) : NativePlugin(QStringLiteral("screens"), parent) {}

ScreensPlugin::Display ScreensPlugin::primaryDisplay() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The default Display has empty rectangles and a ratio of 1.0.
    if (!screen)
        return {};
    return {screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio()};
}

QPoint ScreensPlugin::cursorPosition() const
{
    return QCursor::pos();
}

} // namespace vesk::plugins
