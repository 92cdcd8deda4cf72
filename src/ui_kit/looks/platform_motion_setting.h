#pragma once

#include <QObject>

#include <optional>

namespace vesk {

// The platform's accessibility switch for animations, where the platform has one.
class PlatformMotionSetting : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // True when the platform allows animations, false when the user switched them off,
    // nothing when the platform does not say (or has not answered yet).
    virtual std::optional<bool> animationsEnabled() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace vesk
