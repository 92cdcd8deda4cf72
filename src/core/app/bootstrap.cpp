/*
 * Runs the primary start as one coroutine: early services, logging and error hooks, the window,
 * the session check, the root view and at last the reveal. What each step learns is gathered in
 * one state record, which the root view receives and the caller gets back. The hook that captures
 * exceptions is kept outside the coroutine, because errors may be reported long after the start
 * has completed.
 */
#include "core/app/bootstrap.h"
#include "core/app/image_cache_limits.h"
#include "core/app/process_mode.h"
#include "core/app/window_service.h"
#include "core/i18n/translation_service.h"
#include "core/logging/log_redaction.h"

#include <QTimer>

#include <exception>

namespace vesk {

namespace {
// The text of a stored exception can only be reached by throwing it again. The pointer must not be
// null, so callers check that first.
QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
// Shared by the start, which sets it, and reportUncaughtError, which calls it. An empty function
// means that errors are logged and not captured.
std::function<void(const QString &, const QString &)> &errorCapture()
{
    static std::function<void(const QString &, const QString &)> capture;
    return capture;
}
} // namespace

// The log gets all three texts, while the capture takes a single one: the error, or the message
// when the error is empty.
void reportUncaughtError(const QString &message, const QString &error, const QString &stack)
{
    AppLogger::instance()->error(message, error, stack);
    if (errorCapture())
        errorCapture()(error.isEmpty() ? message : error, stack);
}

// The parameters are taken by value because the coroutine goes on using them after it suspends,
// when a caller's temporaries may be gone.
QCoro::Task<StartupState> Bootstrap::run(AppEnvironment environment, BootstrapServices services,
                                         QStringList arguments)
{
    StartupState state;

    // Media player (not awaited), translations, image cache, holidays (not awaited).
    if (services.initializeMediaPlayer)
        services.initializeMediaPlayer();
    // The check keeps a language that was set up earlier from being replaced by the fallback.
    if (services.translations && !services.translations->isInitialized())
        services.translations->initialize(TranslationService::fallbackLocale());
    if (services.setImageCacheLimits)
        services.setImageCacheLimits(ImageCacheLimits::maxEntries, ImageCacheLimits::maxBytes);
    if (services.preloadHolidays)
        services.preloadHolidays(preloadedHolidayYears());

    // Needs a start outside tests and a configured service. The bridge and the capture hook below
    // both depend on this one flag.
    state.crashReportingOn = !environment.isTest && services.isCrashReportingConfigured &&
                             services.isCrashReportingConfigured();
    state.logger = AppLogger::create(state.crashReportingOn && services.createCrashReportBridge
                                         ? services.createCrashReportBridge()
                                         : nullptr);
    auto logger = state.logger;
    LogFacility::instance().captureQtMessages();

    // Error hooks: the composition root routes the engine's errors to reportFrameworkError;
    // what escapes every handler ends in std::terminate, which logs before the process dies.
    errorCapture() = state.crashReportingOn ? services.captureException : nullptr;
    // A terminate handler is a plain function pointer, so this lambda can capture nothing and
    // reaches the hook through errorCapture().
    std::set_terminate([] {
        // Null when terminate was called with no exception in flight; the fixed text "terminate"
        // then stands in for the description.
        const auto current = std::current_exception();
        reportUncaughtError(QStringLiteral("Uncaught platform error"),
                            current ? describe(current) : QStringLiteral("terminate"), {});
        // A terminate handler must not return.
        std::abort();
    });

    logger->info(QStringLiteral("Starting Vesk (") + environment.appName +
                 QStringLiteral(") initialization..."));

    if (services.window) {
        services.window->initialize(environment.appName);
        services.window->setPreventClose(true);
        logger->info(QStringLiteral("Window initialized successfully."));
    }

    // Without this service signedIn stays false, and the cached user below is not read either.
    if (services.hasAuthenticatedSession)
        state.signedIn = co_await services.hasAuthenticatedSession();
    logger->info(
        QStringLiteral("Initial authentication status: ") +
        (state.signedIn ? QStringLiteral("AUTHENTICATED") : QStringLiteral("UNAUTHENTICATED")));

    if (state.signedIn && services.loadCachedUser) {
        try {
            state.user = co_await services.loadCachedUser();
            if (state.user)
                logger->info(QStringLiteral("Preloaded cached user at bootstrap: \"") +
                             LogRedaction::maskPerson(state.user->displayName) + QLatin1Char('"'));
        } catch (...) {
            // An unreadable cache does not stop the start: signedIn stays true, so the root view
            // must cope with a session that has no preloaded user.
            state.user.reset();
            logger->warning(QStringLiteral("Failed to parse cached user during bootstrap: ") +
                            describe(std::current_exception()));
        }
    }

    if (services.configureAuth)
        services.configureAuth();

    // Comes after the session check and configureAuth, so the root view is handed a state that no
    // later step changes.
    if (services.runRootView)
        services.runRootView(state);

    // The reveal: whichever comes first of the first frame and a fallback timer. A start in
    // the background stays hidden until the tray or another instance asks for the window.
    const bool background = startsInBackground(arguments);
    // Both triggers below hold the same object, which keeps it alive after the coroutine has
    // finished. The window pointer is copied out of the services, which go away with the
    // coroutine, so the window itself must outlive both triggers.
    auto reveal = std::make_shared<RevealOnce>([window = services.window, background] {
        if (!background && window)
            window->revealWindow();
    });
    if (services.onFirstFrame)
        services.onFirstFrame([reveal] { reveal->trigger(); });
    // With a first frame at 40 ms the window is revealed then, and the timer at 150 ms does
    // nothing. With a first frame at 300 ms the timer has already revealed it.
    QTimer::singleShot(kRevealFallbackMs, [reveal] { reveal->trigger(); });

    co_return state;
}

} // namespace vesk
