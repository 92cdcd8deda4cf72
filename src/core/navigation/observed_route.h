#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// A route pushed on the root navigator as the navigation observer sees it: a dialog, a sheet
// or a page. The view that shows a dialog creates one and keeps its animation state current,
// so that the window's title bar can dim in step with the dialog's barrier.
class ObservedRoute : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool modal READ isModal WRITE setModal NOTIFY shapeChanged)
    Q_PROPERTY(bool opaque READ isOpaque WRITE setOpaque NOTIFY shapeChanged)
    // An invalid colour means "no barrier colour set".
    Q_PROPERTY(QColor barrierColor READ barrierColor WRITE setBarrierColor NOTIFY shapeChanged)
    Q_PROPERTY(bool hasAnimation READ hasAnimation WRITE setHasAnimation NOTIFY shapeChanged)
    Q_PROPERTY(qreal animationValue READ animationValue WRITE setAnimationValue NOTIFY
                   animationValueChanged)
    Q_PROPERTY(AnimationStatus animationStatus READ animationStatus WRITE setAnimationStatus NOTIFY
                   animationStatusChanged)

public:
    enum class AnimationStatus
    {
        Dismissed,
        Forward,
        Reverse,
        Completed
    };
    Q_ENUM(AnimationStatus)

    explicit ObservedRoute(QObject *parent = nullptr) : QObject(parent) {}

    bool isModal() const { return modal_; }
    bool isOpaque() const { return opaque_; }
    QColor barrierColor() const { return barrierColor_; }
    bool hasAnimation() const { return hasAnimation_; }
    qreal animationValue() const { return animationValue_; }
    AnimationStatus animationStatus() const { return animationStatus_; }

    void setModal(bool modal);
    void setOpaque(bool opaque);
    void setBarrierColor(const QColor &color);
    void setHasAnimation(bool hasAnimation);
    void setAnimationValue(qreal value);
    void setAnimationStatus(AnimationStatus status);

    // A modal, see-through route whose barrier actually darkens what lies below it.
    bool drawsVisibleBarrier() const;

signals:
    void shapeChanged();
    void animationValueChanged();
    void animationStatusChanged();

private:
    bool modal_ = true;
    bool opaque_ = false;
    QColor barrierColor_;
    bool hasAnimation_ = true;
    qreal animationValue_ = 0;
    AnimationStatus animationStatus_ = AnimationStatus::Dismissed;
};

} // namespace vesk
