#pragma once

#include "navigation_history_view_model.h"
#include "navigation_redirect.h"
#include "route_table.h"
#include "route_tracking_observer.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vesk {

class AppLogger;

// The main window's router. It is driven by locations ("/ai", "/chat?room=r9",
// "/projects/<id>/tasks"): every navigation runs the redirect first, then resolves the
// location to a route of the table, and the root view shows the resulting page. It follows
// the signed-in flag: a change starts over at "/ai" (signed in) or "/login" (signed out),
// as a rebuilt router would, while the history and the tracked dialogs live on.
class AppRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The router is made by the application root")
    Q_PROPERTY(QString location READ location NOTIFY currentChanged)
    Q_PROPERTY(QString path READ path NOTIFY currentChanged)
    Q_PROPERTY(QString routeName READ routeName NOTIFY currentChanged)
    Q_PROPERTY(QString page READ page NOTIFY currentChanged)
    Q_PROPERTY(vesk::RoutePage::Kind pageKind READ pageKind NOTIFY currentChanged)
    Q_PROPERTY(QString pageKey READ pageKey NOTIFY currentChanged)
    Q_PROPERTY(bool inShell READ inShell NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap params READ params NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap query READ query NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap arguments READ arguments NOTIFY currentChanged)
    Q_PROPERTY(int depth READ depth NOTIFY currentChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY currentChanged)
    Q_PROPERTY(bool signedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(int generation READ generation NOTIFY rebuilt)
    Q_PROPERTY(vesk::NavigationHistoryViewModel *history READ history CONSTANT)
    Q_PROPERTY(vesk::RouteTrackingObserver *routeTracking READ routeTracking CONSTANT)

public:
    // Redirects allowed in one chain; a longer chain ends on the unmatched-location page.
    static constexpr int kRedirectLimit = 5;
    // Route name and page of a location that matches no route: a spinner that moves on.
    static constexpr auto kUnmatchedRouteName = "unmatched";
    static constexpr auto kUnmatchedPage = RoutePage::UnmatchedLocationPage;

    // history and routeTracking belong to the provider container so that they survive the
    // signed-in flag's turns; when null the router makes its own. Without a logger the router
    // logs nothing.
    explicit AppRouter(bool signedIn, NavigationHistoryViewModel *history = nullptr,
                       RouteTrackingObserver *routeTracking = nullptr,
                       std::shared_ptr<AppLogger> logger = nullptr, QObject *parent = nullptr);
    ~AppRouter() override;

    void setGuards(NavigationGuards guards) { guards_ = std::move(guards); }

    static QString initialLocation(bool signedIn);

    // The location replaces the whole page stack.
    Q_INVOKABLE void go(const QString &location);
    // The location's page goes on top of the current one.
    Q_INVOKABLE void push(const QString &location);
    // Removes the top page; the last page is never removed. False when nothing was popped.
    Q_INVOKABLE bool pop();
    // Walks the navigation history.
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();

    const RouteMatch &current() const { return stack_.last(); }
    QString location() const { return current().location; }
    QString path() const { return current().path; }
    QString routeName() const { return current().name; }
    QString page() const { return current().page(); }
    RoutePage::Kind pageKind() const { return current().pageKind; }
    QString pageKey() const { return current().pageKey; }
    bool inShell() const { return current().inShell; }
    QVariantMap params() const { return current().params; }
    QVariantMap query() const { return current().query; }
    QVariantMap arguments() const { return current().arguments; }
    int depth() const { return static_cast<int>(stack_.size()); }
    bool canPop() const { return stack_.size() > 1; }
    const QList<RouteMatch> &stack() const { return stack_; }

    bool isSignedIn() const { return signedIn_; }
    // Follows the sign-in state (never set from QML): a turn starts the router over.
    void setSignedIn(bool signedIn);
    int generation() const { return generation_; }

    NavigationHistoryViewModel *history() const { return history_; }
    RouteTrackingObserver *routeTracking() const { return routeTracking_; }

    // Where a location ends after every redirect: the route to show, or the
    // unmatched-location page with the location it moves on to. No side effects besides the
    // guards' own (the board redirect selects a project).
    struct Resolution
    {
        RouteMatch match;
        bool unmatched = false;
        QString unmatchedTarget;
    };
    Resolution resolve(const QString &location) const;

signals:
    void currentChanged();
    void signedInChanged();
    // The router started over after the signed-in flag turned.
    void rebuilt();

private:
    enum class Mode
    {
        Replace,
        Push
    };
    void navigate(const QString &location, Mode mode);
    void logRoute(const QString &what, const RouteMatch &match);

    bool signedIn_ = false;
    int generation_ = 0;
    // Bumped by every navigation, so that a deferred move of the unmatched-location page is
    // dropped once the user went elsewhere.
    quint64 navigationSerial_ = 0;
    QList<RouteMatch> stack_;
    NavigationGuards guards_;
    NavigationHistoryViewModel *history_ = nullptr;
    RouteTrackingObserver *routeTracking_ = nullptr;
    std::shared_ptr<AppLogger> logger_;
};

// The signed-in flag the router starts from. False unless the composition root overrides it
// with the flag the start found; later turns reach the router through setSignedIn.
extern const Provider<bool> isAuthenticatedProvider;
// The window's router, over the container's history and dialog observer.
extern const Provider<AppRouter> appRouterProvider;

} // namespace vesk
