#pragma once

#include "ui_kit/looks/platform_motion_setting.h"

#include <QAbstractNativeEventFilter>

namespace vesk {

// Windows: "Show animations in Windows" (SPI_GETCLIENTAREAANIMATION), read again whenever the
// system announces a change of it (WM_SETTINGCHANGE).
class WindowsMotionSetting : public PlatformMotionSetting, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowsMotionSetting(QObject *parent = nullptr);
    ~WindowsMotionSetting() override;

    std::optional<bool> animationsEnabled() const override { return enabled_; }

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void read();

    std::optional<bool> enabled_;
};

} // namespace vesk
