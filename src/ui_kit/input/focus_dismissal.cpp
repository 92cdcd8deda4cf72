/*
 * Filters the events of the window that holds the area and remembers, from press to release,
 * whether the press began inside it. setArea() and watchWindow() move the filter along when the
 * area or its window changes. On release the focus is cleared if the pointer hardly moved and the
 * grabbers pass leftToEmptySpace().
 */
#include "focus_dismissal.h"

#include <QGuiApplication>
#include <QPointerEvent>
#include <QStyleHints>

#include <utility>

namespace vesk {

void FocusDismissal::setArea(QQuickItem *area)
{
    if (area_ == area)
        return;
    // Without this, the former area could still move the filter to its own window.
    if (area_)
        disconnect(area_, nullptr, this, nullptr);
    area_ = area;
    if (area_)
        connect(area_, &QQuickItem::windowChanged, this, &FocusDismissal::watchWindow);
    watchWindow(area_ ? area_->window() : nullptr);
    emit areaChanged();
}

void FocusDismissal::watchWindow(QQuickWindow *window)
{
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    // A press begun in the old window must not be paired with a release in the new one.
    pressInArea_ = false;
    if (window_)
        window_->installEventFilter(this);
}

bool FocusDismissal::inArea(QPointF scenePosition) const
{
    return area_ && area_->isVisible() && area_->contains(area_->mapFromScene(scenePosition));
}

bool FocusDismissal::leftToEmptySpace(const QObject *exclusiveGrabber,
                                      const QList<QPointer<QObject>> &passiveGrabbers)
{
    // A null entry is a grabber that has since been destroyed and does not count.
    for (const QPointer<QObject> &grabber : passiveGrabbers)
        if (grabber)
            return false;
    return !exclusiveGrabber || exclusiveGrabber->inherits("QQuickFlickable");
}

bool FocusDismissal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_ || !event->isPointerEvent())
        return false;
    auto *pointer = static_cast<QPointerEvent *>(event);
    if (pointer->pointCount() != 1)
        return false;
    const QEventPoint &point = pointer->point(0);
    if (pointer->isBeginEvent()) {
        pressInArea_ = inArea(point.scenePosition());
        pressPosition_ = point.scenePosition();
        return false;
    }
    // The exchange runs only for an end event, so moves keep the flag, and a press is used for one
    // release at most.
    if (!pointer->isEndEvent() || !std::exchange(pressInArea_, false))
        return false;
    // The grabs the press made are still in place until the release is delivered.
    const double moved = (point.scenePosition() - pressPosition_).manhattanLength();
    // Manhattan length adds both axes: 3 across and 4 down count as 7 against the drag distance.
    if (moved > QGuiApplication::styleHints()->startDragDistance() ||
        !leftToEmptySpace(pointer->exclusiveGrabber(point), pointer->passiveGrabbers(point)))
        return false;
    QQuickItem *focused = window_->activeFocusItem();
    // The content item is the root of the window's focus, so there is no control to take it from.
    if (focused && focused != window_->contentItem())
        focused->setFocus(false);
    return false;
}

} // namespace vesk
