#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>

#include <optional>

namespace vesk {

// When one message bubble opens its menu: never twice within 250 ms (the press and the tap of
// one right click both ask), and on a touch only for a short, still tap (under 280 ms, moved
// no more than 12 px). The click guard and the selection are checked by the bubble after the
// frame, since a link under the finger marks the guard in the same event.
class AiMessageMenuGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr qint64 kDebounceMs = 250;
    static constexpr qint64 kLongTouchMs = 280;
    static constexpr double kTouchSlop = 12;

    using QObject::QObject;

    // True (and the opening is recorded) unless the last opening is less than 250 ms old.
    Q_INVOKABLE bool tryOpen();

    Q_INVOKABLE void touchDown(const QPointF &position);
    Q_INVOKABLE void touchMove(const QPointF &position);
    Q_INVOKABLE void touchCancel();
    // True when the touch that ends here is a tap that may open the menu.
    Q_INVOKABLE bool touchUp();

private:
    std::optional<qint64> lastOpenedAt_;
    std::optional<QPointF> touchDownPosition_;
    qint64 touchDownTime_ = 0;
    bool touchMoved_ = false;
};

} // namespace vesk
