#pragma once

#include "core/providers/provider_container.h"
#include "observed_route.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vesk {

// Watches the root navigator for dialogs and sheets whose barrier dims the page. The title
// bar sits outside the navigator, so it listens here and paints the same dimming over itself,
// in step with each dialog's entrance and exit animation.
class RouteTrackingObserver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One observer per window, made with the router")
    Q_PROPERTY(QColor barrierColor READ barrierColor NOTIFY changed)
    Q_PROPERTY(bool hasTrackedRoutes READ hasTrackedRoutes NOTIFY changed)
    // The window whose root navigator this observer watches; dialogs opened in that window
    // find the observer through it (`forWindow`).
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    // Tells whether the window is in the middle of building a frame, when a notification
    // must wait until the frame is done.
    using FramePhaseProbe = std::function<bool()>;

    explicit RouteTrackingObserver(QObject *parent = nullptr);
    ~RouteTrackingObserver() override;

    void setFramePhaseProbe(FramePhaseProbe probe) { framePhaseProbe_ = std::move(probe); }

    // Navigator events; the route below (previous) plays no part.
    Q_INVOKABLE void routePushed(vesk::ObservedRoute *route,
                                 vesk::ObservedRoute *previous = nullptr);
    Q_INVOKABLE void routePopped(vesk::ObservedRoute *route,
                                 vesk::ObservedRoute *previous = nullptr);
    Q_INVOKABLE void routeRemoved(vesk::ObservedRoute *route,
                                  vesk::ObservedRoute *previous = nullptr);
    Q_INVOKABLE void routeReplaced(vesk::ObservedRoute *newRoute, vesk::ObservedRoute *oldRoute);

    // Tracked routes in push order, as a copy.
    QList<ObservedRoute *> trackedRoutes() const;
    bool hasTrackedRoutes() const { return !tracked_.isEmpty(); }
    // The colour the open barriers paint over the page, blended in push order from
    // transparent; fully transparent when nothing dims.
    QColor barrierColor() const;

    void dispose();
    bool isDisposed() const { return disposed_; }

    QWindow *window() const { return window_; }
    void setWindow(QWindow *window);
    // The observer that serves `window`, or null when none does.
    static RouteTrackingObserver *forWindow(const QWindow *window);

signals:
    void changed();
    void windowChanged();

private:
    struct Tracking
    {
        // Kept raw for identity: a QPointer is already null while "destroyed" is emitted.
        ObservedRoute *key = nullptr;
        QPointer<ObservedRoute> route;
        QMetaObject::Connection tick;
        QMetaObject::Connection destroyed;
        QMetaObject::Connection dismiss;
    };

    static bool isTracked(const ObservedRoute *route);
    void track(ObservedRoute *route);
    void untrack(ObservedRoute *route);
    void notifyChanged();

    QList<Tracking> tracked_;
    bool notifyScheduled_ = false;
    bool disposed_ = false;
    FramePhaseProbe framePhaseProbe_;
    QPointer<QWindow> window_;
};

// One observer per provider container, disposed with it.
extern const Provider<RouteTrackingObserver> routeTrackingObserverProvider;

} // namespace vesk
