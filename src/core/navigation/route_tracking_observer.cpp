/*
 * Keeps a list of the routes whose barrier is drawn and blends them into one dimming colour for
 * the listeners of `changed`. Navigator events add and drop entries; while an entry is listed, its
 * route's animation ticks lead to `notifyChanged`, and a reader then calls `barrierColor`, which
 * works the blend out afresh. A popped route can stay listed until its exit animation reports
 * Dismissed. A static map from window to observer, filled by `setWindow`, lets `forWindow` find
 * the observer of a window. `dispose` empties the list and leaves the map, after which navigator
 * events have no effect.
 */
#include "route_tracking_observer.h"

#include <QHash>
#include <QMetaMethod>
#include <QTimer>

#include <algorithm>

namespace vesk {

namespace {

// GUI thread only, like the observers themselves.
QHash<const QWindow *, QPointer<RouteTrackingObserver>> &observersByWindow()
{
    static QHash<const QWindow *, QPointer<RouteTrackingObserver>> observers;
    return observers;
}

} // namespace

RouteTrackingObserver::RouteTrackingObserver(QObject *parent) : QObject(parent) {}

RouteTrackingObserver::~RouteTrackingObserver()
{
    dispose();
}

void RouteTrackingObserver::setWindow(QWindow *window)
{
    if (window_ == window)
        return;
    auto &observers = observersByWindow();
    // Another observer may have taken this window over in the map, so the entry goes only while it
    // still names this one.
    if (window_ && observers.value(window_) == this)
        observers.remove(window_);
    // A disposed observer gets null whatever is passed, so it can't enter the map again.
    window_ = disposed_ ? nullptr : window;
    // `insert` replaces an existing entry: the observer set last on a window is the one
    // `forWindow` finds.
    if (window_)
        observers.insert(window_, this);
    emit windowChanged();
}

RouteTrackingObserver *RouteTrackingObserver::forWindow(const QWindow *window)
{
    auto &observers = observersByWindow();
    const auto it = observers.constFind(window);
    if (it == observers.constEnd())
        return nullptr;
    // An entry outlives a window that went without telling its observer.
    if (!it.value() || it.value()->isDisposed() || it.value()->window() != window) {
        // The map is keyed by address, and a new window may get the address of a destroyed one.
        // The observer's `window_` is null by then, so the comparison above fails and the old
        // entry is dropped instead of returned.
        observers.erase(it);
        return nullptr;
    }
    return it.value();
}

bool RouteTrackingObserver::isTracked(const ObservedRoute *route)
{
    return route && route->drawsVisibleBarrier();
}

QList<ObservedRoute *> RouteTrackingObserver::trackedRoutes() const
{
    QList<ObservedRoute *> routes;
    routes.reserve(tracked_.size());
    for (const auto &entry : tracked_)
        routes.append(entry.route.data());
    return routes;
}

void RouteTrackingObserver::track(ObservedRoute *route)
{
    // Each connection is stored in the entry because `untrack` and `dispose` cut exactly those.
    // The callers send the notification themselves.
    Tracking entry;
    entry.key = route;
    entry.route = route;
    entry.tick = connect(route, &ObservedRoute::animationValueChanged, this,
                         &RouteTrackingObserver::notifyChanged);
    // A dialog view destroyed without telling the navigator must not leave a dangling entry.
    entry.destroyed = connect(route, &QObject::destroyed, this, [this, route] {
        untrack(route);
        notifyChanged();
    });
    tracked_.append(entry);
}

void RouteTrackingObserver::untrack(ObservedRoute *route)
{
    const auto it = std::find_if(tracked_.begin(), tracked_.end(),
                                 [route](const Tracking &t) { return t.key == route; });
    if (it == tracked_.end())
        return;
    // `dismiss` is set only by `routePopped`; disconnecting an empty connection does nothing.
    disconnect(it->tick);
    disconnect(it->destroyed);
    disconnect(it->dismiss);
    tracked_.erase(it);
}

void RouteTrackingObserver::routePushed(ObservedRoute *route, ObservedRoute *)
{
    // A route listed twice would have its barrier blended twice and dim the page too much.
    const bool known = std::any_of(tracked_.cbegin(), tracked_.cend(),
                                   [route](const Tracking &t) { return t.key == route; });
    if (disposed_ || known || !isTracked(route))
        return;
    track(route);
    notifyChanged();
}

void RouteTrackingObserver::routePopped(ObservedRoute *route, ObservedRoute *)
{
    const auto it = std::find_if(tracked_.begin(), tracked_.end(),
                                 [route](const Tracking &t) { return t.key == route; });
    if (it == tracked_.end())
        return;
    // A route with no animation, or one already Dismissed, has no exit to wait for and leaves the
    // list at once.
    const bool stillAnimating =
        route->hasAnimation() &&
        route->animationStatus() != ObservedRoute::AnimationStatus::Dismissed;
    if (!stillAnimating) {
        untrack(route);
        notifyChanged();
        return;
    }
    // Stays tracked while its exit animation runs, so that the title bar fades with it.
    disconnect(it->dismiss);
    it->dismiss = connect(route, &ObservedRoute::animationStatusChanged, this, [this, route] {
        if (route->animationStatus() != ObservedRoute::AnimationStatus::Dismissed)
            return;
        // `untrack` cuts the connection this lambda runs from. Qt keeps the closure alive until
        // the call returns, so `this` can still be used afterwards.
        untrack(route);
        notifyChanged();
    });
}

// Drops the route at once, even in mid-animation, unlike `routePopped`. A route that isn't listed
// causes no notification.
void RouteTrackingObserver::routeRemoved(ObservedRoute *route, ObservedRoute *)
{
    const bool known = std::any_of(tracked_.cbegin(), tracked_.cend(),
                                   [route](const Tracking &t) { return t.key == route; });
    if (!known)
        return;
    untrack(route);
    notifyChanged();
}

void RouteTrackingObserver::routeReplaced(ObservedRoute *newRoute, ObservedRoute *oldRoute)
{
    if (disposed_)
        return;
    // An old route that isn't listed, null included, passes without effect. The new one is
    // appended, so it blends over the remaining barriers, not in the old one's place.
    untrack(oldRoute);
    if (isTracked(newRoute))
        track(newRoute);
    notifyChanged();
}

void RouteTrackingObserver::notifyChanged()
{
    if (disposed_)
        return;
    if (framePhaseProbe_ && framePhaseProbe_()) {
        // Listeners would change what is being built; several changes in one frame are
        // delivered as one notification once the frame is done.
        if (notifyScheduled_)
            return;
        notifyScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the signal, so that a listener causing another change during a frame
            // can schedule again.
            notifyScheduled_ = false;
            if (!disposed_ &&
                isSignalConnected(QMetaMethod::fromSignal(&RouteTrackingObserver::changed)))
                emit changed();
        });
        return;
    }
    emit changed();
}

QColor RouteTrackingObserver::barrierColor() const
{
    // Source-over blending with premultiplied channels, starting from transparent.
    double r = 0, g = 0, b = 0, a = 0;
    for (const auto &entry : tracked_) {
        const ObservedRoute *route = entry.route;
        if (!route)
            continue;
        const double t =
            route->hasAnimation() ? std::clamp(route->animationValue(), 0.0, 1.0) : 1.0;
        if (t <= 0)
            continue;
        // Without a valid colour the barrier is black at alpha 138 of 255, about 0.54.
        const QColor color =
            route->barrierColor().isValid() ? route->barrierColor() : QColor(0, 0, 0, 138);
        const double alpha = std::clamp(color.alphaF() * t, 0.0, 1.0);
        // Each barrier covers part of what lies below it. Two default barriers fully shown take
        // `a` from 0 to 0.54, then to 0.54 + 0.54 × 0.46, about 0.79.
        r = color.redF() * alpha + r * (1 - alpha);
        g = color.greenF() * alpha + g * (1 - alpha);
        b = color.blueF() * alpha + b * (1 - alpha);
        a = alpha + a * (1 - alpha);
    }
    if (a <= 0)
        return QColor(0, 0, 0, 0);
    // The sums are premultiplied but QColor takes plain channels, hence the division; the check
    // above keeps a zero `a` out of it.
    return QColor::fromRgbF(float(r / a), float(g / a), float(b / a), float(a));
}

void RouteTrackingObserver::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    if (window_ && observersByWindow().value(window_) == this)
        observersByWindow().remove(window_);
    window_ = nullptr;
    for (auto &entry : tracked_) {
        disconnect(entry.tick);
        disconnect(entry.destroyed);
        disconnect(entry.dismiss);
    }
    tracked_.clear();
}

// The container disposes the observer explicitly, since a shared pointer held elsewhere can keep
// it alive longer. The destructor's own `dispose` then returns early.
const Provider<RouteTrackingObserver> routeTrackingObserverProvider{
    QStringLiteral("routeTrackingObserverProvider"),
    [](ProviderContainer &) { return std::make_shared<RouteTrackingObserver>(); },
    [](RouteTrackingObserver &observer) { observer.dispose(); }};

} // namespace vesk
