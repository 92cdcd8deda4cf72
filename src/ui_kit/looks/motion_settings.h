#pragma once

#include "ui_kit/looks/platform_motion_setting.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

namespace vesk {

// Whether the platform asks for reduced motion, as the kit's views read it
// (MotionSettings.reducedMotion). Looping effects that the design stops for reduced motion
// (the skeleton shimmer) bind to it beside their own motionEnabled switch. Qt 6.4 reports no
// such setting, so each platform's own switch is read (PlatformMotionSetting); where the
// platform says nothing, motion stays on.
class MotionSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)

public:
    // No default constructor: QML would prefer it to create().
    MotionSettings(std::unique_ptr<PlatformMotionSetting> platform, QObject *parent);
    ~MotionSettings() override;

    // The engine's one instance over this platform's switch, owned by the engine.
    static MotionSettings *forEngine(QQmlEngine *engine);
    static MotionSettings *create(QQmlEngine *engine, QJSEngine *) { return forEngine(engine); }

    bool reducedMotion() const;

Q_SIGNALS:
    void reducedMotionChanged();

private:
    std::unique_ptr<PlatformMotionSetting> platform_;
};

} // namespace vesk
