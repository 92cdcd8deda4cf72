#pragma once

#include <QObject>
#include <QQmlEngine>

#include <functional>
#include <optional>

namespace vesk {

// The process-wide moment of the last click inside a message that acted by itself (a link, a
// file chip, a thumbnail, a code block's copy button, the thinking panel's header), so that
// the bubble under it does not also open its menu for the same click.
class AiMessageClickGuard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qint64 kRecentMs = 200;

    using QObject::QObject;

    static void mark();
    // True while the last mark is less than 200 ms old; false without one.
    static bool wasRecent();

    Q_INVOKABLE void markInteraction() { mark(); }
    Q_INVOKABLE bool wasInteractionRecent() const { return wasRecent(); }

    // Milliseconds of a steady clock; tests put their own in (and an empty one back).
    using Clock = std::function<qint64()>;
    static void setClockForTesting(Clock clock);
    static void resetForTesting();
    static qint64 now();

private:
    static std::optional<qint64> &lastMark();
};

} // namespace vesk
