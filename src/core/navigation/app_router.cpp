#include "app_router.h"

#include "core/logging/app_logger.h"
#include "core/providers/core_providers.h"

#include <QTimer>

namespace vesk {

namespace {

RouteMatch unmatchedPage(const QString &location)
{
    RouteMatch m;
    m.name = QString::fromLatin1(AppRouter::kUnmatchedRouteName);
    m.pageKind = AppRouter::kUnmatchedPage;
    m.location = location;
    m.path = RouteTable::pathOf(location);
    m.pageKey = m.path;
    m.inShell = false;
    return m;
}

} // namespace

AppRouter::AppRouter(bool signedIn, NavigationHistoryViewModel *history,
                     RouteTrackingObserver *routeTracking, std::shared_ptr<AppLogger> logger,
                     QObject *parent)
    : QObject(parent), signedIn_(signedIn),
      history_(history ? history : new NavigationHistoryViewModel(this)),
      routeTracking_(routeTracking ? routeTracking : new RouteTrackingObserver(this)),
      logger_(std::move(logger))
{
    navigate(initialLocation(signedIn_), Mode::Replace);
}

AppRouter::~AppRouter() = default;

QString AppRouter::initialLocation(bool signedIn)
{
    return signedIn ? QStringLiteral("/ai") : QStringLiteral("/login");
}

void AppRouter::setSignedIn(bool signedIn)
{
    if (signedIn_ == signedIn)
        return;
    signedIn_ = signedIn;
    ++generation_;
    // A new start: the pages of the old session go, the history and dialogs stay.
    stack_.clear();
    navigate(initialLocation(signedIn_), Mode::Replace);
    emit signedInChanged();
    emit rebuilt();
}

AppRouter::Resolution AppRouter::resolve(const QString &location) const
{
    QString current = RouteTable::normalized(location);
    int redirects = 0;
    while (true) {
        const QString path = RouteTable::pathOf(current);
        std::optional<QString> next =
            NavigationRedirect::topLevel(path, current, signedIn_, guards_);
        std::optional<RouteMatch> match;
        if (!next) {
            match = RouteTable::match(current);
            if (!match)
                return {unmatchedPage(current), true, NavigationRedirect::unmatchedTarget(current)};
            if (match->name == QLatin1String("board")) {
                next = guards_.boardTarget ? guards_.boardTarget() : QStringLiteral("/projects");
            } else if (match->isRedirectOnly()) {
                next = RouteTable::linkRedirect(*match);
                // "/" and "/search" are only ever passed through by the top-level redirect;
                // should one be reached anyway, it moves on like any other blank location.
                if (!next)
                    return {unmatchedPage(current), true,
                            NavigationRedirect::unmatchedTarget(current)};
            }
        }
        if (!next)
            return {*match, false, {}};
        if (++redirects > kRedirectLimit) {
            if (logger_)
                logger_->warning(QStringLiteral("Router: too many redirects for ") + path);
            return {unmatchedPage(current), true, NavigationRedirect::unmatchedTarget(current)};
        }
        current = RouteTable::normalized(*next);
    }
}

void AppRouter::navigate(const QString &location, Mode mode)
{
    const quint64 serial = ++navigationSerial_;
    Resolution resolution = resolve(location);

    if (mode == Mode::Replace || stack_.isEmpty())
        stack_ = {resolution.match};
    else
        stack_.append(resolution.match);
    logRoute(QStringLiteral("Route pushed: "), resolution.match);

    if (resolution.unmatched) {
        // The spinner page is shown for one turn of the event loop, then the guess is opened.
        QTimer::singleShot(0, this, [this, serial, target = resolution.unmatchedTarget] {
            if (navigationSerial_ == serial)
                go(target);
        });
    } else {
        // Only what is finally shown is history: a location that was redirected away from
        // (or the spinner of an unmatched one) would send "back" straight forward again. The
        // query stays: going back to "/chat?room=r9" reopens that room.
        history_->recordLocation(resolution.match.location);
    }
    emit currentChanged();
}

void AppRouter::go(const QString &location)
{
    navigate(location, Mode::Replace);
}

void AppRouter::push(const QString &location)
{
    navigate(location, Mode::Push);
}

bool AppRouter::pop()
{
    if (stack_.size() <= 1)
        return false;
    ++navigationSerial_;
    const RouteMatch popped = stack_.takeLast();
    logRoute(QStringLiteral("Route popped: "), popped);
    emit currentChanged();
    return true;
}

void AppRouter::back()
{
    history_->goBack([this](const QString &target) { go(target); });
}

void AppRouter::forward()
{
    history_->goForward([this](const QString &target) { go(target); });
}

void AppRouter::logRoute(const QString &what, const RouteMatch &match)
{
    // The path only: queries can carry identifiers that the log has no use for.
    if (logger_)
        logger_->info(what + match.path);
}

const Provider<bool> isAuthenticatedProvider{
    QStringLiteral("isAuthenticatedProvider"),
    [](ProviderContainer &) { return std::make_shared<bool>(false); }};

const Provider<AppRouter> appRouterProvider{
    QStringLiteral("appRouterProvider"), [](ProviderContainer &c) {
        return std::make_shared<AppRouter>(
            c.read(isAuthenticatedProvider), &c.read(navigationHistoryProvider),
            &c.read(routeTrackingObserverProvider), c.readShared(appLoggerProvider));
    }};

} // namespace vesk
