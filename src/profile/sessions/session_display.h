#pragma once

#include "core/auth/device_session.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vesk {

class TranslationService;

// How the sessions tab names and draws one signed-in device.
bool isWebSession(const DeviceSession &session);
bool isDesktopSession(const DeviceSession &session);
bool isTabletSession(const DeviceSession &session);
bool isMobileSession(const DeviceSession &session);
// The icon path: earth for the web, then tablet, phone, else a monitor.
QString sessionDeviceIcon(const DeviceSession &session);
QString sessionTitle(const DeviceSession &session, const TranslationService &translations);
// "Version x" when the app version is known, else the browser, else empty.
QString sessionSubtitle(const DeviceSession &session, const TranslationService &translations);
// The non-empty parts of [subtitle, IP address] joined by " • ".
QString sessionDetailLine(const DeviceSession &session, const TranslationService &translations);
// How long ago the device was last seen, in the translations' language; `now` is local time.
QString lastActiveText(const DeviceSession &session, const QDateTime &now,
                       const TranslationService &translations);

// What the tab shows: the session flagged current (else the first one, else a placeholder for
// this device) and every other session in the server's order.
struct SessionsSplit
{
    DeviceSession current;
    QList<DeviceSession> others;
};
SessionsSplit splitSessions(const QList<DeviceSession> &sessions,
                            const TranslationService &translations);

} // namespace vesk
