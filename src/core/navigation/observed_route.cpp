/*
 * Holds the shape and animation state of one route and signals only real changes. The four shape
 * setters share one signal, and drawsVisibleBarrier is worked out from three of their values on
 * each call, while progress and status have signals of their own.
 */
#include "observed_route.h"

namespace vesk {

void ObservedRoute::setModal(bool modal)
{
    if (modal_ == modal)
        return;
    modal_ = modal;
    emit shapeChanged();
}

void ObservedRoute::setOpaque(bool opaque)
{
    if (opaque_ == opaque)
        return;
    opaque_ = opaque;
    emit shapeChanged();
}

void ObservedRoute::setBarrierColor(const QColor &color)
{
    if (barrierColor_ == color)
        return;
    barrierColor_ = color;
    emit shapeChanged();
}

void ObservedRoute::setHasAnimation(bool hasAnimation)
{
    if (hasAnimation_ == hasAnimation)
        return;
    hasAnimation_ = hasAnimation;
    emit shapeChanged();
}

void ObservedRoute::setAnimationValue(qreal value)
{
    // qFuzzyCompare is relative and does not work against zero, where an animation starts, so both
    // sides are shifted by 1.
    if (qFuzzyCompare(animationValue_ + 1, value + 1))
        return;
    animationValue_ = value;
    emit animationValueChanged();
}

void ObservedRoute::setAnimationStatus(AnimationStatus status)
{
    if (animationStatus_ == status)
        return;
    animationStatus_ = status;
    emit animationStatusChanged();
}

bool ObservedRoute::drawsVisibleBarrier() const
{
    // Alpha above zero also rules out fully transparent black.
    return modal_ && !opaque_ && barrierColor_.isValid() && barrierColor_.alpha() > 0;
}

} // namespace vesk
