#pragma once

#include "ui_kit/looks/platform_motion_setting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace vesk {

// Linux: the desktop's "enable-animations" switch (org.gnome.desktop.interface), read through
// the desktop portal's Settings interface, which every portal back-end answers, and followed
// through its SettingChanged signal. Without a portal, or with a desktop that does not keep
// the key, the platform says nothing.
class PortalMotionSetting : public PlatformMotionSetting
{
    Q_OBJECT

public:
    static constexpr const char *kPortalService = "org.freedesktop.portal.Desktop";
    static constexpr const char *kPortalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char *kSettingsInterface = "org.freedesktop.portal.Settings";

    explicit PortalMotionSetting(QDBusConnection connection,
                                 const QString &service = QString::fromLatin1(kPortalService),
                                 QObject *parent = nullptr);

    std::optional<bool> animationsEnabled() const override { return enabled_; }

public Q_SLOTS:
    // Public: D-Bus delivers its signals only to public slots. It takes the whole message,
    // because a slot with a QDBusVariant parameter is refused until QtDBus has registered
    // that type, which it does lazily.
    void onSettingChanged(const QDBusMessage &message);

private:
    void apply(const QVariant &value);

    QDBusConnection connection_;
    std::optional<bool> enabled_;
};

} // namespace vesk
