/*
 * Takes the system's animation flag once at construction and again from a native event filter, and
 * signals only when the stored value changes.
 */
#include "windows_motion_setting.h"

#include <QCoreApplication>

#include <windows.h>

namespace vesk {

WindowsMotionSetting::WindowsMotionSetting(QObject *parent) : PlatformMotionSetting(parent)
{
    read();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsMotionSetting::~WindowsMotionSetting()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowsMotionSetting::nativeEventFilter(const QByteArray &, void *message, qintptr *)
{
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message == WM_SETTINGCHANGE && msg->wParam == SPI_SETCLIENTAREAANIMATION)
        read();
    // False lets the message travel on to its normal handling.
    return false;
}

void WindowsMotionSetting::read()
{
    BOOL animations = TRUE;
    // A failed query keeps the last known value, or none if no query has succeeded yet.
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0))
        return;
    const bool enabled = animations != FALSE;
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Q_EMIT changed();
}

} // namespace vesk
