#pragma once

#include "core/app/app_environment.h"
#include "core/logging/app_logger.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class TranslationService;
class WindowService;

// A user read from the session store's cache at start.
struct PreloadedUser
{
    QVariant profile;    // the UserProfile record
    QString displayName; // for the start log
};

// What the primary start knows once the session has been checked.
struct StartupState
{
    std::shared_ptr<AppLogger> logger;
    bool signedIn = false;
    std::optional<PreloadedUser> user;
    bool crashReportingOn = false;
};

// The services the primary start calls, handed in by the code image's composition root so
// that the start order lives here and each subsystem supplies its own step. A missing
// service is skipped (or answers "nobody signed in").
struct BootstrapServices
{
    std::function<void()> initializeMediaPlayer;
    // Initialised in the fallback language when the start has not initialised it yet.
    TranslationService *translations = nullptr;
    std::function<void(int maxEntries, qint64 maxBytes)> setImageCacheLimits;
    std::function<void(const QList<int> &years)> preloadHolidays;
    std::function<bool()> isCrashReportingConfigured;
    std::function<std::shared_ptr<LogSink>()> createCrashReportBridge;
    std::function<void(const QString &error, const QString &stack)> captureException;
    WindowService *window = nullptr;
    std::function<QCoro::Task<bool>()> hasAuthenticatedSession;
    // Reads the cached user; nullopt when there is none; throws when it cannot be parsed.
    std::function<QCoro::Task<std::optional<PreloadedUser>>()> loadCachedUser;
    std::function<void()> configureAuth;
    // Builds the provider container with its overrides and observers and runs the root view.
    std::function<void(const StartupState &)> runRootView;
    // Called once when the first frame is on its way; arranges nothing when empty.
    std::function<void(std::function<void()> reveal)> onFirstFrame;
};

class Bootstrap
{
public:
    static constexpr int kRevealFallbackMs = 150;

    static QList<int> preloadedHolidayYears() { return {1403, 1404, 1405, 1406, 1407}; }

    // The primary instance's start. Completes once the root view runs and the reveal is
    // arranged; it does not wait for the reveal.
    static QCoro::Task<StartupState> run(AppEnvironment environment, BootstrapServices services,
                                         QStringList arguments);
};

// Logs an error that no handler caught (the engine's errors, a terminate) and, when crash
// reporting is on, captures it as a crash-report exception.
void reportUncaughtError(const QString &message, const QString &error, const QString &stack);

// Runs an action the first time it is triggered and never again.
class RevealOnce
{
public:
    explicit RevealOnce(std::function<void()> action) : action_(std::move(action)) {}
    void trigger()
    {
        if (revealed_)
            return;
        revealed_ = true;
        if (action_)
            action_();
    }
    bool revealed() const { return revealed_; }

private:
    std::function<void()> action_;
    bool revealed_ = false;
};

} // namespace vesk
