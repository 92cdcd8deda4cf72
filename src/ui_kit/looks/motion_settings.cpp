#include "motion_settings.h"

#ifdef Q_OS_WIN
#include "ui_kit/looks/windows_motion_setting.h"
#else
#include "ui_kit/looks/portal_motion_setting.h"
#endif

namespace vesk {

MotionSettings::MotionSettings(std::unique_ptr<PlatformMotionSetting> platform, QObject *parent)
    : QObject(parent), platform_(std::move(platform))
{
    if (platform_)
        connect(platform_.get(), &PlatformMotionSetting::changed, this,
                &MotionSettings::reducedMotionChanged);
}

MotionSettings::~MotionSettings() = default;

MotionSettings *MotionSettings::forEngine(QQmlEngine *engine)
{
    // Kept on the engine itself, as the palette is: the engine may take the singleton over.
    static const char *const key = "_veskMotionSettings";
    if (auto *existing = qobject_cast<MotionSettings *>(engine->property(key).value<QObject *>()))
        return existing;
#ifdef Q_OS_WIN
    auto platform = std::make_unique<WindowsMotionSetting>();
#else
    auto platform = std::make_unique<PortalMotionSetting>(QDBusConnection::sessionBus());
#endif
    auto *settings = new MotionSettings(std::move(platform), engine);
    engine->setProperty(key, QVariant::fromValue<QObject *>(settings));
    return settings;
}

bool MotionSettings::reducedMotion() const
{
    return platform_ && platform_->animationsEnabled() == false;
}

} // namespace vesk
