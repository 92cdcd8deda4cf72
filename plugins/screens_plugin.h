#pragma once

#include "plugins/native_plugin.h"

#include <QPoint>
#include <QRect>

namespace vesk::plugins {

// Screen information: displays, work areas and the cursor position, in logical pixels.
class VESK_PLUGINS_EXPORT ScreensPlugin : public NativePlugin
{
    Q_OBJECT

public:
    struct Display
    {
        QRect frame;
        QRect workArea; // the visible area without task bars; empty when unknown
        qreal devicePixelRatio = 1.0;
    };

    explicit ScreensPlugin(QObject *parent);

    // The primary display, or an empty display when the system reports none.
    virtual Display primaryDisplay() const;
    QPoint cursorPosition() const;
};

} // namespace vesk::plugins
