#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace vesk {

// Takes the keyboard focus away from the focused item when a tap inside `area` lands where no
// control takes it: nothing grabbed the press, or only a scrolling view did (a view takes
// every press but uses only drags, so the empty space inside it still counts as empty). It
// watches the window's pointer events before the window delivers them and consumes none.
class FocusDismissal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)

public:
    using QObject::QObject;

    QQuickItem *area() const { return area_; }
    void setArea(QQuickItem *area);

    // Whether a press whose grabbers are these was left to the empty space: no grabber other
    // than a scrolling view.
    static bool leftToEmptySpace(const QObject *exclusiveGrabber,
                                 const QList<QPointer<QObject>> &passiveGrabbers);

Q_SIGNALS:
    void areaChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    bool inArea(QPointF scenePosition) const;

    QPointer<QQuickItem> area_;
    QPointer<QQuickWindow> window_;
    bool pressInArea_ = false;
    QPointF pressPosition_;
};

} // namespace vesk
